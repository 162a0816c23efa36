#include "platform/colorlist.h"

#include "persistence/fileaccess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

namespace huewick {
namespace {

constexpr qsizetype maxLineBytes = 999; // every line, its LF included, stays under 1,000 bytes

constexpr qsizetype maxKeyBytes = maxLineBytes - 13; // after "%3d %3d %3d\t" (12 bytes), before the LF

// The largest palette file read: far beyond a palette of 300,000 colours; a FIFO, a device or a
// sparse giant in the palette folder must not stop the program.
constexpr qint64 maxFileBytes = qint64(64) << 20;

// Control characters (C0, DEL, C1: tab and the line breaks among them) and the Unicode line and
// paragraph separators: in a file they would break the one-line-per-colour layout or reach a
// terminal that shows the file.
bool isControlOrBreak(char16_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029;
}

// The bidirectional controls: the Arabic letter mark, the left-to-right and right-to-left marks,
// embeddings, overrides and isolates. In a file they would reorder what a program shows of it.
bool isBidiControl(char16_t c) {
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

// The text as UTF-8 for one line of the file: controls and line breaks become spaces, the
// bidirectional controls are removed, and the result is cut at a character boundary to at most
// maxBytes bytes. Keys are made unique from this text, so they are unique as they are written.
QByteArray lineText(const QString& text, qsizetype maxBytes) {
    QString flat;
    flat.reserve(text.size());
    for (const QChar c : text) {
        if (isBidiControl(c.unicode()))
            continue;
        flat += isControlOrBreak(c.unicode()) ? QChar(u' ') : c;
    }
    QByteArray utf8 = flat.toUtf8();
    if (utf8.size() <= maxBytes)
        return utf8;
    qsizetype cut = maxBytes;
    // Step back over continuation bytes (10xxxxxx) so that no character is split.
    while (cut > 0 && (static_cast<unsigned char>(utf8[cut]) & 0xC0) == 0x80)
        --cut;
    utf8.truncate(cut);
    return utf8;
}

// The 0-255 bytes of a colour, rounded exactly as its hex text rounds them.
void channelBytes(const RGBAColor& color, int out[3]) {
    const std::string hex = color.hex(); // "#RRGGBB"
    for (int i = 0; i < 3; ++i)
        out[i] = std::stoi(hex.substr(1 + 2 * i, 2), nullptr, 16);
}

bool isWritable(const QString& path) {
    return QFileInfo(path).isWritable();
}

// Parses "R G B[<blanks>key]" with decimal channels (above 255 taken as 255); false when the
// line is not a colour.
bool parseColorLine(const QByteArray& line, int rgb[3], QByteArray& key) {
    const qsizetype n = line.size();
    qsizetype i = 0;
    auto skipBlanks = [&] {
        const qsizetype start = i;
        while (i < n && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        return i > start;
    };
    for (int c = 0; c < 3; ++c) {
        if (!skipBlanks() && c > 0)
            return false;
        const qsizetype start = i;
        long value = 0;
        while (i < n && line[i] >= '0' && line[i] <= '9') {
            value = std::min(255L, value * 10 + (line[i] - '0'));
            ++i;
        }
        if (i == start)
            return false;
        rgb[c] = static_cast<int>(value);
    }
    if (i == n) {
        key.clear();
        return true;
    }
    // Our own lines put one tab before the key; whatever follows it is the key, blanks included.
    if (line[i] == '\t')
        ++i;
    else if (!skipBlanks())
        return false;
    key = line.mid(i);
    return true;
}

} // namespace

ColorList::ColorList(QString name) : m_name(std::move(name)) {}

QStringList ColorList::allKeys() const {
    QStringList keys;
    keys.reserve(static_cast<qsizetype>(m_entries.size()));
    for (const Entry& e : m_entries)
        keys.append(e.key);
    return keys;
}

std::optional<RGBAColor> ColorList::color(const QString& key) const {
    const auto found = m_index.constFind(key);
    if (found == m_index.cend())
        return std::nullopt;
    return m_entries[*found].color;
}

void ColorList::setColor(const RGBAColor& color, const QString& key) {
    if (const auto found = m_index.constFind(key); found != m_index.cend()) {
        m_entries[*found].color = color;
        return;
    }
    m_index.insert(key, m_entries.size());
    m_entries.push_back(Entry{key, color});
}

void ColorList::appendColor(const RGBAColor& color, const QString& name) {
    QString base = QString::fromUtf8(lineText(name, maxKeyBytes));
    if (base.isEmpty()) // also a name of bidirectional controls only
        base = QStringLiteral("Color");
    QString key = base;
    if (m_index.contains(key)) {
        // Every number below the one kept for this base is taken already, so each base's numbers
        // are tried once in all: a list of one name many times over stays linear.
        qint64& n = m_nextNumber[base];
        for (n = std::max<qint64>(n, 2);; ++n) {
            const QString suffix = u' ' + QString::number(n); // ASCII: one byte a character
            key = QString::fromUtf8(lineText(base, maxKeyBytes - suffix.size())) + suffix;
            if (!m_index.contains(key))
                break;
        }
        ++n;
    }
    m_index.insert(key, m_entries.size());
    m_entries.push_back(Entry{key, color});
}

void ColorList::removeColor(const QString& key) {
    const auto found = m_index.constFind(key);
    if (found == m_index.cend())
        return;
    m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(*found));
    m_index.clear();
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        m_index.insert(m_entries[i].key, i);
    m_nextNumber.clear(); // a freed number is the first again
}

QString ColorList::folderPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/Huewick/palettes/");
}

QString ColorList::defaultFilePath() const {
    return folderPath() + m_name + QStringLiteral(".gpl");
}

std::vector<ColorList> ColorList::availableColorLists() {
    std::vector<ColorList> lists;
    const QDir folder(folderPath());
    const QStringList files =
        folder.entryList({QStringLiteral("*.gpl")}, QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& file : files) {
        if (!file.endsWith(QStringLiteral(".gpl"))) // the name filter ignores case
            continue;
        const QString path = folder.filePath(file);
        if (auto list = readFile(path)) {
            lists.push_back(std::move(*list));
        } else {
            // Unreadable: still a list of that name, so it is not silently replaced when it
            // cannot be written either.
            ColorList unread(file.chopped(4));
            unread.m_sourcePath = path;
            unread.m_editable = isWritable(path) && isWritable(folder.path());
            lists.push_back(std::move(unread));
        }
    }
    return lists;
}

std::optional<ColorList> ColorList::readFile(const QString& path) {
    const FileAccess::Read file = FileAccess::readRegular(path, maxFileBytes, FileAccess::Links::follow);
    if (!file.exists || !file.error.isEmpty())
        return std::nullopt;
    const QFileInfo info(path);
    QString fallback = info.fileName();
    if (fallback.endsWith(QStringLiteral(".gpl")))
        fallback.chop(4);
    ColorList list = parse(file.bytes, fallback);
    list.m_sourcePath = path;
    list.m_editable = info.isWritable() && isWritable(info.absolutePath());
    return list;
}

ColorList ColorList::parse(const QByteArray& text, const QString& fallbackName) {
    ColorList list(fallbackName);
    QList<QByteArray> lines = text.split('\n');
    if (!lines.isEmpty() && lines.front().startsWith("\xEF\xBB\xBF"))
        lines.front().remove(0, 3);
    bool seenHeader = false;
    for (QByteArray line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.trimmed().isEmpty())
            continue;
        if (!seenHeader) {
            if (line.trimmed() != "GIMP Palette")
                return list; // not a palette: a list with no colours
            seenHeader = true;
            continue;
        }
        if (line.startsWith('#'))
            continue;
        if (line.startsWith("Name:")) {
            const QString name = QString::fromUtf8(line.mid(5).trimmed());
            if (!name.isEmpty())
                list.m_name = name;
            continue;
        }
        if (line.startsWith("Columns:"))
            continue;
        int rgb[3];
        QByteArray key;
        if (parseColorLine(line, rgb, key))
            list.setColor(RGBAColor(rgb[0] / 255.0, rgb[1] / 255.0, rgb[2] / 255.0), QString::fromUtf8(key));
    }
    return list;
}

