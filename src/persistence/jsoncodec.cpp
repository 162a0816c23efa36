/*
 * Converts saved palettes and plain colour lists to JSON and back, and generated palettes to JSON,
 * keeping no state between calls. Encoding runs a callback on a Writer inside encodeWith(), with
 * nested write functions that add one record apiece. Decoding goes through decodeArray(), which
 * walks a JsonReader and hands the elements to a read function. Both directions pass a chain of
 * Where links down the calls so that a fault can name its place. The fault is thrown as a private
 * struct and becomes a failed Result before the public function returns, so partial output does
 * not get out.
 */
#include "persistence/jsoncodec.h"

#include "persistence/jsonreader.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace huewick::JsonCodec {
namespace {

// ---------- writing ----------

// Where a value sits ("saved palette [2].colors[5].color.red"), put into words only when
// something is wrong there; reading and writing name a place alike.
struct Where {
    // Points at the caller's Where, which has to outlive this one. The links live on the stack: a
    // temporary made in a call's arguments lasts until that call returns, but a link that later
    // statements build on needs a named variable.
    const Where* parent = nullptr;
    // A view and not a copy, so the characters have to outlive the chain; the names passed in here
    // are string literals.
    std::string_view key; // a member name, or the root's label
    long long index = -1; // an array position, when not a member

    Where member(std::string_view name) const { return Where{this, name, -1}; }
    Where element(long long i) const { return Where{this, {}, i}; }

    // Lets the parent write its part first and then adds its own step: a root "saved palette" at
    // index 2 gives "saved palette [2]", the member "colors" adds ".colors" and element 5 adds
    // "[5]". Only the root puts a space before its bracket.
    std::string text() const {
        if (!parent)
            return index >= 0 ? std::string(key) + " [" + std::to_string(index) + "]" : std::string(key);
        if (index >= 0)
            return parent->text() + "[" + std::to_string(index) + "]";
        return parent->text() + "." + std::string(key);
    }
};

// Thrown from inside the nested callbacks and caught in encodeWith(), so the write functions need
// no error results of their own.
struct EncodeFailure {
    std::string message;
};

// Appends JSON to one growing string. It does not sort keys or check the nesting: callers give the
// keys in ascending order, write one value after each key() and pass the depth of the container
// they are in.
class Writer {
  public:
    std::string out;

    void indent(int depth) { out.append(static_cast<std::size_t>(depth) * 2, ' '); }

    // Copies characters that need no escape in runs. For a/b the slash at index 1 first copies
    // "a", sets run to 2 and writes its escape; the "b" is added by the append after the loop.
    void string(std::string_view s) {
        static constexpr char hexDigits[] = "0123456789abcdef";
        out += '"';
        std::size_t run = 0; // start of the characters not yet copied
        for (std::size_t i = 0; i < s.size(); ++i) {
            // Unsigned, so that the bytes of a UTF-8 sequence compare as 0x80 and above and are
            // copied as they are, not escaped as control characters.
            const auto c = static_cast<unsigned char>(s[i]);
            if (c >= 0x20 && c != '"' && c != '\\' && c != '/')
                continue;
            out.append(s.substr(run, i - run));
            run = i + 1;
            switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '/':
                out += "\\/";
                break;
            case 0x08:
                out += "\\b";
                break;
            case 0x0C:
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                // The control characters left over have no short escape. The two digits are the
                // halves of the byte: 0x1F gives 1 and f.
                out += "\\u00";
                out += hexDigits[c >> 4];
                out += hexDigits[c & 15];
            }
        }
        out.append(s.substr(run));
        out += '"';
    }

    void number(double v, const Where& where) {
        // Tested before formatting, since std::to_chars would write inf or nan, for which JSON has
        // no form.
        if (!std::isfinite(v))
            throw EncodeFailure{"Cannot write " + where.text() + ": " + describeNonFinite(v) +
                                " is not a number JSON can hold"};
        out += formatNumber(v);
    }

