/*
 * Checks the JSON form of saved palettes in both directions, and the export of a generated
 * palette. Decoding and encoding give either a value or an error that names the place, such as
 * saved palette [1].id, so refusals are mostly checked by their message. Whole fixture files are
 * compared byte for byte, which fixes key order, spacing, escapes and number forms at once.
 * Numbers and dates are also tested on their own, and dates then go through a whole file, since
 * reader and writer have to accept the same range.
 */
#include "palette/palettegenerator.h"
#include "persistence/jsoncodec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

using namespace huewick;
namespace Json = huewick::JsonCodec;

namespace {

// Opened as binary so that no line ending is translated before the bytes are compared. A file that
// does not open gives an empty string, which the decoder refuses, so the test stops at its first
// assertion.
std::string readFixture(const std::string& name) {
    std::ifstream in(std::string(HUEWICK_TEST_DATA) + "/persistence/" + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A palette whose parts are fixed except for id and colours. `uuid` has to be well formed, since
// the parsed result is dereferenced at once.
SavedPalette palette(const char* uuid, const std::vector<NamedColor>& colors = {}) {
    return SavedPalette{*Uuid::fromString(uuid), "Violet", *Json::parseDate("2025-01-15T09:30:00Z"),
                        *RGBAColor::fromHex("#6E56CF"), colors};
}

TEST(JsonCodec, ExampleFileReadsAndWritesBackByteForByte) {
    const std::string bytes = readFixture("one-palette.json");
    const auto decoded = Json::decodeSavedPalettes(bytes);
    ASSERT_TRUE(decoded.value) << decoded.error;
    ASSERT_EQ(decoded.value->size(), 1u);
    const SavedPalette& p = decoded.value->front();
    EXPECT_EQ(p.id.toString(), "3F2B6C1E-8A4D-4C2B-9E7A-5D1F0B3C2A19");
    EXPECT_EQ(p.name, "Violet");
    EXPECT_EQ(p.source, *RGBAColor::fromHex("#6E56CF"));
    ASSERT_EQ(p.colors.size(), 1u);
    EXPECT_EQ(p.colors[0].name, "Source \u2014 Violet");
    // No detail reads as an empty optional, and the writer has to leave the key out again for the
    // bytes to match.
    EXPECT_FALSE(p.colors[0].detail);
    EXPECT_EQ(Json::encodeSavedPalettes(*decoded.value).value, bytes);
}

// Palettes that share ids, names, details and alphas, beside colours that differ from one another
// only in the sign of a zero, an empty or absent detail, or where one text ends and the next
// begins, as an earlier version wrote them: the list reads and writes back byte for byte, and
// each palette written alone reads back as it was.
TEST(JsonCodec, SharedLabelsFileReadsAndWritesBackByteForByte) {
    const std::string bytes = readFixture("shared-labels.json");
    const auto decoded = Json::decodeSavedPalettes(bytes);
    ASSERT_TRUE(decoded.value) << decoded.error;
    ASSERT_EQ(decoded.value->size(), 4u);
    EXPECT_EQ(Json::encodeSavedPalettes(*decoded.value).value, bytes);

    const SavedColors& odd = (*decoded.value)[2].colors;
    ASSERT_EQ(odd.size(), 11u);
    EXPECT_EQ(odd[0].color.alpha, 1.0);
    EXPECT_EQ(odd[1].color.alpha, 0.5);
    // signbit is needed because -0.0 == 0.0 is true: a plain comparison would let a lost sign
    // pass.
    EXPECT_TRUE(std::signbit(odd[2].color.alpha));
    EXPECT_FALSE(std::signbit(odd[3].color.alpha));
    // Run together, both pairs would read "abc". The bar shows that each text still ends in its
    // own place: "ab" and "c" here, "a" and "bc" in the next colour.
    EXPECT_EQ(std::string(odd[4].id) + "|" + std::string(odd[4].name), "ab|c");
    EXPECT_EQ(std::string(odd[5].id) + "|" + std::string(odd[5].name), "a|bc");
    // Three states that have to stay apart: a detail with text, an empty one, and none at all.
    EXPECT_EQ(odd[7].detail, "x");
    EXPECT_EQ(odd[8].detail, "");
    EXPECT_FALSE(odd[9].detail);
    // This is 2 to the power 55, far outside 0 to 1, and it is kept as stored.
    EXPECT_EQ(odd[10].color.green, 3.602879701896397e+16);

    // Alone, a palette has no neighbours to share labels with. The second encoding is compared as
    // text too, which catches what == on doubles lets pass, such as the sign of a zero.
    for (const SavedPalette& p : *decoded.value) {
        const auto alone = Json::encodeSavedPalettes({p});
        ASSERT_TRUE(alone.value) << alone.error;
        const auto back = Json::decodeSavedPalettes(*alone.value);
        ASSERT_TRUE(back.value) << back.error;
        EXPECT_EQ(back.value->front(), p) << p.name;
        EXPECT_EQ(Json::encodeSavedPalettes(*back.value).value, alone.value) << p.name;
    }
}

TEST(JsonCodec, NumbersInTheShortestForm) {
    // Each text has just the digits needed to read back as the same double: 0.1 needs one, 110/255
    // needs seventeen. Among small values 0.0001 is still written plainly and 0.00001 becomes
    // 1e-05, with two digits of exponent. Among large ones 1e16 is written out, while 2 to the
    // power 55, about 3.6e16, takes an exponent.
    struct {
        double value;
        const char* text;
    } cases[] = {{1, "1"},
                 {0, "0"},
                 {-0.0, "-0"},
                 {0.5, "0.5"},
                 {-0.25, "-0.25"},
                 {110 / 255.0, "0.43137254901960786"},
                 {86 / 255.0, "0.33725490196078434"},
                 {0.1, "0.1"},
                 {0.0001, "0.0001"},
                 {0.00012, "0.00012"},
                 {0.00001, "1e-05"},
                 {0.000001, "1e-06"},
                 {1.5e-7, "1.5e-07"},
                 {5e-324, "5e-324"},
                 {123456, "123456"},
                 {1e16, "10000000000000000"},
                 {0x1.0p55, "3.602879701896397e+16"},
                 {1e300, "1e+300"}};
    for (auto& c : cases) {
        EXPECT_EQ(Json::formatNumber(c.value), c.text);
        // The way back has to give the identical double, down to 5e-324, the smallest positive
        // one.
        EXPECT_EQ(std::strtod(c.text, nullptr), c.value) << c.text;
    }
}

TEST(JsonCodec, EmptyListAndDetails) {
    // An empty list is written with an empty line between its brackets, while the reader also
    // takes the compact form.
    EXPECT_EQ(Json::encodeSavedPalettes({}).value, std::string("[\n\n]"));
    const auto empty = Json::decodeSavedPalettes("[]");
    ASSERT_TRUE(empty.value);
    EXPECT_TRUE(empty.value->empty());

    const RGBAColor white(1, 1, 1);
    const auto bytes =
        *Json::encodeSavedPalettes({palette("3F2B6C1E-8A4D-4C2B-9E7A-5D1F0B3C2A19",
                                            {{"a", "A", white, std::nullopt}, {"b", "B", white, ""}})})
             .value;
    // Colour a has no detail and b has an empty one. Both searches have to stop at the same place,
    // so the first detail key in the text is already b's, and the comma shows that another key
    // follows it.
    EXPECT_EQ(bytes.find("\"detail\" : \"\","), bytes.find("\"detail\""));
    // Two searches that both find nothing are equal as well, so this makes sure that the key is
    // there.
    EXPECT_NE(bytes.find("\"detail\" : \"\""), std::string::npos);
    // Only one detail key: the absent one is left out, never written as null.
    EXPECT_EQ(bytes.find("\"detail\"", bytes.find("\"detail\"") + 1), std::string::npos);
    EXPECT_EQ(bytes.find("null"), std::string::npos);
}

TEST(JsonCodec, StringsAreEscapedAsTheSavedFileHasThem) {
    SavedPalette p = palette("3F2B6C1E-8A4D-4C2B-9E7A-5D1F0B3C2A19");
    // Slash, quote and backslash get a backslash before them, tab and line feed their short
    // escapes, and the control byte its four-digit form; the accented letter and the dash stay as
    // UTF-8. A hex escape in C++ runs on over any hex digit, so the space after \x01 also ends it.
    p.name = "a/b \"q\" \\ \t\n\x01 \u00E9\u2014";
    const auto bytes = *Json::encodeSavedPalettes({p}).value;
    EXPECT_NE(bytes.find("\"name\" : \"a\\/b \\\"q\\\" \\\\ \\t\\n\\u0001 \u00E9\u2014\""), std::string::npos)
        << bytes;
    const auto back = Json::decodeSavedPalettes(bytes);
    ASSERT_TRUE(back.value) << back.error;
    EXPECT_EQ(back.value->front(), p);
}

TEST(JsonCodec, FractionsOfASecondAreDropped) {
    SavedPalette p = palette("3F2B6C1E-8A4D-4C2B-9E7A-5D1F0B3C2A19");
    // 999 ms is nearly a full second, so a writer that rounded instead of cutting would give
    // 09:30:01.
    p.createdAt += std::chrono::milliseconds(999);
    const auto bytes = *Json::encodeSavedPalettes({p}).value;
    EXPECT_NE(bytes.find("\"createdAt\" : \"2025-01-15T09:30:00Z\""), std::string::npos);
    const auto back = Json::decodeSavedPalettes(bytes);
    ASSERT_TRUE(back.value);
    // The way through the file loses something here, so the palettes differ, and the date comes
    // back earlier by exactly the 999 ms.
    EXPECT_NE(back.value->front(), p);
    EXPECT_EQ(back.value->front().id, p.id);
    EXPECT_EQ(back.value->front().createdAt, p.createdAt - std::chrono::milliseconds(999));
}

// Every date the reader accepts is written back in UTC in a form it reads again, up to both ends
// of the four-digit years, offsets included.
TEST(JsonCodec, DatesFarFromNowReadAndWriteBack) {
    // The offset is taken off to reach UTC: 23:59:59+23:59 on the last day of 9999 is 00:00:59 of
    // that day. The dates in 1677 and 2262 lie just outside what a signed 64-bit count of
    // nanoseconds from 1970 can hold, so a timestamp that fine would overflow. Rounding .999999 up
    // would lead into the year 10000.
    struct {
        const char* read;
        const char* written;
    } cases[] = {
        {"0000-01-01T00:00:00Z", "0000-01-01T00:00:00Z"},
        {"0000-01-01T00:00:00-23:59", "0000-01-01T23:59:00Z"},
        {"0000-01-01T23:59:00+23:59", "0000-01-01T00:00:00Z"},
        {"0001-01-01T00:00:00Z", "0001-01-01T00:00:00Z"},
        {"1677-09-21T00:12:43Z", "1677-09-21T00:12:43Z"},
        {"2262-04-11T23:47:17Z", "2262-04-11T23:47:17Z"},
        {"2300-01-01T00:00:00Z", "2300-01-01T00:00:00Z"},
        {"9999-12-31T23:59:59Z", "9999-12-31T23:59:59Z"},
        {"9999-12-31T23:59:59.999999Z", "9999-12-31T23:59:59Z"},
        {"9999-12-31T23:59:59+23:59", "9999-12-31T00:00:59Z"},
        {"10000-01-01T00:00:00+00:01", nullptr}, // five digits of year are not the form at all
    };
    for (const auto& c : cases) {
        const auto parsed = Json::parseDate(c.read);
        // A null `written` marks a text that has to be refused; the loop goes on there because
        // there is no date to dereference.
        if (!c.written) {
            EXPECT_FALSE(parsed) << c.read;
            continue;
        }
        ASSERT_TRUE(parsed) << c.read;
        EXPECT_EQ(Json::formatDate(*parsed), c.written) << c.read;
        // Through the whole file and back.
        SavedPalette p = palette("3F2B6C1E-8A4D-4C2B-9E7A-5D1F0B3C2A19");
        p.createdAt = *parsed;
        const auto encoded = Json::encodeSavedPalettes({p});
        ASSERT_TRUE(encoded.value) << c.read << ": " << encoded.error;
        const auto decoded = Json::decodeSavedPalettes(*encoded.value);
        ASSERT_TRUE(decoded.value) << c.read << ": " << decoded.error;
        // Compared as text and not as timestamps, since a fraction such as .999999 is gone after
        // writing.
        EXPECT_EQ(Json::formatDate(decoded.value->front().createdAt), c.written);
    }
}

// An offset that carries the moment out of the years 0000 to 9999 cannot be written back, so the
// reader refuses it, and says where; the writer refuses such a moment too.
TEST(JsonCodec, DatesThatUtcCarriesOutOfTheFourDigitYearsAreRefused) {
    // An offset of -00:01 puts 23:59:59 one minute later in UTC, at 00:00:59 on the first day of
    // the year 10000. In the same way +00:01 puts the start of the year 0 a minute before it.
    for (const char* date : {"9999-12-31T23:59:59-23:59", "9999-12-31T23:59:59-00:01",
                             "0000-01-01T00:00:00+00:01", "0000-01-01T00:00:00.5+23:59"}) {
        EXPECT_FALSE(Json::parseDate(date)) << date;
        // Everything but the date is valid here, so the error can only come from createdAt and its
        // whole text can be compared.
        const std::string file =
            std::string(R"([{"id":"3F2B6C1E-8A4D-4C2B-9E7A-5D1F0B3C2A19","name":"A","createdAt":")") + date +
            R"(","source":{"red":0,"green":0,"blue":0,"alpha":1},"colors":[]}])";
        const auto decoded = Json::decodeSavedPalettes(file);
        EXPECT_FALSE(decoded.value) << date;
        EXPECT_EQ(decoded.error, std::string("saved palette [0].createdAt: \"") + date +
                                     "\" falls outside the years 0000 to 9999 in UTC");
    }
    using namespace std::chrono;
    // The first moment after the range and the last microsecond before it, so that a check off by
    // one at either end shows. parseDate() refuses such dates, but code can still build them,
    // which is why the writer needs its own check.
    for (const Timestamp time : {Timestamp(sys_days{year{10000} / January / 1}),
                                 Timestamp(sys_days{year{0} / January / 1}) - microseconds(1)}) {
        SavedPalette p = palette("3F2B6C1E-8A4D-4C2B-9E7A-5D1F0B3C2A19");
        p.createdAt = time;
        const auto encoded = Json::encodeSavedPalettes({p});
        EXPECT_FALSE(encoded.value);
        EXPECT_EQ(encoded.error,
                  "Cannot write saved palette [0].createdAt: the date falls outside the years 0000 to 9999");
    }
}