QByteArray ColorList::toGpl() const {
    QByteArray out;
    out += "GIMP Palette\n";
    out += "Name: " + lineText(m_name, maxLineBytes - 7) + '\n';
    out += "Columns: 8\n";
    out += writtenByLine;
    out += '\n';
    for (const Entry& e : m_entries) {
        int rgb[3];
        channelBytes(e.color, rgb);
        char prefix[16];
        std::snprintf(prefix, sizeof prefix, "%3d %3d %3d\t", rgb[0], rgb[1], rgb[2]);
        const auto prefixBytes = static_cast<qsizetype>(std::strlen(prefix));
        out += prefix;
        out += lineText(e.key, maxLineBytes - prefixBytes - 1);
        out += '\n';
    }
    return out;
}

ColorList::WriteResult ColorList::write(const std::optional<QString>& path) const {
    return writeBytes(path.value_or(defaultFilePath()), toGpl());
}

ColorList::WriteResult ColorList::writeBytes(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    const auto failed = [&](QString reason) {
        // QSaveFile refuses an existing read-only file with a sentence of its own that repeats
        // the path; the system's words for it are those of EACCES.
        if (reason.startsWith(QStringLiteral("Existing file ")) &&
            reason.endsWith(QStringLiteral(" is not writable")))
            reason = FileAccess::systemMessage(EACCES);
        return WriteResult::failure(QStringLiteral("Could not write ") + path + QStringLiteral(": ") +
                                    reason);
    };
    if (!file.open(QIODevice::WriteOnly))
        return failed(file.errorString());
    if (file.write(bytes) != bytes.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return failed(reason);
    }
    if (!file.commit())
        return failed(file.errorString());
    return WriteResult::success(path);
}

} // namespace huewick
