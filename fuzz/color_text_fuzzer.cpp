// ColorText::read on arbitrary bytes: whatever it accepts has every channel in 0...1 (no NaN),
// agrees with the hex reader on the texts both read, and reads back from its own hex text.
#include "color/colortext.h"
#include "color/cssformat.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

using huewick::RGBAColor;
namespace ColorText = huewick::ColorText;

namespace {

[[noreturn]] void fail(const char* what, std::string_view input, const RGBAColor& c) {
    std::fprintf(stderr, "color_text_fuzzer: %s (input of %zu bytes) (%.17g, %.17g, %.17g, %.17g)\n", what,
                 input.size(), c.red, c.green, c.blue, c.alpha);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::optional<RGBAColor> read = ColorText::read(input);
    if (!read)
        return 0;
    const RGBAColor& c = *read;
    for (double channel : {c.red, c.green, c.blue, c.alpha})
        if (!(channel >= 0 && channel <= 1)) // NaN fails too
            fail("a channel outside 0...1 or not a number", input, c);

    // The six- and eight-digit forms are the hex reader's, unchanged.
    if (const std::optional<RGBAColor> hex = RGBAColor::fromHex(input); hex && !(*hex == c))
        fail("differs from RGBAColor::fromHex", input, c);

    // Its CSS hex text (alpha included) reads back to the same bytes.
    const std::optional<RGBAColor> again = ColorText::read(huewick::CssFormat::hex(c));
    if (!again || again->hex() != c.hex() || std::fabs(again->alpha - c.alpha) > 0.5 / 255 + 1e-12)
        fail("its hex text does not read back", input, c);
    return 0;
}