TEST(JsonCodec, DatesInOtherFormsThatTheReaderAccepts) {
    const auto base = *Json::parseDate("2025-01-15T09:30:00Z");
    // 10:30 at one hour ahead of UTC is 09:30 in UTC, the same moment as `base`.
    EXPECT_EQ(Json::parseDate("2025-01-15T10:30:00+01:00"), base);
    // Reading keeps the fraction of a second; it is lost only when the date is written.
    EXPECT_EQ(Json::parseDate("2025-01-15T09:30:00.250Z"), base + std::chrono::milliseconds(250));
    EXPECT_EQ(Json::formatDate(*Json::parseDate("2024-02-29T23:59:59Z")), "2024-02-29T23:59:59Z");
    // Refused in turn: a space in place of the T, no Z or offset, a day February does not have,
    // month 13, hour 24, text after the end, and no date at all. A day that does not exist is not
    // carried over into the next month.
    for (const char* bad :
         {"2025-01-15 09:30:00Z", "2025-01-15T09:30:00", "2025-02-30T09:30:00Z", "2025-13-01T09:30:00Z",
          "2025-01-15T24:00:00Z", "2025-01-15T09:30:00Zx", "yesterday"})
        EXPECT_FALSE(Json::parseDate(bad)) << bad;
}

TEST(JsonCodec, NonFiniteChannelFailsEncodingAndSaysWhere) {
    SavedPalette p = palette("3F2B6C1E-8A4D-4C2B-9E7A-5D1F0B3C2A19");
    // JSON has no number for NaN, so the encoder has to fail and not write a text that no reader
    // could take back. The message gives the path down to the channel as well as the value.
    p.source = RGBAColor::fromStoredChannels(NAN, 0, 0, 1);
    const auto encoded = Json::encodeSavedPalettes({p});
    EXPECT_FALSE(encoded.value);
    EXPECT_NE(encoded.error.find("saved palette [0].source.red"), std::string::npos) << encoded.error;
    EXPECT_NE(encoded.error.find("NaN"), std::string::npos) << encoded.error;
}

