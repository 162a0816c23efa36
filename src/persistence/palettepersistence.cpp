#include "persistence/palettepersistence.h"

#include "persistence/jsoncodec.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QStandardPaths>

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string_view>
#include <system_error>

namespace huewick {
namespace {

// How long a writer waits for another one to finish its save.
constexpr int kLockTimeoutMs = 10000;

QString systemMessage(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// Tells whether the file changed since a writer last saw it (not a security check: a fast 64-bit
// hash and the size; an accidental collision of both is out of the question in practice).
QByteArray digestOf(const QByteArray& bytes) {
    const std::size_t h = std::hash<std::string_view>{}(std::string_view(bytes.constData(), bytes.size()));
    return QByteArray::number(static_cast<qulonglong>(h), 16) + ':' + QByteArray::number(bytes.size());
}

QString folderOf(const QString& path) { return QFileInfo(path).absolutePath(); }

// Creates the folder and any missing parents; an existing folder is fine.
QString createFolder(const QString& folder) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(folder.toStdString()), ec);
    if (ec)
        return QStringLiteral("Could not create folder %1: %2").arg(folder, QString::fromStdString(ec.message()));
    if (!QFileInfo(folder).isDir())
        return QStringLiteral("Could not create folder %1: %2").arg(folder, systemMessage(ENOTDIR));
    return {};
}

struct FileBytes {
    bool exists = false;
    QByteArray bytes;
    QString error; // set when the file exists but cannot be read
};

FileBytes readFile(const QString& path) {
    FileBytes result;
    QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return result;
    result.exists = true;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = QStringLiteral("Could not read %1: %2").arg(path, file.errorString());
        return result;
    }
    result.bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        result.error = QStringLiteral("Could not read %1: %2").arg(path, file.errorString());
    return result;
}

std::optional<std::vector<SavedPalette>> decode(const QByteArray& bytes, const QString& path, QString& error) {
    auto decoded = JsonCodec::decodeSavedPalettes(std::string_view(bytes.constData(), bytes.size()));
    if (!decoded.palettes)
        error = QStringLiteral("The saved palettes in %1 cannot be read: %2")
                    .arg(path, QString::fromStdString(decoded.error));
    return std::move(decoded.palettes);
}

// Writes the bytes atomically: a temporary file beside the target, synced, then renamed over it.
QString writeAtomically(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("Could not write %1: %2").arg(path, file.errorString());
    if (file.write(bytes) != bytes.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return QStringLiteral("Could not write %1: %2").arg(path, reason);
    }
    if (!file.commit())
        return QStringLiteral("Could not write %1: %2").arg(path, file.errorString());
    return {};
}

QString encodeList(const std::vector<SavedPalette>& palettes, QByteArray& bytes) {
    const auto encoded = JsonCodec::encodeSavedPalettes(palettes);
    if (!encoded.bytes)
        return QString::fromStdString(encoded.error);
    bytes = QByteArray::fromStdString(*encoded.bytes);
    return {};
}

// Moves an unreadable file aside, next to it, never over an earlier one.
QString moveAside(const QString& path) {
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
    QString target = path + QStringLiteral(".unreadable-") + stamp;
    for (int n = 2; QFileInfo::exists(target) || QFileInfo(target).isSymLink(); ++n)
        target = path + QStringLiteral(".unreadable-") + stamp + QStringLiteral("-") + QString::number(n);
    // link() + unlink() rather than rename(): rename would replace a file that appeared meanwhile.
    const QByteArray from = QFile::encodeName(path), to = QFile::encodeName(target);
    if (::link(from.constData(), to.constData()) != 0) {
        if (!QFile::rename(path, target))
            return QStringLiteral("Could not keep the unreadable %1 aside as %2: %3")
                .arg(path, target, systemMessage(errno));
        return {};
    }
    if (::unlink(from.constData()) != 0)
        return QStringLiteral("Could not keep the unreadable %1 aside: %2").arg(path, systemMessage(errno));
    return {};
}

} // namespace

PalettePersistence::PalettePersistence(QString path) : m_path(std::move(path)) {}

QString PalettePersistence::defaultURL() {
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.local/share");
    return base + QStringLiteral("/Huewick/saved-palettes.json");
}

PalettePersistence::LoadResult PalettePersistence::load() const {
    LoadResult result;
    const FileBytes file = readFile(m_path);
    if (!file.exists) {
        result.palettes = std::vector<SavedPalette>{};
        return result;
    }
    result.snapshot.exists = true;
    if (!file.error.isEmpty()) {
        result.error = file.error;
        result.snapshot.unreadable = true;
        return result;
    }
    result.snapshot.digest = digestOf(file.bytes);
    result.palettes = decode(file.bytes, m_path, result.error);
    result.snapshot.unreadable = !result.palettes.has_value();
    return result;
}

QString PalettePersistence::save(const std::vector<SavedPalette>& palettes) const {
    if (QString error = createFolder(folderOf(m_path)); !error.isEmpty())
        return error;
    QByteArray bytes;
    if (QString error = encodeList(palettes, bytes); !error.isEmpty())
        return error;
    return writeAtomically(m_path, bytes);
}

PalettePersistence::UpdateResult PalettePersistence::update(const std::vector<SavedPalette>& knownList,
                                                            const Snapshot& known, const Change& change) const {
    UpdateResult result;
    const QString folder = folderOf(m_path);
    if (QString error = createFolder(folder); !error.isEmpty()) {
        result.error = error;
        return result;
    }

    QLockFile lock(m_path + QStringLiteral(".lock"));
    lock.setStaleLockTime(30000);
    if (!lock.tryLock(kLockTimeoutMs)) {
        switch (lock.error()) {
        case QLockFile::LockFailedError:
            result.error = QStringLiteral("Another program is still saving %1; try again").arg(m_path);
            break;
        case QLockFile::PermissionError:
            result.error = QStringLiteral("Could not write in folder %1: %2").arg(folder, systemMessage(EACCES));
            break;
        default:
            result.error = QStringLiteral("Could not lock %1.lock").arg(m_path);
            break;
        }
        return result;
    }

    const FileBytes file = readFile(m_path);
    if (!file.error.isEmpty()) {
        result.error = file.error;
        return result;
    }
    std::vector<SavedPalette> list;
    if (!file.exists) {
        // Nothing on disk (first save, or the file was removed): the caller's list stands.
        list = knownList;
    } else {
        const QByteArray digest = digestOf(file.bytes);
        if (known.exists && !known.unreadable && digest == known.digest) {
            list = knownList;
        } else {
            QString error;
            auto onDisk = decode(file.bytes, m_path, error);
            if (onDisk) {
                list = std::move(*onDisk);
            } else if (known.unreadable && digest == known.digest) {
                // The file the caller could not read at start: keep it aside, then start afresh.
                if (QString asideError = moveAside(m_path); !asideError.isEmpty()) {
                    result.error = asideError;
                    return result;
                }
                list = knownList;
            } else {
                result.error = error;
                return result;
            }
        }
    }

    change(list);
    QByteArray bytes;
    if (QString error = encodeList(list, bytes); !error.isEmpty()) {
        result.error = error;
        return result;
    }
    if (QString error = writeAtomically(m_path, bytes); !error.isEmpty()) {
        result.error = error;
        return result;
    }
    result.snapshot = Snapshot{true, digestOf(bytes), false};
    result.palettes = std::move(list);
    return result;
}

} // namespace huewick