    static std::string describeNonFinite(double v) {
        if (std::isnan(v))
            return "NaN";
        return v > 0 ? "infinity" : "-infinity";
    }

    // An object's members are written by the callback, which calls key() before each value.
    template <class Body> void object(int depth, Body body) {
        out += "{\n";
        // Each open object has its own flag, so that when a nested object closes, the outer one
        // still knows whether its next member needs a comma.
        m_first.push_back(true);
        body();
        m_first.pop_back();
        out += '\n';
        indent(depth);
        out += '}';
    }

    // Writes the comma that ends the member before, so a member need not know whether another
    // follows and an optional one can be left out. Valid only inside the body given to object(),
    // because m_first must hold a flag.
    void key(int depth, std::string_view name) {
        if (!m_first.back())
            out += ",\n";
        m_first.back() = false;
        indent(depth + 1);
        string(name);
        out += " : ";
    }

    // An array: "[\n", the elements each on a line of their own, then "\n" and "]" (so an empty
    // array is written "[", a blank line and "]").
    template <class Range, class Element> void array(int depth, const Range& range, Element element) {
        out += "[\n";
        // A local flag is enough, as this loop writes the separators itself; m_first is for
        // objects, whose members arrive in separate key() calls.
        bool first = true;
        std::size_t index = 0;
        for (const auto& item : range) {
            if (!first)
                out += ",\n";
            first = false;
            indent(depth + 1);
            // The element starts on a line that is already indented and gets its own depth, so
            // that its closing brace lines up with its opening one.
            element(item, depth + 1, index++);
        }
        out += '\n';
        indent(depth);
        out += ']';
    }

  private:
    std::vector<bool> m_first;
};

// The depth is that of the line the opening brace stands on; the members go one step deeper, and
// the closing brace comes back to it.
void writeColor(Writer& w, const RGBAColor& c, int depth, const Where& where) {
    w.object(depth, [&] {
        w.key(depth, "alpha");
        w.number(c.alpha, where.member("alpha"));
        w.key(depth, "blue");
        w.number(c.blue, where.member("blue"));
        w.key(depth, "green");
        w.number(c.green, where.member("green"));
        w.key(depth, "red");
        w.number(c.red, where.member("red"));
    });
}

// A NamedColor, or a saved list's Entry (the same fields, as views).
template <class Color> void writeNamedColor(Writer& w, const Color& c, int depth, const Where& where) {
    w.object(depth, [&] {
        w.key(depth, "color");
        writeColor(w, c.color, depth + 1, where.member("color"));
        // An absent detail leaves out the key instead of writing null, while an empty string is
        // still written.
        if (c.detail) {
            w.key(depth, "detail");
            w.string(*c.detail);
        }
        w.key(depth, "id");
        w.string(c.id);
        w.key(depth, "name");
        w.string(c.name);
    });
}

template <class Colors> void writeColors(Writer& w, const Colors& colors, int depth, const Where& where) {
    w.array(depth, colors, [&](const auto& c, int d, std::size_t i) {
        writeNamedColor(w, c, d, where.element(static_cast<long long>(i)));
    });
}

void writeSection(Writer& w, const PaletteSection& s, int depth, const Where& where) {
    w.object(depth, [&] {
        w.key(depth, "colors");
        writeColors(w, s.colors, depth + 1, where.member("colors"));
        w.key(depth, "id");
        w.string(s.id);
        w.key(depth, "subtitle");
        w.string(s.subtitle);
        w.key(depth, "title");
        w.string(s.title);
    });
}

void writeTheme(Writer& w, const ThemePalette& t, int depth, const Where& where) {
    w.object(depth, [&] {
        w.key(depth, "appearance");
        w.string(rawValue(t.appearance));
        w.key(depth, "colors");
        writeColors(w, t.colors, depth + 1, where.member("colors"));
    });
}

