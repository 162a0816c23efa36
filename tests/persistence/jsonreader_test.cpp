/*
 * Feeds short JSON texts to the reader and checks either clean acceptance or the exact error text
 * with its byte offset. Most cases go through parse(), which turns the reader's exception into a
 * plain result that the tables can compare. One test drives the reader step by step instead, since
 * skipping a value never shows what it decoded to. Byte offsets count from 0 and are part of the
 * expected messages, so a change to where the reader stops shows up here.
 */
#include "persistence/jsonreader.h"

#include <gtest/gtest.h>

#include <cmath>

using huewick::JsonReader;

namespace {

// Holds either ok with an empty error or not ok with the reader's message.
struct Parsed {
    bool ok;
    std::string error;
};

// Walks a whole document, as the saved-palette reader does.
Parsed parse(std::string_view text) {
    try {
        JsonReader r(text);
        // skipValue() takes exactly one value, so finish() has to follow it: for "[1] x" the array
        // passes and finish() reports the stray text at byte 4.
        r.skipValue();
        r.finish();
        return {true, {}};
    } catch (const JsonReader::Error& e) {
        return {false, e.message};
    }
}

TEST(JsonReader, AcceptsWhatRfc8259Allows) {
    for (const char* text : {"[]", " [ ] ", "{}", "[null,true,false]", "[0,-0,1.5,-2.5e-3,1E2,1e+2]",
                             "{\"a\":{\"b\":[{}]}}", "\"\\u00e9\\uD83C\\uDFA8\\/\\b\\f\\n\\r\\t\\\\\\\"\"",
                             "\xEF\xBB\xBF[1]", "\t\r\n[1]\n", "\"\xC3\xA9\xE2\x80\x94\xF0\x9F\x8E\xA8\""}) {
        const Parsed r = parse(text);
        EXPECT_TRUE(r.ok) << text << ": " << r.error;
    }
}

TEST(JsonReader, RefusesWhatItDoesNotAllow) {
    // The offset is where the reader gave up, not always where the bad token starts. In "[01]" the
    // 0 at byte 1 is a complete number, so the 1 at byte 2 is the surprise; an out-of-range number
    // is reported at its first digit, and a lone surrogate just after its four hex digits.
    struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"", "unexpected end of the document at byte 0"},
        {"[1,]", "invalid value at byte 3"},
        {"[1 2]", "expected ',' or ']' in an array at byte 3"},
        {"{\"a\" 1}", "expected ':' after a key at byte 5"},
        {"{a:1}", "expected a key in quotes at byte 1"},
        {"[01]", "expected ',' or ']' in an array at byte 2"},
        {"[1.]", "invalid number at byte 3"},
        {"[.5]", "invalid value at byte 1"},
        {"[+1]", "invalid value at byte 1"},
        {"[1e400]", "number out of range at byte 1"},
        {"[NaN]", "invalid value at byte 1"},
        {"[1] x", "unexpected text after the end of the document at byte 4"},
        {"[\"a\nb\"]", "control character in a string at byte 3"},
        {"[\"\\x\"]", "invalid escape in a string at byte 3"},
        {"[\"\\uD83C\"]", "lone high surrogate in a \\u escape at byte 8"},
        {"[\"\\uDFA8\"]", "lone low surrogate in a \\u escape at byte 8"},
        {"[\"\\u12G4\"]", "invalid \\u escape at byte 7"},
        {"[\"\xC3\"]", "invalid UTF-8 in a string at byte 2"},
        {"[\"\xC0\xAF\"]", "invalid UTF-8 in a string at byte 2"},
        {"[\"\xED\xA0\x80\"]", "invalid UTF-8 in a string at byte 2"},
        {"[\"abc", "unterminated string at byte 5"},
        {"[tru]", "invalid value at byte 1"},
    };
    for (auto& c : cases) {
        const Parsed r = parse(c.text);
        EXPECT_FALSE(r.ok) << c.text;
        EXPECT_EQ(r.error, c.error) << c.text;
    }
}

TEST(JsonReader, DecodesEscapesAndNumbersExactly) {
    JsonReader r(R"(["\u00e9\ud83c\udfa8\/", 0.43137254901960786, 1e-06, -0, {"k": [true, null]}])");
    r.beginArray();
    ASSERT_TRUE(r.nextElement());
    // The surrogate pair must join into one character: 0x10000 + 0x3C * 0x400 + 0x3A8 = 0x1F3A8.
    EXPECT_EQ(r.readString(), "\u00E9\U0001F3A8/");
    ASSERT_TRUE(r.nextElement());
    EXPECT_EQ(r.readNumber(), 110 / 255.0);
    ASSERT_TRUE(r.nextElement());
    EXPECT_EQ(r.readNumber(), 0.000001);
    ASSERT_TRUE(r.nextElement());
    // -0 == 0 holds for doubles, so only the sign bit shows that the minus survived.
    EXPECT_TRUE(std::signbit(r.readNumber()));
    ASSERT_TRUE(r.nextElement());
    // peek() consumes nothing, so the whole object is still there for skipValue().
    EXPECT_EQ(r.peek(), JsonReader::Kind::object);
    r.skipValue();
    EXPECT_FALSE(r.nextElement());
    r.finish();
}

TEST(JsonReader, DeepNestingIsRefusedWithoutOverflowingTheStack) {
    // The brackets at bytes 0 to 511 are accepted and the next one is refused, so the depth limit
    // stops the descent long before the input ends.
    EXPECT_EQ(parse(std::string(100000, '[')).error, "too deeply nested at byte 512");
}

} // namespace
