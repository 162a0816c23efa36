#include "palette/palettegenerator.h"
#include "palette/savedcolors.h"
#include "palette/savedpalette.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

using namespace huewick;

namespace {

NamedColor named(std::string id, std::string name, double r, double g, double b, double a,
                 std::optional<std::string> detail = {}) {
    return NamedColor{std::move(id), std::move(name), RGBAColor::fromStoredChannels(r, g, b, a),
                      std::move(detail)};
}

// To the bit: -0 and 0 compare equal as doubles, but the saved file writes them differently.
bool sameBits(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

::testing::AssertionResult sameColor(const NamedColor& got, const NamedColor& want) {
    const RGBAColor &x = got.color, &y = want.color;
    if (got.id != want.id || got.name != want.name || got.detail != want.detail)
        return ::testing::AssertionFailure() << "texts differ: \"" << got.id << "\" \"" << got.name << "\"";
    if (!sameBits(x.red, y.red) || !sameBits(x.green, y.green) || !sameBits(x.blue, y.blue) ||
        !sameBits(x.alpha, y.alpha))
        return ::testing::AssertionFailure() << "channels differ for \"" << want.id << "\"";
    return ::testing::AssertionSuccess();
}

// Colours whose texts and alpha recur with one of them changed, which a table of shared labels must keep
// apart, and values at the edges of what the file can hold.
std::vector<NamedColor> awkwardColors() {
    const double tiny = std::numeric_limits<double>::denorm_min();
    return {
        named("source", "Source \u2014 Violet", 110 / 255.0, 86 / 255.0, 207 / 255.0, 1),
        named("source", "Source \u2014 Violet", 110 / 255.0, 86 / 255.0, 207 / 255.0, 0.5), // another alpha
        named("a", "A", 0.1, 0.2, 0.3, -0.0),
        named("a", "A", 0.1, 0.2, 0.3, 0.0), // the same but for the sign of zero
        named("ab", "c", -0.0, tiny, 2, 1),
        named("a", "bc", -0.0, tiny, 2, 1), // texts that run together alike
        named("", "", 0, 0, 0, 1),
        named("x", "x", 0, 0, 0, 1, "x"), // one text as id, name and detail
        named("x", "x", 0, 0, 0, 1, ""),  // an empty detail is not an absent one
        named("x", "x", 0, 0, 0, 1),
        named(std::string("nul\0inside", 10), "\u00E9\U0001F3A8", 0.43137254901960786, 3.602879701896397e+16,
              1e-300, -1),
        named("tonal.500", "500", 0.5, 0.5, 0.5, 1, "L 59"), // the same label twice, other channels
        named("tonal.500", "500", 0.25, 0.75, 1, 1, "L 59"),
    };
}

TEST(SavedColors, GivesBackEveryColourToTheBit) {
    const std::vector<NamedColor> colors = awkwardColors();
    const SavedColors list(colors);
    ASSERT_EQ(list.size(), colors.size());
    const std::vector<NamedColor> back = list.toVector();
    ASSERT_EQ(back.size(), colors.size());
    std::size_t i = 0;
    for (const SavedColors::Entry& entry : list) {
        EXPECT_TRUE(sameColor(back[i], colors[i])) << i;
        EXPECT_TRUE(sameColor(entry.named(), colors[i])) << i;
        ++i;
    }
    EXPECT_EQ(i, colors.size());
    EXPECT_EQ(list, colors);
}

// The reader's case: every palette of a file made with one builder, so that their colours share
// one table; each list still reads back as exactly its own, also once the builder and the
// lists it made are gone and only copies remain. An entry read early stays valid while the
// builder adds many texts more.
TEST(SavedColors, ListsThatShareATableKeepTheirOwnColours) {
    std::vector<std::vector<NamedColor>> inputs;
    const std::vector<NamedColor> awkward = awkwardColors();
    for (std::size_t shift = 0; shift < awkward.size(); ++shift) {
        std::vector<NamedColor> colors;
        for (std::size_t i = 0; i < awkward.size(); ++i)
            colors.push_back(awkward[(i + shift) % awkward.size()]);
        colors.resize(awkward.size() - shift); // lists of every length, down to one colour
        inputs.push_back(colors);
    }
    inputs.emplace_back();
    inputs.push_back(PaletteGenerator::generate(*RGBAColor::fromHex("#6E56CF")).exportColors());
    inputs.push_back(PaletteGenerator::generate(*RGBAColor::fromHex("#40B1B7")).exportColors());

    std::vector<SavedColors> copies;
    {
        SavedColors::Builder builder;
        std::vector<SavedColors> made;
        made.reserve(inputs.size());
        for (const auto& colors : inputs)
            made.push_back(builder.make(colors).value.value());
        const SavedColors::Entry early = made.front()[0];
        for (int i = 0; i < 2000; ++i)
            ASSERT_TRUE(
                builder.make({named("more." + std::to_string(i),
                                    "a name long enough for the heap " + std::to_string(i), 0, 0, 0, 1)}));
        EXPECT_EQ(early.id, awkward[0].id);
        EXPECT_EQ(early.name, awkward[0].name);
        copies = made;
    }
    ASSERT_EQ(copies.size(), inputs.size());
    for (std::size_t n = 0; n < inputs.size(); ++n) {
        const std::vector<NamedColor> back = copies[n].toVector();
        ASSERT_EQ(back.size(), inputs[n].size()) << "list " << n;
        for (std::size_t i = 0; i < back.size(); ++i)
            EXPECT_TRUE(sameColor(back[i], inputs[n][i])) << "list " << n << ", colour " << i;
    }
}

// Two palettes with the same colours are equal, with the same hash, whatever tables hold them;
// a change of any one field of one colour makes them unequal.
TEST(SavedColors, EqualityAndHashGoByTheColoursNotByTheirTable) {
    const std::vector<NamedColor> colors = awkwardColors();
    const SavedPalette alone{Uuid{}, "P", Timestamp{}, RGBAColor(0, 0, 0), colors};
    SavedColors shared;
    {
        SavedColors::Builder builder;
        // The table holds other texts first.
        ASSERT_TRUE(builder.make({named("x", "other", 1, 1, 1, 1, "x")}));
        shared = builder.make(colors).value.value();
    }
    const SavedPalette inShared{Uuid{}, "P", Timestamp{}, RGBAColor(0, 0, 0), shared};
    EXPECT_EQ(alone, inShared);
    EXPECT_EQ(std::hash<SavedPalette>{}(alone), std::hash<SavedPalette>{}(inShared));
    EXPECT_EQ(shared, colors);
    EXPECT_EQ(colors, shared);

    struct Change {
        const char* what;
        void (*apply)(std::vector<NamedColor>&);
    };
    const Change changes[] = {
        {"id", [](auto& c) { c[1].id = "sourc"; }},
        {"name", [](auto& c) { c[1].name += " "; }},
        {"detail absent", [](auto& c) { c[7].detail.reset(); }},
        {"detail empty", [](auto& c) { c[9].detail = ""; }},
        {"detail", [](auto& c) { c[11].detail = "L 60"; }},
        {"red", [](auto& c) { c[0].color.red = 111 / 255.0; }},
        {"alpha", [](auto& c) { c[0].color.alpha = 0.5; }},
        {"one colour fewer", [](auto& c) { c.pop_back(); }},
        {"two colours swapped", [](auto& c) { std::swap(c[0], c[1]); }},
    };
    for (const Change& change : changes) {
        std::vector<NamedColor> other = colors;
        change.apply(other);
        const SavedColors changed(other);
        EXPECT_NE(changed, shared) << change.what;
        EXPECT_NE(shared, other) << change.what;
        const SavedPalette p{Uuid{}, "P", Timestamp{}, RGBAColor(0, 0, 0), changed};
        EXPECT_NE(std::hash<SavedPalette>{}(p), std::hash<SavedPalette>{}(alone)) << change.what;
    }
}

TEST(SavedColors, FirstColoursAndEmptyLists) {
    const std::vector<NamedColor> colors = awkwardColors();
    const SavedColors list(colors);
    EXPECT_EQ(list.toVector(2), std::vector<NamedColor>(colors.begin(), colors.begin() + 2));
    EXPECT_EQ(list.toVector(colors.size() + 5), colors);
    EXPECT_TRUE(list.toVector(0).empty());

    const SavedColors none;
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(none.begin(), none.end());
    EXPECT_TRUE(none.toVector().empty());
    EXPECT_EQ(none, SavedColors(std::vector<NamedColor>{}));
    EXPECT_EQ(none, std::vector<NamedColor>{});
    EXPECT_NE(none, list);
}

} // namespace
