#include "persistence/jsoncodec.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace huewick::JsonCodec {
namespace {

// ---------- writing ----------

struct EncodeFailure {
    std::string message;
};

class Writer {
public:
    std::string out;

    void indent(int depth) { out.append(static_cast<std::size_t>(depth) * 2, ' '); }

    void string(std::string_view s) {
        static constexpr char hexDigits[] = "0123456789abcdef";
        out += '"';
        for (char ch : s) {
            const auto c = static_cast<unsigned char>(ch);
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
                if (c < 0x20) {
                    out += "\\u00";
                    out += hexDigits[c >> 4];
                    out += hexDigits[c & 15];
                } else {
                    out += ch;
                }
            }
        }
        out += '"';
    }

    void number(double v, const std::string& where) {
        if (!std::isfinite(v))
            throw EncodeFailure{"Cannot write " + where + ": " + describeNonFinite(v) +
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
        m_first.push_back(true);
        body();
        m_first.pop_back();
        out += '\n';
        indent(depth);
        out += '}';
    }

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
        bool first = true;
        std::size_t index = 0;
        for (const auto& item : range) {
            if (!first)
                out += ",\n";
            first = false;
            indent(depth + 1);
            element(item, depth + 1, index++);
        }
        out += '\n';
        indent(depth);
        out += ']';
    }

private:
    std::vector<bool> m_first;
};

void writeColor(Writer& w, const RGBAColor& c, int depth, const std::string& where) {
    w.object(depth, [&] {
        w.key(depth, "alpha");
        w.number(c.alpha, where + " alpha");
        w.key(depth, "blue");
        w.number(c.blue, where + " blue");
        w.key(depth, "green");
        w.number(c.green, where + " green");
        w.key(depth, "red");
        w.number(c.red, where + " red");
    });
}