TEST(JsonCodec, ReaderAcceptsAnyKeyOrderUnknownKeysNullDetailAndLowerCaseIds) {
    // The unknown key holds an array, so passing over a key means passing over a nested value
    // whole.
    const char* text = R"([{"name":"X","extra":[1,2],"source":{"red":2,"green":-1,"blue":0.5,"alpha":1},
        "id":"3f2b6c1e-8a4d-4c2b-9e7a-5d1f0b3c2a19","createdAt":"2025-01-15T09:30:00Z",
        "colors":[{"name":"n","id":"i","detail":null,"color":{"alpha":1,"red":0,"green":0,"blue":0}}]}])";
    const auto decoded = Json::decodeSavedPalettes(text);
    ASSERT_TRUE(decoded.value) << decoded.error;
    const SavedPalette& p = decoded.value->front();
    EXPECT_EQ(p.source.red, 2.0); // stored values are taken as they are, not clamped
    EXPECT_EQ(p.source.green, -1.0);
    // A null detail reads the same as a missing one, so such a palette is written back without the
    // key.
    EXPECT_FALSE(p.colors[0].detail);
}

TEST(JsonCodec, OneBadElementMakesTheWholeFileUnreadable) {
    // The valid palette stands first in the arrays built below, so the index [1] in a message
    // shows that positions are counted, and a failed decode shows that the good one is not
    // returned by itself.
    const std::string good =
        R"({"id":"3F2B6C1E-8A4D-4C2B-9E7A-5D1F0B3C2A19","name":"A","createdAt":"2025-01-15T09:30:00Z",
        "source":{"red":0,"green":0,"blue":0,"alpha":1},"colors":[]})";
    auto withSecond = [&](const std::string& second) { return "[" + good + "," + second + "]"; };
    // The path goes down as far as the element that does not fit, even to colors[0].detail. 1e400
    // is written as JSON allows but is too large for a double, so it is reported by byte position
    // as invalid JSON and not by a path in the palette.
    struct {
        std::string bytes;
        const char* where; // expected in the message
    } cases[] = {
        {withSecond(
             R"({"id":"3F2B6C1E-8A4D-4C2B-9E7A-5D1F0B3C2A19","name":"B","source":{"red":0,"green":0,"blue":0,"alpha":1},"colors":[]})"),
         "saved palette [1]: the key \"createdAt\" is missing"},
        {withSecond(
             R"({"id":"not-a-uuid","name":"B","createdAt":"2025-01-15T09:30:00Z","source":{"red":0,"green":0,"blue":0,"alpha":1},"colors":[]})"),
         "saved palette [1].id"},
        {withSecond(
             R"({"id":"3F2B6C1E-8A4D-4C2B-9E7A-5D1F0B3C2A19","name":"B","createdAt":"2025-01-15","source":{"red":0,"green":0,"blue":0,"alpha":1},"colors":[]})"),
         "saved palette [1].createdAt"},
        {withSecond(
             R"({"id":"3F2B6C1E-8A4D-4C2B-9E7A-5D1F0B3C2A19","name":7,"createdAt":"2025-01-15T09:30:00Z","source":{"red":0,"green":0,"blue":0,"alpha":1},"colors":[]})"),
         "saved palette [1].name: expected a string, found a number"},
        {withSecond(
             R"({"id":"3F2B6C1E-8A4D-4C2B-9E7A-5D1F0B3C2A19","name":"B","createdAt":"2025-01-15T09:30:00Z","source":{"red":"0","green":0,"blue":0,"alpha":1},"colors":[]})"),
         "saved palette [1].source.red: expected a number, found a string"},
        {withSecond(
             R"({"id":"3F2B6C1E-8A4D-4C2B-9E7A-5D1F0B3C2A19","name":"B","createdAt":"2025-01-15T09:30:00Z","source":{"red":0,"green":0,"blue":0,"alpha":1},"colors":[{"id":"x","name":"y","detail":3,"color":{"red":0,"green":0,"blue":0,"alpha":1}}]})"),
         "saved palette [1].colors[0].detail"},
        {withSecond(
             R"({"id":"3F2B6C1E-8A4D-4C2B-9E7A-5D1F0B3C2A19","name":"B","createdAt":"2025-01-15T09:30:00Z","source":{"red":1e400,"green":0,"blue":0,"alpha":1},"colors":[]})"),
         "not valid JSON: number out of range at byte"},
        {withSecond("42"), "saved palette [1]: expected an object, found a number"},
        {"", "not valid JSON"},
        {"[{]", "not valid JSON"},
        {"{}", "expected an array"},
    };
    for (auto& c : cases) {
        const auto decoded = Json::decodeSavedPalettes(c.bytes);
        EXPECT_FALSE(decoded.value) << c.bytes;
        // `where` only has to occur somewhere in the message, which leaves byte positions and
        // further wording open.
        EXPECT_NE(decoded.error.find(c.where), std::string::npos) << decoded.error;
    }
}