// Runs the body on a new Writer. A failure drops what was written so far, so the result holds
// either the whole form or a message; other exceptions, such as running out of memory, pass
// through.
Encoded encodeWith(const std::function<void(Writer&)>& body) {
    Writer w;
    try {
        body(w);
    } catch (const EncodeFailure& failure) {
        return {std::nullopt, failure.message};
    }
    return {std::move(w.out), {}};
}

// ---------- dates ----------

// Days since 1970-01-01 of a proleptic Gregorian date (Howard Hinnant's algorithm).
long long daysFromCivil(long long y, unsigned m, unsigned d) {
    // January and February count as months of the year before, which puts the leap day at the end
    // of its year. 1970-01-01 becomes year 1969 with era 4, yoe 369, doy 306 and doe 135080, and 4
    // * 146097 + 135080 - 719468 is 0.
    y -= m <= 2;
    // Integer division rounds toward zero, so negative years are shifted to round down. January of
    // the year 0000 arrives here as year -1 and gives era -1 and yoe 399; era 0 would leave yoe
    // negative, which its unsigned type cannot hold.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

bool isLeap(long long y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// The month indexes the table, so it has to be 1 to 12; parseAnyYear() tests that before it calls
// this.
unsigned daysInMonth(long long y, unsigned m) {
    static constexpr unsigned days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && isLeap(y) ? 29 : days[m - 1];
}

// Takes exactly count digits, with no sign or space. The length is tested first, so a caller may
// ask for a position near or past the end.
bool readDigits(std::string_view text, std::size_t pos, std::size_t count, int& value) {
    if (pos + count > text.size())
        return false;
    value = 0;
    for (std::size_t i = pos; i < pos + count; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        value = value * 10 + (text[i] - '0');
    }
    return true;
}

// Reads the date's form without checking its year's range; the offset is applied, so the moment
// may fall outside the years the file can hold.
std::optional<Timestamp> parseAnyYear(std::string_view t) {
    int year, month, day, hour, minute, second;
    // The shortest form, 2025-01-15T09:30:00Z, has 20 characters; once that length is known, the
    // separators at fixed positions can be indexed directly.
    if (t.size() < 20 || !readDigits(t, 0, 4, year) || t[4] != '-' || !readDigits(t, 5, 2, month) ||
        t[7] != '-' || !readDigits(t, 8, 2, day) || (t[10] != 'T' && t[10] != 't') ||
        !readDigits(t, 11, 2, hour) || t[13] != ':' || !readDigits(t, 14, 2, minute) || t[16] != ':' ||
        !readDigits(t, 17, 2, second))
        return std::nullopt;
    // The order of the tests matters: the month is known to be valid by the time daysInMonth()
    // uses it. Hour 24 and a leap second, 60, are refused.
    if (month < 1 || month > 12 || day < 1 || static_cast<unsigned>(day) > daysInMonth(year, month) ||
        hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    std::size_t pos = 19;
    long long nanos = 0;
    if (pos < t.size() && t[pos] == '.') {
        ++pos;
        long long scale = 100000000;
        const std::size_t start = pos;
        // The scale drops tenfold with each digit and is 0 after the ninth, so further digits are
        // accepted but add nothing. For ".25" the sum is 2 * 100000000 + 5 * 10000000 = 250000000.
        while (pos < t.size() && t[pos] >= '0' && t[pos] <= '9') {
            nanos += (t[pos] - '0') * scale;
            scale /= 10;
            ++pos;
        }
        if (pos == start)
            return std::nullopt;
    }
    long long offsetSeconds = 0;
    if (pos < t.size() && (t[pos] == 'Z' || t[pos] == 'z')) {
        ++pos;
    } else if (pos < t.size() && (t[pos] == '+' || t[pos] == '-')) {
        int oh, om;
        // pos is still at the sign, so the hours start at pos + 1, the colon is at pos + 3 and the
        // minutes start at pos + 4. The length is tested before the colon is read, since the first
        // readDigits() vouches only for the hours.
        if (!readDigits(t, pos + 1, 2, oh) || pos + 3 >= t.size() || t[pos + 3] != ':' ||
            !readDigits(t, pos + 4, 2, om) || oh > 23 || om > 59)
            return std::nullopt;
        // The local time is ahead of UTC by this much, so it is subtracted below: 09:30:00+02:00
        // gives 7200 and ends up as 07:30:00 UTC.
        offsetSeconds = (t[pos] == '+' ? 1 : -1) * (oh * 3600LL + om * 60LL);
        pos += 6;
    } else {
        return std::nullopt;
    }
    // Anything left after the zone, even a space, makes the whole text invalid.
    if (pos != t.size())
        return std::nullopt;
    // The seconds may be negative, but the fraction still counts forwards: half a second before
    // 1970 is -1 second plus 500000 microseconds.
    const long long secs =
        daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) * 86400 +
        hour * 3600LL + minute * 60LL + second - offsetSeconds;
    // In microseconds throughout: nanoseconds since 1970 overflow after the year 2262.
    return Timestamp(std::chrono::duration_cast<Timestamp::duration>(std::chrono::seconds(secs)) +
                     std::chrono::microseconds(nanos / 1000));
}

// Whether the moment's UTC date lies in the years 0000 to 9999, the ones "YYYY" can write.
bool inWritableRange(Timestamp time) {
    using namespace std::chrono;
    static constexpr auto first = sys_days{year{0} / January / 1};
    // The first moment past the range, itself excluded, so that fractions of the last second of
    // 9999 still belong to it.
    static constexpr auto afterLast = sys_days{year{10000} / January / 1};
    return time >= first && time < afterLast;
}

// ---------- reading ----------

struct DecodeFailure {
    std::string message;
};

// Does not return, so a caller can use a value right after the test that would have failed on it,
// as readSavedPalette() does with the UUID and the date.
[[noreturn]] void fail(const Where& where, const std::string& what) {
    throw DecodeFailure{where.text() + ": " + what};
}

std::string kindName(JsonReader::Kind kind) {
    switch (kind) {
    case JsonReader::Kind::null:
        return "null";
    case JsonReader::Kind::boolean:
        return "a boolean";
    case JsonReader::Kind::number:
        return "a number";
    case JsonReader::Kind::string:
        return "a string";
    case JsonReader::Kind::array:
        return "an array";
    case JsonReader::Kind::object:
        return "an object";
    }
    return "nothing";
}

// Looks at the next value without consuming it, so that a wrong type is reported with its place in
// the record.
void expectKind(JsonReader& r, JsonReader::Kind kind, const Where& where) {
    const JsonReader::Kind found = r.peek();
    if (found != kind)
        fail(where, "expected " + kindName(kind) + ", found " + kindName(found));
}

std::string readString(JsonReader& r, const Where& where) {
    expectKind(r, JsonReader::Kind::string, where);
    return r.readString();
}

double readNumber(JsonReader& r, const Where& where) {
    expectKind(r, JsonReader::Kind::number, where);
    return r.readNumber();
}

// Required keys, in the order a missing one is reported.
template <std::size_t N>
void checkRequired(const bool (&seen)[N], const char* const (&keys)[N], const Where& where) {
    for (std::size_t i = 0; i < N; ++i)
        if (!seen[i])
            fail(where, std::string("the key \"") + keys[i] + "\" is missing");
}

// The result is also the position in the caller's seen array. An unknown key gives -1, which the
// caller has to handle before it indexes anything.
template <std::size_t N> int keyIndex(const std::string& key, const char* const (&keys)[N]) {
    for (std::size_t i = 0; i < N; ++i)
        if (key == keys[i])
            return static_cast<int>(i);
    return -1;
}

RGBAColor readColor(JsonReader& r, const Where& where) {
    // This order fixes the positions in channels and seen, the order of the arguments to
    // fromStoredChannels() and which missing key is reported first.
    static constexpr const char* keys[] = {"red", "green", "blue", "alpha"};
    expectKind(r, JsonReader::Kind::object, where);
    r.beginObject();
    double channels[4] = {};
    bool seen[4] = {};
    std::string key;
    while (r.nextKey(key)) {
        const int i = keyIndex(key, keys);
        if (i < 0) {
            r.skipValue(); // keys this reader does not know are ignored
            continue;
        }
        // A key that comes twice overwrites the earlier value, so the last one counts.
        channels[i] = readNumber(r, where.member(keys[i]));
        seen[i] = true;
    }
    checkRequired(seen, keys, where);
    return RGBAColor::fromStoredChannels(channels[0], channels[1], channels[2], channels[3]);
}

NamedColor readNamedColor(JsonReader& r, const Where& where) {
    // The optional "detail" is not listed, so its absence is no fault. The fixed positions in seen
    // below follow this order.
    static constexpr const char* keys[] = {"id", "name", "color"};
    expectKind(r, JsonReader::Kind::object, where);
    r.beginObject();
    NamedColor c;
    bool seen[3] = {};
    std::string key;
    while (r.nextKey(key)) {
        if (key == "id") {
            c.id = readString(r, where.member("id"));
            seen[0] = true;
        } else if (key == "name") {
            c.name = readString(r, where.member("name"));
            seen[1] = true;
        } else if (key == "color") {
            c.color = readColor(r, where.member("color"));
            seen[2] = true;
        } else if (key == "detail") {
            // A missing detail and a null one are both absent.
            if (r.peek() == JsonReader::Kind::null) {
                r.readNull();
                c.detail.reset();
            } else {
                c.detail = readString(r, where.member("detail"));
            }
        } else {
            r.skipValue();
        }
    }
    checkRequired(seen, keys, where);
    return c;
}

// What reading a whole file of saved palettes shares from palette to palette: the table their
// colours are kept in, and a list to read each palette's colours into (reused, so that reading
// allocates for the longest palette once).
struct SavedListReading {
    SavedColors::Builder colors;
    std::vector<NamedColor> scratch;
};

SavedPalette readSavedPalette(JsonReader& r, const Where& where, SavedListReading& reading) {
    // The case labels below are positions in this list, so a change of its order has to be made in
    // both places.
    static constexpr const char* keys[] = {"id", "name", "createdAt", "source", "colors"};
    expectKind(r, JsonReader::Kind::object, where);
    r.beginObject();
    SavedPalette p;
    bool seen[5] = {};
    std::string key;
    while (r.nextKey(key)) {
        const int i = keyIndex(key, keys);
        switch (i) {
        case 0: {
            const std::string id = readString(r, where.member("id"));
            const auto uuid = Uuid::fromString(id);
            if (!uuid)
                fail(where.member("id"), "\"" + id + "\" is not a UUID");
            p.id = *uuid;
            break;
        }
        case 1:
            p.name = readString(r, where.member("name"));
            break;
        case 2: {
            const std::string date = readString(r, where.member("createdAt"));
            const auto time = parseAnyYear(date);
            if (!time)
                fail(where.member("createdAt"),
                     "\"" + date + "\" is not an ISO 8601 date such as 2025-01-15T09:30:00Z");
            // It would be written back in UTC, where no four-digit year can hold it.
            if (!inWritableRange(*time))
                fail(where.member("createdAt"),
                     "\"" + date + "\" falls outside the years 0000 to 9999 in UTC");
            p.createdAt = *time;
            break;
        }
        case 3:
            p.source = readColor(r, where.member("source"));
            break;
        case 4: {
            const Where colorsAt = where.member("colors");
            expectKind(r, JsonReader::Kind::array, colorsAt);
            r.beginArray();
            // Drops the colours of the palette before, which would otherwise end up in this one
            // too, and keeps the memory.
            reading.scratch.clear();
            for (long long n = 0; r.nextElement(); ++n)
                reading.scratch.push_back(readNamedColor(r, colorsAt.element(n)));
            // The builder can refuse a list; its message is then reported for the array as a
            // whole, not for one colour.
            Result<SavedColors> made = reading.colors.make(reading.scratch);
            if (!made)
                fail(colorsAt, made.error);
            p.colors = std::move(*made.value);
            break;
        }
        default:
            r.skipValue();
            // Goes straight to the next key of the while loop, past the assignment below, which
            // would index seen with -1.
            continue;
        }
        seen[i] = true;
    }
    checkRequired(seen, keys, where);
    return p;
}

// A whole file that holds one JSON array of records, each read by `readElement`; the first
// fault anywhere makes the whole file unreadable, and the error says what and where
// ("<label> [3].name: …").
template <typename T, typename ReadElement>
Result<std::vector<T>> decodeArray(std::string_view bytes, const char* what, const char* label,
                                   ReadElement readElement) {
    JsonReader r(bytes);
    std::vector<T> out;
    try {
        // Inside the try, because peek() throws on text that cannot start a value. A wrong kind at
        // the top is reported without a place, as no element has been reached.
        if (const JsonReader::Kind kind = r.peek(); kind != JsonReader::Kind::array)
            return Result<std::vector<T>>::failure(std::string("expected an array of ") + what + ", found " +
                                                   kindName(kind));
        r.beginArray();
        for (long long i = 0; r.nextElement(); ++i)
            out.push_back(readElement(r, Where{nullptr, label, i}));
        // Text after the closing bracket makes the file unreadable too, even though its elements
        // have all been read by now.
        r.finish();
        out.shrink_to_fit(); // the list is kept as long as the program runs
    } catch (const JsonReader::Error& error) {
        return Result<std::vector<T>>::failure("not valid JSON: " + error.message);
    } catch (const DecodeFailure& failure) {
        return Result<std::vector<T>>::failure(failure.message);
    }
    return Result<std::vector<T>>::success(std::move(out));
}

} // namespace

std::string quote(std::string_view text) {
    Writer w;
    w.string(text);
    return std::move(w.out);
}

std::string formatNumber(double value) {
    // The shortest digits that read back to the same double, as the saved file has them: plain
    // decimals from 1e-4 up to 2^54 ("0.5", "1"), else the exponent form with at least two
    // exponent digits ("1e-05", "3.602879701896397e+16"), which is also how the standard library
    // writes the scientific form.
    char buffer[64];
    // Zero is tested apart, as it lies below 1e-4 and would otherwise come out as "0e+00". A value
    // of 0.00005 is under the limit and gives "5e-05".
    const bool plain = value == 0 || (std::fabs(value) >= 1e-4 && std::fabs(value) <= 0x1.0p54);
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
                                      plain ? std::chars_format::fixed : std::chars_format::scientific);
    // std::to_chars writes no terminating zero, so the end of the text has to come from
    // result.ptr.
    return std::string(buffer, result.ptr);
}

