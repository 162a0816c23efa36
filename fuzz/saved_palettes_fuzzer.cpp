// The saved-palette reader on arbitrary bytes. Whatever it accepts must survive the save path:
// encoding it succeeds, the encoded bytes read back to equal records, and writing those again
// gives the same bytes (a file we wrote is never rewritten differently, and never becomes
// unreadable by being saved).
#include "persistence/jsoncodec.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

using namespace huewick;

namespace {

[[noreturn]] void fail(const char* what, std::string_view input, const std::string& detail) {
    std::fprintf(stderr, "saved_palettes_fuzzer: %s\n--- input (%zu bytes) ---\n%.*s\n--- detail ---\n%s\n",
                 what, input.size(), static_cast<int>(input.size() < 4000 ? input.size() : 4000),
                 input.data(), detail.c_str());
    std::abort();
}

// The writer keeps whole seconds (the reader also takes fractions): what reading our own file
// must give back.
std::vector<SavedPalette> toWholeSeconds(std::vector<SavedPalette> list) {
    for (SavedPalette& p : list)
        p.createdAt = std::chrono::floor<std::chrono::seconds>(p.createdAt);
    return list;
}

std::string firstDifference(const std::vector<SavedPalette>& a, const std::vector<SavedPalette>& b) {
    if (a.size() != b.size())
        return "list sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        const SavedPalette &x = a[i], &y = b[i];
        const std::string at = "palette " + std::to_string(i) + ": ";
        if (x.id != y.id)
            return at + "id " + x.id.toString() + " vs " + y.id.toString();
        if (x.name != y.name)
            return at + "name \"" + x.name + "\" vs \"" + y.name + "\"";
        if (x.createdAt != y.createdAt)
            return at + "createdAt " + JsonCodec::formatDate(x.createdAt) + " vs " +
                   JsonCodec::formatDate(y.createdAt);
        if (!(x.source == y.source))
            return at + "source " + x.source.hex() + " vs " + y.source.hex();
        if (x.colors != y.colors)
            return at + "colors differ";
    }
    return "no difference";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const JsonCodec::Decoded decoded = JsonCodec::decodeSavedPalettes(input);
    if (!decoded.value) {
        if (decoded.error.empty())
            fail("rejected without saying why", input, "");
        return 0;
    }

    const JsonCodec::Encoded first = JsonCodec::encodeSavedPalettes(*decoded.value);
    if (!first.value)
        fail("a list that was read cannot be written", input, first.error);

    const JsonCodec::Decoded reread = JsonCodec::decodeSavedPalettes(*first.value);
    if (!reread.value)
        fail("the written file cannot be read back", input,
             reread.error + "\n--- written ---\n" + *first.value);
    const std::vector<SavedPalette> expected = toWholeSeconds(*decoded.value);
    if (*reread.value != expected)
        fail("the written file reads back to other records", input,
             firstDifference(expected, *reread.value) + "\n--- written ---\n" + *first.value);

    const JsonCodec::Encoded second = JsonCodec::encodeSavedPalettes(*reread.value);
    if (second.value != first.value)
        fail("writing what was read back gives other bytes", input,
             "--- first ---\n" + *first.value + "\n--- second ---\n" +
                 second.value.value_or("(failed) " + second.error));
    return 0;
}
