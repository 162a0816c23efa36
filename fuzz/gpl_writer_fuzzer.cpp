// The GIMP palette writer with arbitrary list names, colour names and channel values: the
// installer writes the file, and the file must stay one four-line header plus exactly one line
// per colour, each under 1,000 bytes, valid UTF-8, with no tab or line break but the one tab of
// each colour line. Arbitrary bytes are also read as a palette file (other programs' folders
// hold files we did not write).
#include "color/utf8.h"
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
    const QByteArray text = QByteArray("gpl_writer_fuzzer: ") + what + '\n' + detail.toUtf8() +
                            "\n--- file (" + QByteArray::number(file.size()) + " bytes) ---\n" +
                            file.left(4000) + '\n';
    std::fwrite(text.constData(), 1, static_cast<std::size_t>(text.size()), stderr);
    std::abort();
}

// Code points the writer must turn into spaces: every control character (C0 with tab and the
// line breaks, DEL, C1 with NEL) and the Unicode line and paragraph separators.
bool mustBeSpace(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029;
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

// The text as the writer must put it on a line before any cut: controls and line breaks as spaces.
QByteArray flattened(const QString& text) {
    std::vector<char32_t> cps;
    const QByteArray utf8 = text.toUtf8();
    if (!decodeUtf8(utf8, cps))
        return utf8; // checked separately: the file must be valid UTF-8 anyway
    // By hand, not QString::fromUcs4, which would drop a U+FEFF as a byte order mark.
    std::string out;
    for (char32_t c : cps)
        appendUtf8(out, mustBeSpace(c) ? U' ' : c);
    return QByteArray::fromStdString(out);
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

// `whole` cut at a character boundary to at most `budget` bytes.
QByteArray cutTo(const QByteArray& whole, qsizetype budget) {
    qsizetype end = 0;
    while (end < whole.size() && end + sequenceLength(whole[end]) <= budget)
        end += sequenceLength(whole[end]);
    return whole.left(end);
}

// The key bytes each colour line must carry: the name flattened ("Color" when empty) and cut to
// the 986 bytes a key has on its line, or the first "<that> N" (N = 2, 3, ...) not yet taken in
// this install, the base cut shorter so that " N" fits. Unique in the file, as written.
std::vector<QByteArray> expectedKeys(const std::vector<NamedColor>& colors) {
    constexpr qsizetype keyBudget = 999 - 12 - 1;
    QSet<QByteArray> used;
    std::vector<QByteArray> keys;
    for (const NamedColor& c : colors) {
        const QString name = QString::fromStdString(c.name);
        const QByteArray base = cutTo(flattened(name.isEmpty() ? QStringLiteral("Color") : name), keyBudget);
        QByteArray key = base;
        for (int n = 2; used.contains(key); ++n) {
            const QByteArray suffix = " " + QByteArray::number(n);
            key = cutTo(base, keyBudget - suffix.size()) + suffix;
        }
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
        if (outcome.value || outcome.error != QStringLiteral("The palette has no colors to install."))
            fail("an empty palette did not fail with its message", {}, outcome.error);
        if (QFile::exists(g_target))
            fail("an empty palette wrote a file", {});
        return;
    }
    if (!outcome.value)
        fail("install to a file failed", {}, outcome.error);
    if (*outcome.value != g_target)
        fail("install returned another path", {}, *outcome.value);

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
            else if (mustBeSpace(c))
                fail("a control character or line break inside a line", bytes,
                     QString::number(static_cast<unsigned>(c), 16));
        }
        if (tabs > 1)
            fail("more than one tab on a line", bytes, QString::fromUtf8(line));
    }

    if (lines[0] != "GIMP Palette" || lines[2] != "Columns: 8" || lines[3] != ColorList::writtenByLine)
        fail("the header is not the GIMP palette header", bytes);
    if (!lines[1].startsWith("Name: ") || !isFairCut(lines[1].mid(6), flattened(listName), 999 - 6 - 1))
        fail("the Name line is not the list name, or cuts it shorter than it must", bytes, listName);

    const std::vector<QByteArray> keys = expectedKeys(colors);
    for (std::size_t i = 0; i < colors.size(); ++i) {
        const QByteArray& line = lines[static_cast<qsizetype>(4 + i)];
        const auto rgb = colors[i].color.bytes();
        char prefix[32];
        std::snprintf(prefix, sizeof prefix, "%3d %3d %3d\t", rgb[0], rgb[1], rgb[2]);
        if (!line.startsWith(prefix))
            fail("a colour line does not start with its colour's bytes", bytes,
                 QStringLiteral("line %1 should start \"%2\"").arg(4 + i).arg(QString::fromLatin1(prefix)));
        const auto prefixBytes = static_cast<qsizetype>(std::strlen(prefix));
        const QByteArray written = line.mid(prefixBytes);
        if (written != keys[i])
            fail("a colour line does not carry its key", bytes,
                 QStringLiteral(
                     "line %1: %2 bytes written of the key's %3, first difference at byte %4; key \"%5\"")
                     .arg(4 + i)
                     .arg(written.size())
                     .arg(keys[i].size())
                     .arg(firstDifference(written, keys[i]))
                     .arg(QString::fromUtf8(keys[i])));
    }

    // What we wrote reads back to every colour, in order, under its key: keys are unique as written.
    const ColorList back = ColorList::parse(bytes, QStringLiteral("fallback"));
    if (back.entries().size() != colors.size())
        fail("the written file reads back to another number of colours", bytes,
             QString::number(back.entries().size()));
    for (std::size_t i = 0; i < colors.size(); ++i)
        if (back.entries()[i].key.toUtf8() != keys[i])
            fail("a key reads back as another", bytes, QString::number(i));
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
    const QString base = QDir(QStringLiteral("/dev/shm")).exists()
                             ? QStringLiteral("/dev/shm")
                             : QString::fromLocal8Bit(tmp ? tmp : "/tmp");
    g_target = base + QStringLiteral("/huewick-gpl-fuzz-%1.gpl").arg(getpid());
    return 0;
}
