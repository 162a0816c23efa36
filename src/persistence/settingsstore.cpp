/*
 * Reads and writes the settings as one JSON object and turns a typed shortcut into its stored
 * form. Loading starts from the defaults and overrides a value only when the file holds a usable
 * one, so a caller gets complete settings even when a problem is reported. Saving runs the same
 * load first, to learn whether the file in place must be moved aside.
 */
#include "persistence/settingsstore.h"

#include "persistence/fileaccess.h"
#include "persistence/xdgbasefolders.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

namespace huewick {

SettingsStore::SettingsStore(QString path) : m_path(std::move(path)) {}

QString SettingsStore::defaultPath() {
    return xdgBaseFolder(XdgBase::config) + QStringLiteral("/Huewick/settings.json");
}

bool SettingsStore::isCopyFormat(const QString& name) {
    return name == u"hex" || name == u"rgb" || name == u"hsl" || name == u"oklch";
}

SettingsStore::Loaded SettingsStore::load() const {
    Loaded out;
    // Our own file: a link at its place is not followed.
    const FileAccess::Read file = FileAccess::readRegular(m_path, kMaxBytes, FileAccess::Links::refuse);
    if (!file.exists)
        return out;
    if (!file.error.isEmpty()) {
        out.problem = file.error;
        return out;
    }
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(file.bytes, &error);
    // Valid JSON with another top level, such as an array, is refused too, so the next save moves
    // it aside.
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        out.problem = QStringLiteral("%1 is not a settings file").arg(m_path);
        return out;
    }
    const QJsonObject object = document.object();
    if (const QJsonValue shortcut = object.value(QStringLiteral("shortcut")); shortcut.isString())
        out.settings.shortcut = shortcut.toString().left(200);
    // A missing or non-string value becomes an empty string here, which isCopyFormat refuses, so
    // the default stays.
    if (const QString format = object.value(QStringLiteral("copyFormat")).toString(); isCopyFormat(format))
        out.settings.copyFormat = format;
    return out;
}

std::optional<QString> SettingsStore::shortcutFromText(const QString& text) {
    const QString trimmed = text.trimmed();
    // An empty string means no shortcut; nullopt is kept for text that is refused.
    if (trimmed.isEmpty() || trimmed.compare(u"off", Qt::CaseInsensitive) == 0)
        return QString();
    const QStringList parts = trimmed.split(u'+');
    bool ctrl = false, alt = false, shift = false, meta = false;
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        const QString m = parts[i].trimmed().toLower();
        bool* flag = m == u"ctrl" || m == u"control" ? &ctrl
                     : m == u"alt"                   ? &alt
                     : m == u"shift"                 ? &shift
                     : m == u"meta" || m == u"super" ? &meta
                                                     : nullptr;
        // An unknown modifier or a repeated one, as in "Ctrl+Control+C", refuses the whole text.
        if (!flag || *flag)
            return std::nullopt;
        *flag = true;
    }
    QString key = parts.last().trimmed().toUpper();
    bool ok = false;
    // "F8" gives 8 and passes; "F0" and "F36" are out of range, and a lone "F" is left to the
    // letter test.
    const bool function =
        key.size() >= 2 && key[0] == u'F' && key.mid(1).toInt(&ok) >= 1 && ok && key.mid(1).toInt() <= 35;
    const bool plain =
        key.size() == 1 && ((key[0] >= u'A' && key[0] <= u'Z') || (key[0] >= u'0' && key[0] <= u'9'));
    if ((!function && !plain) || !(ctrl || alt || meta))
        return std::nullopt;
    // The fixed order gives one spelling per combination: "shift+ctrl+f8" becomes "Ctrl+Shift+F8".
    QStringList out;
    if (ctrl)
        out << QStringLiteral("Ctrl");
    if (alt)
        out << QStringLiteral("Alt");
    if (shift)
        out << QStringLiteral("Shift");
    if (meta)
        out << QStringLiteral("Meta");
    out << key;
    return out.join(u'+');
}

Result<void, QString> SettingsStore::save(const Settings& settings) const {
    if (auto folder = FileAccess::createFolders(QFileInfo(m_path).absolutePath()); !folder)
        return folder;
    // If the move fails, the save ends here and the unreadable file stays in place.
    if (!load().problem.isEmpty())
        if (auto aside = FileAccess::moveAside(m_path); !aside)
            return aside;
    // Built afresh, so a new setting needs a line here and one in load().
    QJsonObject object;
    object.insert(QStringLiteral("copyFormat"), settings.copyFormat);
    object.insert(QStringLiteral("shortcut"), settings.shortcut);
    return FileAccess::writeAtomically(m_path, QJsonDocument(object).toJson(QJsonDocument::Indented));
}

} // namespace huewick
