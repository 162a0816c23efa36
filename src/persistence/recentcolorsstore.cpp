/*
 * Loads and saves a short list of colours as one JSON file. Both directions go through `read`,
 * which tells a missing file from an unreadable one: `load` treats either as an empty list, while
 * `save` moves an unreadable file aside before writing. Filtering happens on loading; saving
 * writes the list as given.
 */
#include "persistence/recentcolorsstore.h"

#include "color/cssformat.h"
#include "persistence/fileaccess.h"
#include "persistence/jsoncodec.h"
#include "persistence/xdgbasefolders.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <string>
#include <unordered_set>

namespace huewick {

RecentColorsStore::RecentColorsStore(QString path) : m_path(std::move(path)) {}

QString RecentColorsStore::defaultPath() {
    return xdgBaseFolder(XdgBase::state) + QStringLiteral("/Huewick/recent-colors.json");
}

std::optional<std::vector<RGBAColor>> RecentColorsStore::read(bool& exists) const {
    // Our own file: a link at its place is not followed.
    const FileAccess::Read file = FileAccess::readRegular(m_path, kMaxBytes, FileAccess::Links::refuse);
    // Set before any return, so the caller can rely on it even when the result is absent.
    exists = file.exists;
    if (!file.exists)
        return std::vector<RGBAColor>{};
    if (!file.error.isEmpty())
        return std::nullopt;
    return JsonCodec::decodeColors(std::string_view(file.bytes.constData(), file.bytes.size())).value;
}

std::vector<RGBAColor> RecentColorsStore::load() const {
    bool exists = false;
    std::vector<RGBAColor> kept;
    std::unordered_set<std::string> seen;
    for (const RGBAColor& c : read(exists).value_or(std::vector<RGBAColor>{})) {
        // The limit counts colours kept, not entries read, so dropped entries take no one's place.
        if (kept.size() == kMaxColors)
            break;
        const std::array<double, 4> channels{c.red, c.green, c.blue, c.alpha};
        const bool inRange = std::all_of(channels.begin(), channels.end(),
                                         [](double v) { return v >= 0 && v <= 1; }); // NaN fails
        // The range test comes first, so a bad entry is never formatted or remembered in `seen`.
        // The insert reports false for a hex text already there.
        if (inRange && seen.insert(CssFormat::hex(c)).second)
            kept.push_back(c);
    }
    return kept;
}

Result<void, QString> RecentColorsStore::save(const std::vector<RGBAColor>& colors) const {
    if (auto folder = FileAccess::createFolders(QFileInfo(m_path).absolutePath()); !folder)
        return folder;
    // Encoding precedes any change to the existing file, so a failure here leaves it in place.
    const JsonCodec::Encoded encoded = JsonCodec::encodeColors(colors);
    if (!encoded.value)
        return Result<void, QString>::failure(QString::fromStdString(encoded.error));
    bool exists = false;
    // `read` must run before `exists` is tested, since it sets it. If moving aside fails, the save
    // stops rather than overwrite the unreadable file.
    if (!read(exists) && exists)
        if (auto aside = FileAccess::moveAside(m_path); !aside)
            return aside;
    return FileAccess::writeAtomically(m_path, QByteArray::fromStdString(*encoded.value + "\n"));
}

} // namespace huewick
