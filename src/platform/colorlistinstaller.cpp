#include "platform/colorlistinstaller.h"

#include "persistence/fileaccess.h"
#include "platform/colorlist.h"
#include "platform/huewickerror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace huewick {
namespace {

// How much of an existing palette file is read to find our comment line, which we write as the
// fourth line, after a name line of under 1,000 bytes.
constexpr qint64 kMarkSearchBytes = qint64{64} * 1024;

// Whether the regular file at the path (through links) carries the comment line we write.
bool isOurFile(const QString& path) {
    const FileAccess::Opened opened = FileAccess::openRegular(path, O_RDONLY, FileAccess::Links::follow);
    if (!opened.ok())
        return false;
    int error = 0;
    const QByteArray head = FileAccess::readUpTo(opened.fd, kMarkSearchBytes, error);
    ::close(opened.fd);
    for (QByteArray line : head.split('\n')) {
        while (line.endsWith('\r'))
            line.chop(1);
        if (line == ColorList::writtenByLine)
            return true;
    }
    return false;
}

// Where a palette file of ours at `path` may be written, or nothing. Nothing there yet: the
// path. A regular file: the path, when `anyRegularFile` or when the file is ours. A link: the
// regular file it leads to, when that is ours (so a dotfiles manager's link to our list keeps
// working); written there, never through the link. Anything else (a link elsewhere or to nothing,
// a FIFO, a device, a folder) is left alone.
std::optional<QString> writablePalettePath(const QString& path, bool anyRegularFile) {
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return errno == ENOENT ? std::optional<QString>(path) : std::nullopt;
    if (S_ISREG(st.st_mode))
        return anyRegularFile || isOurFile(path) ? std::optional<QString>(path) : std::nullopt;
    if (!S_ISLNK(st.st_mode))
        return std::nullopt;
    const QString target = QFileInfo(path).canonicalFilePath();
    if (target.isEmpty() || !isOurFile(target))
        return std::nullopt;
    return target;
}

// Copies the bytes as fileName into each program's palette folder, where the program is set up;
// replaces only files of ours. A copy that fails is skipped.
void copyToPrograms(const QString& fileName, const QByteArray& bytes) {
    for (const ColorListInstaller::CopyTarget& t : ColorListInstaller::copyTargets()) {
        if (!QFileInfo(t.programFolder).isDir())
            continue;
        if (!QFileInfo(t.paletteFolder).isDir()) {
            // Only the last folder, inside the program's own one.
            if (!t.createPaletteFolder || !QDir().mkdir(t.paletteFolder))
                continue;
        }
        // Only the main file decides whether the install worked: a program's copy that cannot
        // be written is left out, on purpose.
        if (const auto target = writablePalettePath(t.paletteFolder + u'/' + fileName, false))
            static_cast<void>(ColorList::writeBytes(*target, bytes));
    }
}

} // namespace

InstallOutcome ColorListInstaller::install(const QString& name, const std::vector<NamedColor>& colors) {
    return install(name, colors, std::nullopt);
}

InstallOutcome ColorListInstaller::install(const QString& name, const std::vector<NamedColor>& colors,
                                           const std::optional<QString>& destination) {
    if (colors.empty())
        return {std::nullopt, HuewickError::emptyPalette().message()};

    // The name becomes a file name unless the destination is a file: it must not reach into
    // another folder (or be cut short by a NUL).
    const bool nameInPath = !destination || destination->endsWith(u'/');
    if (nameInPath && (name.contains(u'/') || name.contains(QChar(u'\0'))))
        return {std::nullopt,
                QStringLiteral("The name \"") + name + QStringLiteral("\" cannot be used as a file name.")};

    if (!destination) {
        // An existing list of that name is refilled from scratch, when it can be edited.
        for (const ColorList& existing : ColorList::availableColorLists()) {
            if (existing.name() != name)
                continue;
            if (!existing.isEditable())
                return {std::nullopt, HuewickError::colorListNotEditable(name).message()};
            break;
        }
    }

    ColorList list(name);
    for (const NamedColor& c : colors)
        list.appendColor(c.color, QString::fromStdString(c.name));

    QString target;
    if (!destination) {
        target = list.defaultFilePath();
        // Nothing else on Linux creates our colour-list folder.
        if (auto created = FileAccess::createFolders(ColorList::folderPath()); !created)
            return {std::nullopt, created.error};
    } else if (destination->endsWith(u'/')) {
        target = *destination + name + QStringLiteral(".gpl");
    } else {
        target = *destination;
    }

    QString writeTo = target;
    if (!destination) {
        // Our own file may be replaced when it is a regular file; through a link, only ours.
        const std::optional<QString> writable = writablePalettePath(target, true);
        if (!writable)
            return {std::nullopt, target + QStringLiteral(" is not a palette file that Huewick wrote")};
        writeTo = *writable;
    }
    const QByteArray bytes = list.toGpl();
    const ColorList::WriteResult written = ColorList::writeBytes(writeTo, bytes);
    if (!written.value)
        return {std::nullopt, written.error};

    if (!destination)
        copyToPrograms(name + QStringLiteral(".gpl"), bytes);
    return {target, QString()};
}

std::vector<ColorListInstaller::CopyTarget> ColorListInstaller::copyTargets() {
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return {
        {config + QStringLiteral("/GIMP/2.10"), config + QStringLiteral("/GIMP/2.10/palettes"), true},
        {config + QStringLiteral("/GIMP/3.0"), config + QStringLiteral("/GIMP/3.0/palettes"), true},
        {config + QStringLiteral("/inkscape"), config + QStringLiteral("/inkscape/palettes"), true},
        {data + QStringLiteral("/krita"), data + QStringLiteral("/krita/palettes"), true},
        {data + QStringLiteral("/scribus"), data + QStringLiteral("/scribus/swatches"), true},
        {config + QStringLiteral("/aseprite"), config + QStringLiteral("/aseprite/palettes"), true},
        // LibreOffice reads palettes from its profile's config folder, which it creates itself.
        {config + QStringLiteral("/libreoffice/4/user/config"),
         config + QStringLiteral("/libreoffice/4/user/config"), false},
    };
}

} // namespace huewick
