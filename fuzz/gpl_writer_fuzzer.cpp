// The GIMP palette writer with arbitrary list names, colour names and channel values: the
// installer writes the file, and the file must stay one four-line header plus exactly one line
// per colour, each under 1,000 bytes, valid UTF-8, with no tab or line break but the one tab of
// each colour line. Arbitrary bytes are also read as a palette file (other programs' folders
// hold files we did not write).
#include "platform/colorlist.h"
#include "platform/colorlistinstaller.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QString>

#include <fuzzer/FuzzedDataProvider.h>

#include <unistd.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace huewick;

namespace {

QString g_target; // the destination file, in a folder of this process

[[noreturn]] void fail(const char* what, const QByteArray& file, const QString& detail = {}) {
    // fwrite, not %s: names may hold NUL characters.
    const QByteArray text = QByteArray("gpl_writer_fuzzer: ") + what + '\n' + detail.toUtf8() + "\n--- file (" +
                            QByteArray::number(file.size()) + " bytes) ---\n" + file.left(4000) + '\n';
    std::fwrite(text.constData(), 1, static_cast<std::size_t>(text.size()), stderr);
    std::abort();
}

// Code points the writer must turn into spaces: tab and every line break Unicode and Python's
// splitlines know.
bool breaksLine(char32_t c) {
    return c == 0x09 || c == 0x0A || c == 0x0B || c == 0x0C || c == 0x0D || c == 0x1C || c == 0x1D || c == 0x1E ||
           c == 0x85 || c == 0x2028 || c == 0x2029;
}

// Decodes strict UTF-8; false on any malformed sequence.
bool decodeUtf8(const QByteArray& bytes, std::vector<char32_t>& out) {
    out.clear();
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n;) {
        const unsigned char b = s[i];
        int extra;
        char32_t cp, min;
        if (b < 0x80) {
            out.push_back(b);
            ++i;
            continue;
        } else if ((b & 0xE0) == 0xC0) {
            extra = 1, cp = b & 0x1F, min = 0x80;
        } else if ((b & 0xF0) == 0xE0) {
            extra = 2, cp = b & 0x0F, min = 0x800;
        } else if ((b & 0xF8) == 0xF0) {
            extra = 3, cp = b & 0x07, min = 0x10000;
        } else {
            return false;
        }
        if (i + extra >= n)
            return false;
        for (int k = 1; k <= extra; ++k) {
            if ((s[i + k] & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        out.push_back(cp);
        i += extra + 1;
    }
    return true;
}

// The text as the writer must put it on a line before any cut: line breaks as spaces.
QByteArray flattened(const QString& text) {
    std::vector<char32_t> cps;
    const QByteArray utf8 = text.toUtf8();
    if (!decodeUtf8(utf8, cps))
        return utf8; // checked separately: the file must be valid UTF-8 anyway
    QByteArray out;
    for (char32_t c : cps) {
        // By hand: QString::fromUcs4 would drop a U+FEFF as a byte order mark.
        const char32_t v = breaksLine(c) ? U' ' : c;
        if (v < 0x80) {
            out += static_cast<char>(v);
        } else if (v < 0x800) {
            out += static_cast<char>(0xC0 | (v >> 6));
            out += static_cast<char>(0x80 | (v & 0x3F));
        } else if (v < 0x10000) {
            out += static_cast<char>(0xE0 | (v >> 12));
            out += static_cast<char>(0x80 | ((v >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (v & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (v >> 18));
            out += static_cast<char>(0x80 | ((v >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((v >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (v & 0x3F));
        }
    }
    return out;
}

// Bytes in a UTF-8 sequence, from its lead byte.
qsizetype sequenceLength(char lead) {
    const auto b = static_cast<unsigned char>(lead);
    return b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
}

// Whether `written` is `whole`, or `whole` cut where one more character would pass `budget` bytes.
bool isFairCut(const QByteArray& written, const QByteArray& whole, qsizetype budget) {
    if (!whole.startsWith(written) || written.size() > budget)
        return false;
    return written.size() == whole.size() || written.size() + sequenceLength(whole[written.size()]) > budget;
}

qsizetype firstDifference(const QByteArray& a, const QByteArray& b) {
    qsizetype i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i])
        ++i;
    return i;
}

// The keys the colours must be stored under: the name ("Color" when empty), or the first
// "<name> N" (N = 2, 3, ...) not yet taken in this install.
std::vector<QString> expectedKeys(const std::vector<NamedColor>& colors) {
    QSet<QString> used;
    std::vector<QString> keys;
    for (const NamedColor& c : colors) {
        QString base = QString::fromStdString(c.name);
        if (base.isEmpty())
            base = QStringLiteral("Color");
        QString key = base;
        for (int n = 2; used.contains(key); ++n)
            key = base + QStringLiteral(" ") + QString::number(n);
        used.insert(key);
        keys.push_back(key);
    }
    return keys;
}

QString takeName(FuzzedDataProvider& in, bool utf16) {
    if (!utf16)
        return QString::fromStdString(in.ConsumeRandomLengthString(2048));
    // Raw UTF-16, lone surrogates and all.
    const std::string raw = in.ConsumeRandomLengthString(2048);
    return QString(reinterpret_cast<const QChar*>(raw.data()), static_cast<qsizetype>(raw.size() / 2));
}

double takeChannel(FuzzedDataProvider& in) {
    switch (in.ConsumeIntegralInRange<int>(0, 2)) {
    case 0:
        return in.ConsumeIntegral<std::uint8_t>() / 255.0;
    case 1:
        return in.ConsumeProbability<double>();
    default:
        return std::bit_cast<double>(in.ConsumeIntegral<std::uint64_t>()); // NaN, infinities, anything
    }
}

void checkInstalled(const QString& listName, const std::vector<NamedColor>& colors) {
    QFile::remove(g_target);
    const InstallOutcome outcome = ColorListInstaller::install(listName, colors, g_target);
    if (colors.empty()) {
        if (outcome.path || outcome.error != QStringLiteral("The palette has no colors to install."))
            fail("an empty palette did not fail with its message", {}, outcome.error);
        if (QFile::exists(g_target))
            fail("an empty palette wrote a file", {});
        return;
    }
    if (!outcome.path)
        fail("install to a file failed", {}, outcome.error);
    if (*outcome.path != g_target)
        fail("install returned another path", {}, *outcome.path);

    QFile file(g_target);
    if (!file.open(QIODevice::ReadOnly))
        fail("the installed file cannot be read", {});
    const QByteArray bytes = file.readAll();

    std::vector<char32_t> cps;
    if (!decodeUtf8(bytes, cps))
        fail("the file is not valid UTF-8", bytes);
    if (!bytes.endsWith('\n'))
        fail("the file does not end with a line feed", bytes);

    QList<QByteArray> lines = bytes.split('\n');
    lines.removeLast(); // after the final LF
    const qsizetype expectedLines = 4 + static_cast<qsizetype>(colors.size());
    if (lines.size() != expectedLines)
        fail("not one header plus exactly one line per colour", bytes,
             QStringLiteral("%1 lines for %2 colours").arg(lines.size()).arg(colors.size()));

    for (const QByteArray& line : lines) {
        if (line.size() + 1 >= 1000)
            fail("a line of 1,000 bytes or more", bytes, QString::number(line.size() + 1));
        std::vector<char32_t> lineCps;
        decodeUtf8(line, lineCps);
        int tabs = 0;
        for (char32_t c : lineCps) {
            if (c == U'\t')
                ++tabs;
            else if (breaksLine(c))
                fail("a line break inside a line", bytes, QString::number(static_cast<unsigned>(c), 16));
        }
        if (tabs > 1)
            fail("more than one tab on a line", bytes, QString::fromUtf8(line));
    }

    if (lines[0] != "GIMP Palette" || lines[2] != "Columns: 8" || lines[3] != ColorList::writtenByLine)
        fail("the header is not the GIMP palette header", bytes);
    if (!lines[1].startsWith("Name: ") || !isFairCut(lines[1].mid(6), flattened(listName), 999 - 6 - 1))
        fail("the Name line is not the list name, or cuts it shorter than it must", bytes, listName);

    const std::vector<QString> keys = expectedKeys(colors);
    for (std::size_t i = 0; i < colors.size(); ++i) {
        const QByteArray& line = lines[static_cast<qsizetype>(4 + i)];
        const auto rgb = colors[i].color.bytes();
        char prefix[32];
        std::snprintf(prefix, sizeof prefix, "%3d %3d %3d\t", rgb[0], rgb[1], rgb[2]);
        if (!line.startsWith(prefix))
            fail("a colour line does not start with its colour's bytes", bytes,
                 QStringLiteral("line %1 should start \"%2\"").arg(4 + i).arg(QString::fromLatin1(prefix)));
        const auto prefixBytes = static_cast<qsizetype>(std::strlen(prefix));
        const QByteArray written = line.mid(prefixBytes), whole = flattened(keys[i]);
        if (!isFairCut(written, whole, 999 - prefixBytes - 1))
            fail("a colour line does not carry its key, or cuts it shorter than it must", bytes,
                 QStringLiteral("line %1: %2 bytes written of the key's %3, first difference at byte %4; key \"%5\"")
                     .arg(4 + i)
                     .arg(written.size())
                     .arg(whole.size())
                     .arg(firstDifference(written, whole))
                     .arg(keys[i]));
    }

    // What we wrote reads back with its colours in order (keys may coincide once flattened, so
    // the reader may merge them; never more entries than colours).
    const ColorList back = ColorList::parse(bytes, QStringLiteral("fallback"));
    if (back.entries().size() > colors.size() || back.entries().empty())
        fail("the written file reads back to another number of colours", bytes,
             QString::number(back.entries().size()));
    QFile::remove(g_target);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The same bytes as a palette file of someone else's: the reader must take anything.
    (void)ColorList::parse(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)),
                           QStringLiteral("foreign"));

    FuzzedDataProvider in(data, size);
    const bool utf16Name = in.ConsumeBool();
    const QString listName = takeName(in, utf16Name);
    const std::size_t count = in.ConsumeIntegralInRange<std::size_t>(0, 40);
    std::vector<NamedColor> colors;
    for (std::size_t i = 0; i < count && in.remaining_bytes() > 0; ++i) {
        NamedColor c;
        c.id = std::to_string(i);
        // Often a name seen before, so that the numbered keys ("Blue 2", "Blue 2 2") come up.
        if (!colors.empty() && in.ConsumeIntegralInRange<int>(0, 3) == 0)
            c.name = colors[in.ConsumeIntegralInRange<std::size_t>(0, colors.size() - 1)].name +
                     (in.ConsumeBool() ? " 2" : "");
        else
            c.name = in.ConsumeRandomLengthString(1200);
        const double r = takeChannel(in), g = takeChannel(in), b = takeChannel(in), a = takeChannel(in);
        c.color = RGBAColor::fromStoredChannels(r, g, b, a);
        colors.push_back(std::move(c));
    }
    checkInstalled(listName, colors);
    return 0;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // One file of this process's own, on a tmpfs where there is one (QSaveFile syncs every write).
    const char* tmp = std::getenv("TMPDIR");
    const QString base = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm")
                                                                   : QString::fromLocal8Bit(tmp ? tmp : "/tmp");
    g_target = base + QStringLiteral("/huewick-gpl-fuzz-%1.gpl").arg(getpid());
    return 0;
}
