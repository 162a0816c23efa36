#include "platform/colorlistinstaller.h"

#include "platform/colorlist.h"
#include "platform/huewickerror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace huewick {
namespace {

QString systemReason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// Creates the folder and its missing parents; empty on success, else
// "Could not create folder <the folder that failed>: <reason>".
QString createFolders(const QString& path) {
    const QString clean = QDir::cleanPath(path);
    const QStringList parts = clean.split(u'/');
    QString prefix;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        prefix += parts[i];
        if (!prefix.isEmpty() && prefix != QStringLiteral("/")) {
            if (::mkdir(QFile::encodeName(prefix).constData(), 0777) != 0 && errno != EEXIST)
                return QStringLiteral("Could not create folder ") + prefix + QStringLiteral(": ") +
                       systemReason(errno);
        }
        if (i + 1 < parts.size())
            prefix += u'/';
    }
    if (!QFileInfo(clean).isDir())
        return QStringLiteral("Could not create folder ") + clean + QStringLiteral(": ") +
               systemReason(ENOTDIR);
    return QString();
}

// Whether the file is one of ours: it has the comment line we write.
bool isOurFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    while (!file.atEnd()) {
        QByteArray line = file.readLine();
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        if (line == ColorList::writtenByLine)
            return true;
    }
    return false;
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
        const QString target = t.paletteFolder + u'/' + fileName;
        const QFileInfo info(target);
        if ((info.exists() || info.isSymLink()) && (info.isDir() || !isOurFile(target)))
            continue;
        ColorList::writeBytes(target, bytes);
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
        const QString error = createFolders(ColorList::folderPath());
        if (!error.isEmpty())
            return {std::nullopt, error};
    } else if (destination->endsWith(u'/')) {
        target = *destination + name + QStringLiteral(".gpl");
    } else {
        target = *destination;
    }

    const QByteArray bytes = list.toGpl();
    const ColorList::WriteResult written = ColorList::writeBytes(target, bytes);
    if (!written.ok)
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