std::string formatDate(Timestamp time) {
    using namespace std::chrono;
    // Rounds to the earlier second before 1970 as well: half a second before it becomes
    // 1969-12-31T23:59:59, where a plain cast would round up to 1970-01-01T00:00:00.
    const auto seconds = floor<std::chrono::seconds>(time);
    const auto days = floor<std::chrono::days>(seconds);
    const year_month_day ymd{days};
    const hh_mm_ss hms{seconds - days};
    char buffer[48];
    // The four-digit form holds for the years 0 to 9999; beyond them %04d would print a sign or a
    // fifth digit, which is why encodeSavedPalettes() tests the range before it calls this.
    std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02uT%02d:%02d:%02dZ", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                  static_cast<int>(hms.hours().count()), static_cast<int>(hms.minutes().count()),
                  static_cast<int>(hms.seconds().count()));
    return buffer;
}

// The range is tested after the offset is applied: 0000-01-01T00:30:00+01:00 is 23:30 UTC on the
// day before the year 0000 begins and gives nullopt.
std::optional<Timestamp> parseDate(std::string_view text) {
    const auto time = parseAnyYear(text);
    return time && inWritableRange(*time) ? time : std::nullopt;
}

Encoded encodeSavedPalettes(const std::vector<SavedPalette>& palettes) {
    return encodeWith([&](Writer& w) {
        w.array(0, palettes, [&](const SavedPalette& p, int depth, std::size_t i) {
            const Where where{nullptr, "saved palette", static_cast<long long>(i)};
            w.object(depth, [&] {
                w.key(depth, "colors");
                writeColors(w, p.colors, depth + 1, where.member("colors"));
                w.key(depth, "createdAt");
                if (!inWritableRange(p.createdAt))
                    throw EncodeFailure{"Cannot write " + where.member("createdAt").text() +
                                        ": the date falls outside the years 0000 to 9999"};
                w.string(formatDate(p.createdAt));
                w.key(depth, "id");
                w.string(p.id.toString());
                w.key(depth, "name");
                w.string(p.name);
                w.key(depth, "source");
                writeColor(w, p.source, depth + 1, where.member("source"));
            });
        });
    });
}