void writeNamedColor(Writer& w, const NamedColor& c, int depth, const std::string& where) {
    w.object(depth, [&] {
        w.key(depth, "color");
        writeColor(w, c.color, depth + 1, where + " (\"" + c.id + "\")");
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

void writeColors(Writer& w, const std::vector<NamedColor>& colors, int depth, const std::string& where) {
    w.array(depth, colors, [&](const NamedColor& c, int d, std::size_t i) {
        writeNamedColor(w, c, d, where + " color " + std::to_string(i));
    });
}

void writeSection(Writer& w, const PaletteSection& s, int depth) {
    w.object(depth, [&] {
        w.key(depth, "colors");
        writeColors(w, s.colors, depth + 1, "section \"" + s.id + "\"");
        w.key(depth, "id");
        w.string(s.id);
        w.key(depth, "subtitle");
        w.string(s.subtitle);
        w.key(depth, "title");
        w.string(s.title);
    });
}

void writeTheme(Writer& w, const ThemePalette& t, int depth) {
    w.object(depth, [&] {
        w.key(depth, "appearance");
        w.string(rawValue(t.appearance));
        w.key(depth, "colors");
        writeColors(w, t.colors, depth + 1, std::string(rawValue(t.appearance)) + " theme");
    });
}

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
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

bool isLeap(long long y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

unsigned daysInMonth(long long y, unsigned m) {
    static constexpr unsigned days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && isLeap(y) ? 29 : days[m - 1];
}

// ---------- reading ----------

struct DecodeFailure {
    std::string message;
};

[[noreturn]] void fail(const std::string& where, const std::string& what) { throw DecodeFailure{where + ": " + what}; }

std::string typeName(const QJsonValue& v) {
    switch (v.type()) {
    case QJsonValue::Null:
        return "null";
    case QJsonValue::Bool:
        return "a boolean";
    case QJsonValue::Double:
        return "a number";
    case QJsonValue::String:
        return "a string";
    case QJsonValue::Array:
        return "an array";
    case QJsonValue::Object:
        return "an object";
    default:
        return "nothing";
    }
}

QJsonValue required(const QJsonObject& o, const char* key, const std::string& where) {
    const auto it = o.constFind(QLatin1String(key));
    if (it == o.constEnd())
        fail(where, std::string("the key \"") + key + "\" is missing");
    return *it;
}

std::string stringValue(const QJsonValue& v, const std::string& where) {
    if (!v.isString())
        fail(where, "expected a string, found " + typeName(v));
    return v.toString().toStdString();
}

double numberValue(const QJsonValue& v, const std::string& where) {
    if (!v.isDouble())
        fail(where, "expected a number, found " + typeName(v));
    const double d = v.toDouble();
    if (!std::isfinite(d))
        fail(where, "the number is too large for a double");
    return d;
}

QJsonObject objectValue(const QJsonValue& v, const std::string& where) {
    if (!v.isObject())
        fail(where, "expected an object, found " + typeName(v));
    return v.toObject();
}

QJsonArray arrayValue(const QJsonValue& v, const std::string& where) {
    if (!v.isArray())
        fail(where, "expected an array, found " + typeName(v));
    return v.toArray();
}

RGBAColor readColor(const QJsonValue& value, const std::string& where) {
    const QJsonObject o = objectValue(value, where);
    auto channel = [&](const char* key) { return numberValue(required(o, key, where), where + "." + key); };
    return RGBAColor::fromStoredChannels(channel("red"), channel("green"), channel("blue"), channel("alpha"));
}

NamedColor readNamedColor(const QJsonValue& value, const std::string& where) {
    const QJsonObject o = objectValue(value, where);
    NamedColor c;
    c.id = stringValue(required(o, "id", where), where + ".id");
    c.name = stringValue(required(o, "name", where), where + ".name");
    c.color = readColor(required(o, "color", where), where + ".color");
    const auto detail = o.constFind(QLatin1String("detail"));
    if (detail != o.constEnd() && !detail->isNull())
        c.detail = stringValue(*detail, where + ".detail");
    return c;
}

SavedPalette readSavedPalette(const QJsonValue& value, const std::string& where) {
    const QJsonObject o = objectValue(value, where);
    SavedPalette p;
    const std::string id = stringValue(required(o, "id", where), where + ".id");
    const auto uuid = Uuid::fromString(id);
    if (!uuid)
        fail(where + ".id", "\"" + id + "\" is not a UUID");
    p.id = *uuid;
    p.name = stringValue(required(o, "name", where), where + ".name");
    const std::string date = stringValue(required(o, "createdAt", where), where + ".createdAt");
    const auto time = parseDate(date);
    if (!time)
        fail(where + ".createdAt", "\"" + date + "\" is not an ISO 8601 date such as 2025-01-15T09:30:00Z");
    p.createdAt = *time;
    p.source = readColor(required(o, "source", where), where + ".source");
    const QJsonArray colors = arrayValue(required(o, "colors", where), where + ".colors");
    p.colors.reserve(static_cast<std::size_t>(colors.size()));
    for (qsizetype i = 0; i < colors.size(); ++i)
        p.colors.push_back(readNamedColor(colors.at(i), where + ".colors[" + std::to_string(i) + "]"));
    return p;
}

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

} // namespace

std::string quote(std::string_view text) {
    Writer w;
    w.string(text);
    return std::move(w.out);
}

std::string formatNumber(double value) {
    // The shortest digits that read back to the same double, laid out the way the platform's
    // JSON writer lays them out: plain decimals from 1e-4 up to 2^54, else "1e-05" style.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    std::string_view sci(buffer, static_cast<std::size_t>(result.ptr - buffer));
    std::string sign;
    if (!sci.empty() && sci[0] == '-') {
        sign = "-";
        sci.remove_prefix(1);
    }
    const std::size_t e = sci.find('e');
    std::string digits;
    for (char c : sci.substr(0, e))
        if (c != '.')
            digits += c;
    const int exponent = std::atoi(std::string(sci.substr(e + 1)).c_str());

    if (value != 0 && (exponent < -4 || std::fabs(value) > 0x1.0p54)) {
        std::string out = sign + digits.substr(0, 1);
        if (digits.size() > 1)
            out += "." + digits.substr(1);
        char exp[16];
        std::snprintf(exp, sizeof exp, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
        return out + exp;
    }
    std::string out = sign;
    if (exponent < 0) {
        out += "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    } else {
        const auto intDigits = static_cast<std::size_t>(exponent) + 1;
        if (digits.size() <= intDigits) {
            out += digits + std::string(intDigits - digits.size(), '0');
        } else {
            out += digits.substr(0, intDigits) + "." + digits.substr(intDigits);
        }
    }
    return out;
}

std::string formatDate(Timestamp time) {
    using namespace std::chrono;
    const auto seconds = floor<std::chrono::seconds>(time);
    const auto days = floor<std::chrono::days>(seconds);
    const year_month_day ymd{days};
    const hh_mm_ss hms{seconds - days};
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02uT%02d:%02d:%02dZ", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                  static_cast<int>(hms.hours().count()), static_cast<int>(hms.minutes().count()),
                  static_cast<int>(hms.seconds().count()));
    return buffer;
}

std::optional<Timestamp> parseDate(std::string_view t) {
    int year, month, day, hour, minute, second;
    if (t.size() < 20 || !readDigits(t, 0, 4, year) || t[4] != '-' || !readDigits(t, 5, 2, month) ||
        t[7] != '-' || !readDigits(t, 8, 2, day) || (t[10] != 'T' && t[10] != 't') ||
        !readDigits(t, 11, 2, hour) || t[13] != ':' || !readDigits(t, 14, 2, minute) || t[16] != ':' ||
        !readDigits(t, 17, 2, second))
        return std::nullopt;
    if (month < 1 || month > 12 || day < 1 || static_cast<unsigned>(day) > daysInMonth(year, month) ||
        hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    std::size_t pos = 19;
    long long nanos = 0;
    if (pos < t.size() && t[pos] == '.') {
        ++pos;
        long long scale = 100000000;
        const std::size_t start = pos;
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
        if (!readDigits(t, pos + 1, 2, oh) || pos + 3 >= t.size() || t[pos + 3] != ':' ||
            !readDigits(t, pos + 4, 2, om) || oh > 23 || om > 59)
            return std::nullopt;
        offsetSeconds = (t[pos] == '+' ? 1 : -1) * (oh * 3600LL + om * 60LL);
        pos += 6;
    } else {
        return std::nullopt;
    }
    if (pos != t.size())
        return std::nullopt;
    const long long secs = daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) * 86400 +
                           hour * 3600LL + minute * 60LL + second - offsetSeconds;
    return Timestamp(std::chrono::duration_cast<Timestamp::duration>(std::chrono::seconds(secs) +
                                                                     std::chrono::nanoseconds(nanos)));
}

Encoded encodeSavedPalettes(const std::vector<SavedPalette>& palettes) {
    return encodeWith([&](Writer& w) {
        w.array(0, palettes, [&](const SavedPalette& p, int depth, std::size_t i) {
            const std::string where = "saved palette " + std::to_string(i) + " (" + p.id.toString() + ")";
            w.object(depth, [&] {
                w.key(depth, "colors");
                writeColors(w, p.colors, depth + 1, where);
                w.key(depth, "createdAt");
                w.string(formatDate(p.createdAt));
                w.key(depth, "id");
                w.string(p.id.toString());
                w.key(depth, "name");
                w.string(p.name);
                w.key(depth, "source");
                writeColor(w, p.source, depth + 1, where + " source");
            });
        });
    });
}

Encoded encodeGeneratedPalette(const GeneratedPalette& p) {
    return encodeWith([&](Writer& w) {
        w.object(0, [&] {
            w.key(0, "darkTheme");
            writeTheme(w, p.darkTheme, 1);
            w.key(0, "harmonySections");
            w.array(1, p.harmonySections, [&](const PaletteSection& s, int d, std::size_t) { writeSection(w, s, d); });
            w.key(0, "lightTheme");
            writeTheme(w, p.lightTheme, 1);
            w.key(0, "monochromatic");
            writeSection(w, p.monochromatic, 1);
            w.key(0, "source");
            writeColor(w, p.source, 1, "source");
            w.key(0, "sourceName");
            w.string(p.sourceName);
            w.key(0, "tonal");
            writeSection(w, p.tonal, 1);
        });
    });
}

Decoded decodeSavedPalettes(std::string_view bytes) {
    QJsonParseError parseError;
    const QJsonDocument doc =
        QJsonDocument::fromJson(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())), &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return {std::nullopt, "not valid JSON: " + parseError.errorString().toStdString() + " at byte " +
                                  std::to_string(parseError.offset)};
    if (!doc.isArray())
        return {std::nullopt, "expected an array of saved palettes, found an object"};
    const QJsonArray array = doc.array();
    std::vector<SavedPalette> palettes;
    palettes.reserve(static_cast<std::size_t>(array.size()));
    try {
        for (qsizetype i = 0; i < array.size(); ++i)
            palettes.push_back(readSavedPalette(array.at(i), "palette [" + std::to_string(i) + "]"));
    } catch (const DecodeFailure& failure) {
        return {std::nullopt, failure.message};
    }
    return {std::move(palettes), {}};
}

} // namespace huewick::JsonCodec
