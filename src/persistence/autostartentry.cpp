/*
 * Decides whether the desktop starts Huewick at login by comparing files in one folder, byte for
 * byte, with texts built in here. status() is the base: it reads the two possible file names in
 * turn and sorts what it finds into off, on or changed by hand. enable() and disable() act on that
 * answer, and leave a hand-changed file alone unless their flag allows otherwise. No result is
 * kept between calls, so each one sees the folder as it is on disk at that moment.
 */
#include "persistence/autostartentry.h"

#include "persistence/fileaccess.h"
#include "persistence/xdgbasefolders.h"

#include <QDir>
#include <QFile>

namespace huewick {
namespace {

// A larger file is not cut short: the read gives an error and no bytes, which status() reports as
// changed by hand with empty text.
constexpr qint64 kMaxBytes = qint64{64} * 1024;

struct Found {
    bool exists = false;
    QByteArray bytes;
    QString error;
};

Found readEntry(const QString& path) {
    // Entries people make by hand may be links into their dotfiles: followed for reading.
    const FileAccess::Read read = FileAccess::readRegular(path, kMaxBytes, FileAccess::Links::follow);
    return {read.exists, read.bytes, read.error};
}

// Whether the desktop starts an entry: not Hidden=true, not X-GNOME-Autostart-enabled=false.
bool startsAtLogin(const QByteArray& text) {
    for (const QByteArray& raw : text.split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line == "Hidden=true" || line == "X-GNOME-Autostart-enabled=false")
            return false;
    }
    // With neither line present an entry starts, so an empty file counts as starting too.
    return true;
}

} // namespace

AutostartEntry::AutostartEntry(QString autostartFolder) : m_folder(std::move(autostartFolder)) {}

QString AutostartEntry::defaultFolder() {
    return xdgBaseFolder(XdgBase::config) + QStringLiteral("/autostart");
}

QByteArray AutostartEntry::packagedEntry() {
    // The same bytes as data/huewick-autostart.desktop (a test holds the two together).
    return QByteArrayLiteral("[Desktop Entry]\n"
                             "Type=Application\n"
                             "Name=Huewick\n"
                             "Comment=Start Huewick in the system tray at login\n"
                             "Exec=huewick --autostart\n"
                             "Icon=io.github.huewick.Huewick\n"
                             "Terminal=false\n"
                             "NoDisplay=true\n"
                             "X-GNOME-Autostart-enabled=false\n"
                             "Hidden=true\n");
}

QByteArray AutostartEntry::enabledEntry() {
    QByteArray out;
    // The packaged text ends in a newline, so split() yields an empty last piece; skipping it
    // keeps a blank line off the end. Ten lines go in and eight come out.
    for (const QByteArray& line : packagedEntry().split('\n'))
        if (!line.isEmpty() && line != "Hidden=true" && line != "X-GNOME-Autostart-enabled=false")
            out += line + '\n';
    return out;
}

AutostartEntry::Status AutostartEntry::status() const {
    // The README's earlier instructions removed only Hidden=true: that copy is the packaged
    // entry less one line, and counts as ours.
    QByteArray legacyText = packagedEntry();
    legacyText.replace("Hidden=true\n", "");
    // The current name comes first and decides alone, unless it is missing or holds the disabled
    // packaged text; only then is the old name looked at.
    for (const char* name : {kFileName, kLegacyFileName}) {
        const QString path = m_folder + u'/' + QLatin1String(name);
        const Found found = readEntry(path);
        if (!found.exists)
            continue;
        Status status;
        status.path = path;
        if (found.bytes == enabledEntry() || (name == kLegacyFileName && found.bytes == legacyText)) {
            status.state = State::on;
            status.enabled = true;
        } else if (found.bytes == packagedEntry()) {
            continue; // the packaged entry copied as it ships: disabled, so nothing
        } else {
            // A file that exists but could not be read also lands here: its bytes are empty and
            // match no known text, and its error keeps enabled false.
            status.state = State::changedByHand;
            status.text = found.bytes;
            status.enabled = found.error.isEmpty() && startsAtLogin(found.bytes);
        }
        return status;
    }
    return {};
}

Result<void, QString> AutostartEntry::enable(bool replaceChanged) const {
    const Status now = status();
    if (now.state == State::on)
        return Result<void, QString>::success();
    if (now.state == State::changedByHand && !replaceChanged)
        return Result<void, QString>::failure(
            QStringLiteral("%1 was changed by hand; it is left as it is").arg(now.path));
    if (auto folder = FileAccess::createFolders(m_folder); !folder)
        return folder;
    // A hand-changed entry under the old name gives way to ours, so there is only one.
    if (now.state == State::changedByHand && now.path.endsWith(QLatin1String(kLegacyFileName)))
        QFile::remove(now.path);
    // The rename inside replaces a link at this name with a regular file, so the file it pointed
    // to keeps its text.
    return FileAccess::writeAtomically(m_folder + u'/' + QLatin1String(kFileName), enabledEntry());
}

Result<void, QString> AutostartEntry::disable(bool removeChanged) const {
    // One round for each name: with both files on, the first round removes the current name, which
    // lets status() see the old one for the second. A failure in the second round does not bring
    // the first file back.
    for (int round = 0; round < 2; ++round) {
        const Status now = status();
        if (now.state == State::off)
            return Result<void, QString>::success();
        if (now.state == State::changedByHand && !removeChanged)
            return Result<void, QString>::failure(
                QStringLiteral("%1 was changed by hand; it is left as it is").arg(now.path));
        if (!QFile::remove(now.path))
            return Result<void, QString>::failure(QStringLiteral("Could not remove %1").arg(now.path));
    }
    // After two removals nothing has looked at the folder again, so success rests on a fresh
    // status().
    return status().state == State::off
               ? Result<void, QString>::success()
               : Result<void, QString>::failure(QStringLiteral("Could not turn off start at login"));
}

} // namespace huewick