Encoded encodeGeneratedPalette(const GeneratedPalette& p) {
    // The index -1 makes the root print as a bare label, as in
    // "palette.darkTheme.colors[0].color.red".
    const Where root{nullptr, "palette", -1};
    return encodeWith([&](Writer& w) {
        w.object(0, [&] {
            w.key(0, "darkTheme");
            writeTheme(w, p.darkTheme, 1, root.member("darkTheme"));
            w.key(0, "harmonySections");
            // A named variable, because the links that the callback makes point to it for as long
            // as the array is being written.
            const Where harmonies = root.member("harmonySections");
            // As the value of a key at depth 0 the array has depth 1, and its sections are written
            // at depth 2.
            w.array(1, p.harmonySections, [&](const PaletteSection& s, int d, std::size_t i) {
                writeSection(w, s, d, harmonies.element(static_cast<long long>(i)));
            });
            w.key(0, "lightTheme");
            writeTheme(w, p.lightTheme, 1, root.member("lightTheme"));
            w.key(0, "monochromatic");
            writeSection(w, p.monochromatic, 1, root.member("monochromatic"));
            w.key(0, "source");
            writeColor(w, p.source, 1, root.member("source"));
            w.key(0, "sourceName");
            w.string(p.sourceName);
            w.key(0, "tonal");
            writeSection(w, p.tonal, 1, root.member("tonal"));
        });
    });
}

// Every colour is a root of its own, so a fault in the fourth reads "color [3].red", with no name
// for the list around it.
Encoded encodeColors(const std::vector<RGBAColor>& colors) {
    return encodeWith([&](Writer& w) {
        w.array(0, colors, [&](const RGBAColor& c, int depth, std::size_t i) {
            writeColor(w, c, depth, Where{nullptr, "color", static_cast<long long>(i)});
        });
    });
}

Result<std::vector<RGBAColor>> decodeColors(std::string_view bytes) {
    return decodeArray<RGBAColor>(bytes, "colors", "color", readColor);
}

Decoded decodeSavedPalettes(std::string_view bytes) {
    // Made anew for each file and captured by reference, so that the calls for its palettes work
    // on the same builder and scratch list.
    SavedListReading reading;
    return decodeArray<SavedPalette>(
        bytes, "saved palettes", "saved palette",
        [&reading](JsonReader& r, const Where& where) { return readSavedPalette(r, where, reading); });
}

} // namespace huewick::JsonCodec
