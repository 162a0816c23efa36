#pragma once

#include "color/rgbacolor.h"
#include "palette/result.h"

#include <QString>

#include <optional>
#include <vector>

namespace huewick {

// Keeps the recent source colours, newest first, in one small JSON file: an array of
// {alpha, blue, green, red}. Holds only the file's path.
class RecentColorsStore {
  public:
    // The file is read only when it is a regular file of at most this size.
    static constexpr qint64 kMaxBytes = qint64{64} * 1024;
    // The most colours a load gives.
    static constexpr std::size_t kMaxColors = 12;

    explicit RecentColorsStore(QString path = defaultPath());

    // $XDG_STATE_HOME (default ~/.local/state) + "/Huewick/recent-colors.json". Creates nothing.
    static QString defaultPath();

    const QString& path() const { return m_path; }

    // The colours in file order; none when the file is missing or cannot be read (a link to
    // something else than a regular file, too large, not the format). The file is ours alone, so
    // it is not taken as it stands: an entry whose channels are not all finite numbers from 0 to 1
    // is dropped, a colour that comes again (the same hex text with alpha) only counts where it
    // comes first, the newest, and at most kMaxColors are given. Never changes the file.
    std::vector<RGBAColor> load() const;

    // Writes exactly this list, atomically, creating the folder. A file there that cannot be read
    // is first kept aside as recent-colors.json.unreadable-<UTC time>.
    [[nodiscard]] Result<void, QString> save(const std::vector<RGBAColor>& colors) const;

  private:
    // The colours of the file, or absent when there is a file that cannot be read.
    std::optional<std::vector<RGBAColor>> read(bool& exists) const;

    QString m_path;
};

} // namespace huewick