TEST(JsonCodec, GeneratedPaletteHasTheSortedTopLevelKeys) {
    const auto bytes =
        *Json::encodeGeneratedPalette(PaletteGenerator::generate(*RGBAColor::fromHex("#6E56CF"))).value;
    std::vector<std::size_t> at;
    // The pattern takes in the line break and exactly two spaces, so it finds a key at the top
    // level only; a deeper one has more spaces before its quote.
    for (const char* key :
         {"darkTheme", "harmonySections", "lightTheme", "monochromatic", "source", "sourceName", "tonal"})
        at.push_back(bytes.find(std::string("\n  \"") + key + "\" : "));
    // Rising positions show the order. npos is checked first because it is the largest size_t: a
    // missing key would otherwise pass as standing after the one before it.
    for (std::size_t i = 0; i < at.size(); ++i) {
        ASSERT_NE(at[i], std::string::npos) << i;
        if (i) {
            EXPECT_LT(at[i - 1], at[i]);
        }
    }
    // rfind from position 0 can match only at the very start, so this fixes how the text begins,
    // with two spaces of indentation for each level.
    EXPECT_EQ(bytes.rfind("{\n  \"darkTheme\" : {\n    \"appearance\" : \"dark\",\n    \"colors\" : [\n", 0),
              0u);
    // The angle is written with the real minus sign, U+2212, and not a hyphen; it and the degree
    // sign stay as UTF-8 and are not escaped.
    EXPECT_NE(bytes.find("\"detail\" : \"\u221230\u00B0\""), std::string::npos);
    EXPECT_NE(bytes.find("\"sourceName\" : \"Violet\""), std::string::npos);
}

} // namespace
