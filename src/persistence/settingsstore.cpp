#include "persistence/settingsstore.h"

#include "persistence/fileaccess.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

namespace huewick {

SettingsStore::SettingsStore(QString path) : m_path(std::move(path)) {}

QString SettingsStore::defaultPath() {
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/Huewick/settings.json");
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
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        out.problem = QStringLiteral("%1 is not a settings file").arg(m_path);
        return out;
    }
    const QJsonObject object = document.object();
    if (const QJsonValue shortcut = object.value(QStringLiteral("shortcut")); shortcut.isString())
        out.settings.shortcut = shortcut.toString().left(200);
    if (const QString format = object.value(QStringLiteral("copyFormat")).toString(); isCopyFormat(format))
        out.settings.copyFormat = format;
    return out;
}

Result<void, QString> SettingsStore::save(const Settings& settings) const {
    if (auto folder = FileAccess::createFolders(QFileInfo(m_path).absolutePath()); !folder)
        return folder;
    if (!load().problem.isEmpty())
        if (auto aside = FileAccess::moveAside(m_path); !aside)
            return aside;
    QJsonObject object;
    object.insert(QStringLiteral("copyFormat"), settings.copyFormat);
    object.insert(QStringLiteral("shortcut"), settings.shortcut);
    return FileAccess::writeAtomically(m_path, QJsonDocument(object).toJson(QJsonDocument::Indented));
}

} // namespace huewick
