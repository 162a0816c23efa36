/*
 * Reads JSON text strictly, one value at a time, on the caller's demand. A caller may peek at the
 * kind and then calls the matching read function; for a container it calls beginArray or
 * beginObject, then nextElement or nextKey until that returns false, and must read or skip exactly
 * one value after each true. All of them move the one cursor m_pos, and m_first has an entry for
 * each open container that tells whether its first item is still to come. A fault throws an Error
 * with the byte position.
 */
#include "persistence/jsonreader.h"

#include "color/hexdigit.h"
#include "color/utf8.h"

#include <charconv>
#include <cmath>

namespace huewick {
namespace {

// Deeper documents are refused rather than risking the stack.
constexpr std::size_t kMaxDepth = 512;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

// Positions in errors count from the start of the text, so a skipped mark's three bytes are
// included.
JsonReader::JsonReader(std::string_view text) : m_text(text) {
    // A byte order mark, as some editors write, is skipped.
    if (m_text.substr(0, 3) == "\xEF\xBB\xBF")
        m_pos = 3;
}

// Reports wherever m_pos stands at the time, so some callers move it back to the culprit first.
void JsonReader::fail(const std::string& what) const {
    throw Error{what + " at byte " + std::to_string(m_pos)};
}

void JsonReader::skipSpace() {
    const char* p = m_text.data() + m_pos;
    const char* end = m_text.data() + m_text.size();
    while (p != end && (*p == ' ' || *p == '\n' || *p == '\t' || *p == '\r'))
        ++p;
    m_pos = static_cast<std::size_t>(p - m_text.data());
}

// Moves only past white space, so repeated calls give the same answer. It judges by the first
// character alone: "txt" counts as a boolean until readBoolean refuses it.
JsonReader::Kind JsonReader::peek() {
    skipSpace();
    switch (current()) {
    case '{':
        return Kind::object;
    case '[':
        return Kind::array;
    case '"':
        return Kind::string;
    case 't':
    case 'f':
        return Kind::boolean;
    case 'n':
        return Kind::null;
    default:
        if (current() == '-' || isDigit(current()))
            return Kind::number;
        // Tells a text that merely stops from one with a wrong character in it.
        if (atEnd())
            fail("unexpected end of the document");
        fail("invalid value");
    }
}

void JsonReader::beginArray() {
    if (peek() != Kind::array)
        fail("expected an array");
    // Arrays and objects share the stack, so the limit applies to both together: the 513th open
    // container is refused.
    if (m_first.size() >= kMaxDepth)
        fail("too deeply nested");
    ++m_pos;
    m_first.push_back(true);
}

bool JsonReader::nextElement() {
    skipSpace();
    if (m_first.back()) {
        m_first.back() = false;
        if (current() == ']') {
            ++m_pos;
            m_first.pop_back();
            return false;
        }
        return true;
    }
    // What follows the comma is not looked at. In "[1,]" this returns true, and reading the next
    // value then fails on the bracket.
    if (current() == ',') {
        ++m_pos;
        return true;
    }
    if (current() == ']') {
        ++m_pos;
        m_first.pop_back();
        return false;
    }
    fail("expected ',' or ']' in an array");
}

void JsonReader::beginObject() {
    if (peek() != Kind::object)
        fail("expected an object");
    if (m_first.size() >= kMaxDepth)
        fail("too deeply nested");
    ++m_pos;
    m_first.push_back(true);
}

bool JsonReader::nextKey(std::string& key) {
    skipSpace();
    if (m_first.back()) {
        m_first.back() = false;
        if (current() == '}') {
            ++m_pos;
            m_first.pop_back();
            return false;
        }
    } else if (current() == ',') {
        ++m_pos;
        skipSpace();
    } else if (current() == '}') {
        ++m_pos;
        m_first.pop_back();
        return false;
    } else {
        fail("expected ',' or '}' in an object");
    }
    // Also refuses a comma before the closing brace, as in {"a":1,}.
    if (current() != '"')
        fail("expected a key in quotes");
    key = readString();
    skipSpace();
    if (current() != ':')
        fail("expected ':' after a key");
    ++m_pos;
    return true;
}

// Only the word is compared, not what follows: "nullx" passes here, and the call after it stumbles
// on the "x".
void JsonReader::expectWord(std::string_view word) {
    if (m_text.substr(m_pos, word.size()) != word)
        fail("invalid value");
    m_pos += word.size();
}

bool JsonReader::readBoolean() {
    if (peek() != Kind::boolean)
        fail("expected true or false");
    if (current() == 't') {
        expectWord("true");
        return true;
    }
    expectWord("false");
    return false;
}

void JsonReader::readNull() {
    if (peek() != Kind::null)
        fail("expected null");
    expectWord("null");
}

// Walks through JSON's number grammar by hand before converting, because from_chars alone would
// also take forms JSON forbids, such as "inf" or "1.".
double JsonReader::readNumber() {
    if (peek() != Kind::number)
        fail("expected a number");
    const std::size_t start = m_pos;
    if (current() == '-')
        ++m_pos;
    // A leading zero ends the whole part, so "01" reads as 0 and the "1" is left over to fail as
    // misplaced text.
    if (current() == '0') {
        ++m_pos;
    } else if (current() >= '1' && current() <= '9') {
        while (isDigit(current()))
            ++m_pos;
    } else {
        fail("invalid number");
    }
    if (current() == '.') {
        ++m_pos;
        if (!isDigit(current()))
            fail("invalid number");
        while (isDigit(current()))
            ++m_pos;
    }
    if (current() == 'e' || current() == 'E') {
        ++m_pos;
        if (current() == '+' || current() == '-')
            ++m_pos;
        if (!isDigit(current()))
            fail("invalid number");
        while (isDigit(current()))
            ++m_pos;
    }
    double value = 0;
    const char* first = m_text.data() + start;
    const char* last = m_text.data() + m_pos;
    const auto result = std::from_chars(first, last, value);
    if (result.ec != std::errc() || result.ptr != last || !std::isfinite(value)) {
        // Back to the first character, so that the error for a number such as 1e400 points at its
        // start.
        m_pos = start;
        fail("number out of range");
    }
    return value;
}

unsigned JsonReader::hex4() {
    if (m_pos + 4 > m_text.size())
        fail("invalid \\u escape");
    unsigned v = 0;
    for (int i = 0; i < 4; ++i) {
        const int digit = hexDigitValue(static_cast<unsigned char>(m_text[m_pos++]));
        if (digit < 0)
            fail("invalid \\u escape");
        v = (v << 4) | static_cast<unsigned>(digit);
    }
    return v;
}

// Expects m_pos at a byte from 0x80 up. The code point is worked out only to check it; the bytes
// themselves are copied unchanged.
void JsonReader::copyUtf8(std::string& out) {
    const auto b0 = static_cast<unsigned char>(m_text[m_pos]);
    std::size_t extra;
    char32_t cp, min;
    // Excludes continuation bytes, 0xC0 and 0xC1, which could only begin overlong forms, and lead
    // bytes for values above 0x10FFFF.
    if (b0 < 0xC2 || b0 > 0xF4)
        fail("invalid UTF-8 in a string");
    if (b0 < 0xE0)
        extra = 1, cp = b0 & 0x1F, min = 0x80;
    else if (b0 < 0xF0)
        extra = 2, cp = b0 & 0x0F, min = 0x800;
    else
        extra = 3, cp = b0 & 0x07, min = 0x10000;
    if (m_pos + extra >= m_text.size())
        fail("invalid UTF-8 in a string");
    for (std::size_t k = 1; k <= extra; ++k) {
        const auto b = static_cast<unsigned char>(m_text[m_pos + k]);
        if ((b & 0xC0) != 0x80)
            fail("invalid UTF-8 in a string");
        // Each continuation byte adds six bits: E2 82 AC gives 0x2, 0x82 and then 0x20AC.
        cp = (cp << 6) | (b & 0x3F);
    }
    // `min` catches values written in more bytes than they need: E0 80 AF decodes to 0x2F, below
    // 0x800.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        fail("invalid UTF-8 in a string");
    out.append(m_text.substr(m_pos, extra + 1));
    m_pos += extra + 1;
}

std::string JsonReader::readString() {
    if (peek() != Kind::string)
        fail("expected a string");
    ++m_pos; // opening quote
    std::string out;
    // Each round copies one plain run and then deals with the single byte that ended it: the
    // closing quote, a fault, a UTF-8 sequence or an escape.
    for (;;) {
        // A run of plain ASCII is copied at once.
        const std::size_t runStart = m_pos;
        while (!atEnd()) {
            const auto c = static_cast<unsigned char>(m_text[m_pos]);
            if (c == '"' || c == '\\' || c < 0x20 || c >= 0x80)
                break;
            ++m_pos;
        }
        out.append(m_text.substr(runStart, m_pos - runStart));
        if (atEnd())
            fail("unterminated string");
        const auto c = static_cast<unsigned char>(m_text[m_pos]);
        if (c == '"') {
            ++m_pos;
            return out;
        }
        if (c < 0x20)
            fail("control character in a string");
        if (c >= 0x80) {
            copyUtf8(out);
            continue;
        }
        ++m_pos; // the backslash
        if (atEnd())
            fail("unterminated string");
        const char e = m_text[m_pos++];
        switch (e) {
        case '"':
            out += '"';
            break;
        case '\\':
            out += '\\';
            break;
        case '/':
            out += '/';
            break;
        case 'b':
            out += '\b';
            break;
        case 'f':
            out += '\f';
            break;
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        case 't':
            out += '\t';
            break;
        case 'u': {
            char32_t cp = hex4();
            if (cp >= 0xDC00 && cp <= 0xDFFF)
                fail("lone low surrogate in a \\u escape");
            if (cp >= 0xD800 && cp <= 0xDBFF) {
                if (m_text.substr(m_pos, 2) != "\\u")
                    fail("lone high surrogate in a \\u escape");
                m_pos += 2;
                const char32_t low = hex4();
                if (low < 0xDC00 || low > 0xDFFF)
                    fail("lone high surrogate in a \\u escape");
                cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
            }
            appendUtf8(out, cp);
            break;
        }
        default:
            // Back onto the character after the backslash, so that the error points at it.
            --m_pos;
            fail("invalid escape in a string");
        }
    }
}

// Reads the value in full and drops it, so a fault inside an ignored value is still found. The
// recursion is bounded by the depth limit in beginArray and beginObject.
void JsonReader::skipValue() {
    switch (peek()) {
    case Kind::object: {
        beginObject();
        std::string key;
        while (nextKey(key))
            skipValue();
        return;
    }
    case Kind::array:
        beginArray();
        while (nextElement())
            skipValue();
        return;
    case Kind::string:
        readString();
        return;
    case Kind::number:
        readNumber();
        return;
    case Kind::boolean:
        readBoolean();
        return;
    case Kind::null:
        readNull();
        return;
    }
}

// To be called after the outermost value, as the read functions do not look at what follows them.
void JsonReader::finish() {
    skipSpace();
    if (!atEnd())
        fail("unexpected text after the end of the document");
}

} // namespace huewick
