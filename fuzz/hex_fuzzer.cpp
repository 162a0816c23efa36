// RGBAColor::fromHex on arbitrary bytes, and hex() of what it gives and of arbitrary stored
// channels (a hand-edited saved file can hold any double, NaN and infinities included).
#include "color/rgbacolor.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

using huewick::RGBAColor;

namespace {

// Aborts, so the fuzzer sees a failed check as a crash and keeps the input that caused it. Because
// it never returns, callers can read an optional right after testing it. Only the size of the
// input is printed, since its bytes may not be printable.
[[noreturn]] void fail(const char* what, std::string_view input, const std::string& detail = {}) {
    std::fprintf(stderr, "hex_fuzzer: %s (input of %zu bytes) %s\n", what, input.size(), detail.c_str());
    std::abort();
}

// Lower-case digits fail here on purpose: hex() has to give upper case, although the parser's own
// input may use either.
bool isHexText(const std::string& hex) {
    if (hex.size() != 7 || hex[0] != '#')
        return false;
    for (std::size_t i = 1; i < 7; ++i) {
        const char c = hex[i];
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')))
            return false;
    }
    return true;
}

// Gives 0 to 15 for a digit of either case and -1 for any other character, so callers must test
// for a negative value before combining digits.
int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool isAsciiAlnum(unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The colour an all-ASCII text must give, worked out independently of the parser: trim
// non-alphanumerics from both ends, then exactly 6 or 8 hex digits.
std::optional<RGBAColor> expectedForAscii(std::string_view text) {
    std::size_t first = 0, last = text.size();
    while (first < last && !isAsciiAlnum(static_cast<unsigned char>(text[first])))
        ++first;
    while (last > first && !isAsciiAlnum(static_cast<unsigned char>(text[last - 1])))
        --last;
    // "#6E56CF;" is trimmed to "6E56CF". Characters between the digits stay, so "6E-6CF" still has
    // six characters here and fails in the digit loop below.
    const std::string_view core = text.substr(first, last - first);
    if (core.size() != 6 && core.size() != 8)
        return std::nullopt;
    // Alpha starts at 255, so a six-digit text is opaque. Eight digits overwrite it: "6E56CF80"
    // gives 110, 86, 207 and 128.
    int byte[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i < core.size(); i += 2) {
        const int hi = hexValue(core[i]), lo = hexValue(core[i + 1]);
        if (hi < 0 || lo < 0)
            return std::nullopt;
        byte[i / 2] = hi * 16 + lo;
    }
    return RGBAColor(byte[0] / 255.0, byte[1] / 255.0, byte[2] / 255.0, byte[3] / 255.0);
}

std::string upper(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return out;
}

std::string describe(const RGBAColor& c) {
    // Large enough for the longest result: each %.17g takes at most 24 characters, so four of them
    // with punctuation and the seven of hex() stay below 120.
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, "(%.17g, %.17g, %.17g, %.17g) %s", c.red, c.green, c.blue, c.alpha,
                  c.hex().c_str());
    return buffer;
}

void checkParsed(std::string_view input) {
    const std::optional<RGBAColor> parsed = RGBAColor::fromHex(input);

    // expectedForAscii knows only ASCII letters and digits, so an input with a byte of 0x80 or
    // more skips that comparison, but still goes through the checks after it. An empty input
    // counts as ASCII and must be rejected.
    bool ascii = true;
    for (char c : input)
        ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (ascii) {
        const std::optional<RGBAColor> expected = expectedForAscii(input);
        if (parsed.has_value() != expected.has_value())
            fail(parsed ? "parsed a text that is not a colour" : "rejected a colour text", input,
                 parsed ? describe(*parsed) : describe(*expected));
        if (parsed && !(*parsed == *expected))
            fail("parsed to the wrong colour", input,
                 describe(*parsed) + " instead of " + describe(*expected));
    }
    if (!parsed)
        return;

    const RGBAColor& c = *parsed;
    for (double channel : {c.red, c.green, c.blue, c.alpha}) {
        const double scaled = channel * 255.0;
        // Finds the nearest byte, then requires k / 255.0 to be exactly the channel, not merely
        // close: 110 / 255.0 gives k = 110 and the same double again.
        const long k = static_cast<long>(scaled + 0.5);
        if (!(channel >= 0 && channel <= 1) || k / 255.0 != channel)
            fail("a channel is not a byte over 255", input, describe(c));
    }
    const std::string hex = c.hex();
    if (!isHexText(hex))
        fail("hex() is not # and six upper-case digits", input, hex);
    // The digits of the result are digits of the input.
    if (upper(input).find(hex.substr(1)) == std::string::npos)
        fail("the hex text's digits are not in the input", input, hex);
    const std::optional<RGBAColor> again = RGBAColor::fromHex(hex);
    if (!again)
        fail("hex() does not parse again", input, hex);
    // hex() writes no alpha, so the second parse must give alpha 1 even when the first colour was
    // translucent: "6E56CF80" comes back as opaque #6E56CF. The other three channels must be equal
    // bit for bit in value.
    if (again->hex() != hex || again->red != c.red || again->green != c.green || again->blue != c.blue ||
        again->alpha != 1)
        fail("hex() parses to another colour", input, describe(c) + " -> " + describe(*again));
}

// Any four doubles, as a saved file may hold them: hex() must still be well formed and agree with
// bytes().
void checkStored(const std::uint8_t* data, std::size_t size) {
    // Inputs shorter than 32 bytes leave the remaining channels at opaque black. A length that is
    // not a multiple of 8 replaces just some bytes of one double, which is still a valid test
    // value.
    double channels[4] = {0, 0, 0, 1};
    std::memcpy(channels, data, size < sizeof channels ? size : sizeof channels);
    const RGBAColor c = RGBAColor::fromStoredChannels(channels[0], channels[1], channels[2], channels[3]);
    const std::string hex = c.hex();
    if (!isHexText(hex))
        fail("hex() of stored channels is malformed", {}, describe(c));
    const auto bytes = c.bytes();
    // Exactly "#RRGGBB" and its terminating null.
    char expected[8];
    std::snprintf(expected, sizeof expected, "#%02X%02X%02X", bytes[0], bytes[1], bytes[2]);
    if (hex != expected)
        fail("hex() and bytes() disagree", {}, describe(c) + " vs " + expected);
    (void)c.relativeLuminance();
    (void)c.readableTextColor();
}

} // namespace

// Each input is used twice, as text and as raw channel bytes, so one corpus exercises both checks.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    checkParsed(input);
    checkStored(data, size);
    return 0;
}
