#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace huewick {

// A pull parser for one JSON text (RFC 8259): the caller walks the document value by value and
// builds its records directly, with no tree in between. Strings must be valid UTF-8 (\u escapes
// are decoded; a lone surrogate is an error); numbers must fit a double. A UTF-8 byte order mark
// at the start is skipped. Every syntax error throws JsonReader::Error with the byte offset.
class JsonReader {
  public:
    enum class Kind { null, boolean, number, string, array, object };

    struct Error {
        std::string message; // "invalid value at byte 3"
    };

    explicit JsonReader(std::string_view text);

    // The kind of the next value; throws on anything that cannot start a value.
    Kind peek();

    // Arrays: beginArray(), then nextElement() before each element until it returns false.
    void beginArray();
    bool nextElement();

    // Objects: beginObject(), then nextKey(key) before each member's value until it returns false.
    void beginObject();
    bool nextKey(std::string& key);

    std::string readString();
    double readNumber();
    bool readBoolean();
    void readNull();

    // Reads past the next value, whatever it is.
    void skipValue();

    // Checks that nothing but white space follows the document.
    void finish();

  private:
    [[noreturn]] void fail(const std::string& what) const;
    void skipSpace();
    bool atEnd() const { return m_pos >= m_text.size(); }
    char current() const { return atEnd() ? '\0' : m_text[m_pos]; }
    void expectWord(std::string_view word);
    unsigned hex4();
    void copyUtf8(std::string& out);

    std::string_view m_text;
    std::size_t m_pos = 0;
    std::vector<bool> m_first; // per open array or object: no element or member read yet
};

} // namespace huewick
