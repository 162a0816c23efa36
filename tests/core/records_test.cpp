/*
 * Checks the palette's plain record types and text helpers: export of a generated palette, lookup
 * by name, equality and hashing, raw values, UUID parsing and unique names. The hand-made palette
 * from fixture() feeds both the export tests and the check of GeneratedPalette's fields, so a
 * change to its sections moves expected ids and counts elsewhere. Record types go through
 * expectEachFieldCounts(), which takes a base value and a list of single edits. The tests share no
 * mutable state and can run in any order.
 */
#include "palette/generatedpalette.h"
#include "palette/palettegenerator.h"
#include "palette/savedpalette.h"
#include "palette/uniquenames.h"
#include "palette/uuid.h"
#include "palette/workspacetab.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

using namespace huewick;

namespace {

// Leaving out the last argument gives an absent detail, which the records treat as different from
// an empty one.
NamedColor named(std::string id, std::string name, RGBAColor color, std::optional<std::string> detail = {}) {
    return NamedColor{std::move(id), std::move(name), color, std::move(detail)};
}

// A palette with small, hand-made sections where the de-duplication is visible.
GeneratedPalette fixture() {
    // 0.0001 of a channel is 0.0255 of 255 and rounds to 0, so both reds have the same six-digit
    // hex. The alpha of 0.3 doesn't keep them apart in the export either.
    const RGBAColor red(1, 0, 0), redBelowResolution(1, 0.0001, 0, 0.3), blue(0, 0, 1);
    GeneratedPalette p;
    p.source = red;
    p.sourceName = "Red";
    p.harmonySections = {
        PaletteSection{"h",
                       "H",
                       "",
                       {named("h.0", "Base", red, "Source"),
                        named("h.1", "Base", redBelowResolution, "other"), named("h.2", "Other", red)}}};
    // Shares the name "Base" with h.0 but not its hex, so it has to survive the export.
    p.monochromatic = PaletteSection{"m", "M", "", {named("m.0", "Base", blue)}};
    p.tonal = PaletteSection{"t", "T", "", {named("t.0", "50", blue)}};
    // Two roles that differ only in id: the second is dropped, since ids don't count as a
    // difference. The dark theme repeats name and colour once more, yet stays, because exported
    // theme names begin with "Light" or "Dark".
    p.lightTheme = ThemePalette{Appearance::light, {named("a", "Same", blue), named("b", "Same", blue)}};
    p.darkTheme = ThemePalette{Appearance::dark, {named("a", "Same", blue)}};
    return p;
}

TEST(ExportColors, DeduplicatesByNameAndHexKeepingTheFirst) {
    const auto out = fixture().exportColors();
    std::vector<std::string> ids;
    ids.reserve(out.size());
    for (const auto& c : out)
        ids.push_back(c.id);
    // The order is source, harmonies, monochromatic, tonal, light, dark, with theme ids prefixed
    // by their theme. Missing are h.1, which repeats the name and hex of h.0, and light.b, which
    // repeats light.a.
    EXPECT_EQ(ids, (std::vector<std::string>{"source", "h.0", "h.2", "m.0", "t.0", "light.a", "dark.a"}));
    EXPECT_EQ(out[0].name, "Source \u2014 Red");
    EXPECT_FALSE(out[0].detail.has_value());
    EXPECT_EQ(out[5].name, "Light \u2014 Same");
    EXPECT_EQ(out[6].name, "Dark \u2014 Same");
    EXPECT_EQ(fixture().exportColors(), out);
}

TEST(ExportColors, WithoutHarmoniesAndForTheDefaultPalette) {
    GeneratedPalette p = fixture();
    p.harmonySections.clear();
    // What stays is the source, m.0, t.0, light.a and dark.a.
    EXPECT_EQ(p.exportColors().size(), 5u);

    const auto all = PaletteGenerator::generate(*RGBAColor::fromHex("#6E56CF")).exportColors();
    // 1 source + 15 harmonies + 16 sections + 20 roles; the repeated "Base" entries share one
    // name and hex, so only the first survives (4 dropped), while the mono "Base" has its own hex
    // but the same name and hex as the harmony base (dropped too).
    EXPECT_EQ(all.size(), 1u + 15 + 16 + 20 - 5);
}

TEST(ThemePalette, ColorNamedMatchesNamesExactly) {
    ThemePalette t{Appearance::dark,
                   {named("x", "Background", RGBAColor(0.1, 0.1, 0.1)),
                    named("background", "Background", RGBAColor(0.2, 0.2, 0.2))}};
    // Both entries bear this name; the first in list order wins.
    EXPECT_EQ(t.color("Background"), RGBAColor(0.1, 0.1, 0.1));
    // The lower-case word is the second entry's id, so this shows that ids aren't searched as well
    // as that case counts.
    EXPECT_FALSE(t.color("background"));
    EXPECT_FALSE(ThemePalette{}.color("Background"));
}

// A record equals its copy, with the same hash; changing any one field makes it unequal, and
// changes its hash (a hash that leaves a field out would not).
template <typename T> using FieldChanges = std::vector<std::pair<const char*, std::function<void(T&)>>>;

template <typename T> void expectEachFieldCounts(const T& base, const FieldChanges<T>& changes) {
    const T copy = base; // NOLINT(performance-unnecessary-copy-initialization): the copy is what is checked
    EXPECT_EQ(copy, base);
    EXPECT_EQ(std::hash<T>{}(copy), std::hash<T>{}(base));
    for (const auto& [field, change] : changes) {
        // Each edit starts from a fresh copy; on a shared one, an earlier edit would hide a field
        // that the comparison or the hash ignores.
        T changed = base;
        change(changed);
        EXPECT_NE(changed, base) << field;
        // Unequal values may in general share a hash, so this holds for the chosen values only. A
        // new edit that happens to collide would fail here without any field being left out.
        EXPECT_NE(std::hash<T>{}(changed), std::hash<T>{}(base)) << field;
    }
}

TEST(Records, EqualityAndHashCoverEveryField) {
    // The alpha of 0.5 matters: edits below set it to 1, here and in the saved palette's source,
    // and an edit that writes the value already there would fail the inequality.
    const RGBAColor blue(0, 0, 1, 0.5);
    expectEachFieldCounts<RGBAColor>(blue, {{"red", [](RGBAColor& c) { c.red = 0.25; }},
                                            {"green", [](RGBAColor& c) { c.green = 0.25; }},
                                            {"blue", [](RGBAColor& c) { c.blue = 0.75; }},
                                            {"alpha", [](RGBAColor& c) { c.alpha = 1; }}});

    // The detail is present and not empty, so that removing it, emptying it and replacing it are
    // three real changes.
    const NamedColor color = named("a", "A", blue, "detail");
    expectEachFieldCounts<NamedColor>(color, {{"id", [](NamedColor& c) { c.id = "b"; }},
                                              {"name", [](NamedColor& c) { c.name = "B"; }},
                                              {"color", [](NamedColor& c) { c.color.green = 1; }},
                                              {"detail absent", [](NamedColor& c) { c.detail.reset(); }},
                                              {"detail empty", [](NamedColor& c) { c.detail = ""; }},
                                              {"detail", [](NamedColor& c) { c.detail = "other"; }}});

    const PaletteSection section{"s", "S", "sub", {color}};
    // The last edit captures the local colour by reference, which is fine because the edits run
    // before this call returns.
    expectEachFieldCounts<PaletteSection>(
        section, {{"id", [](PaletteSection& s) { s.id = "t"; }},
                  {"title", [](PaletteSection& s) { s.title = "T"; }},
                  {"subtitle", [](PaletteSection& s) { s.subtitle = ""; }},
                  {"colors", [](PaletteSection& s) { s.colors[0].name = "B"; }},
                  {"colors added", [&](PaletteSection& s) { s.colors.push_back(color); }}});

    const ThemePalette theme{Appearance::light, {color}};
    expectEachFieldCounts<ThemePalette>(
        theme, {{"appearance", [](ThemePalette& t) { t.appearance = Appearance::dark; }},
                {"colors", [](ThemePalette& t) { t.colors.clear(); }}});

    const GeneratedPalette generated = fixture();
    // Most edits reach inside a section or theme, so the palette's equality and hash must take in
    // the nested records, down to a single colour's id.
    expectEachFieldCounts<GeneratedPalette>(
        generated, {{"source", [](GeneratedPalette& p) { p.source.blue = 0.5; }},
                    {"sourceName", [](GeneratedPalette& p) { p.sourceName = "Crimson"; }},
                    {"harmonySections", [](GeneratedPalette& p) { p.harmonySections[0].colors.pop_back(); }},
                    {"monochromatic", [](GeneratedPalette& p) { p.monochromatic.title = "X"; }},
                    {"tonal", [](GeneratedPalette& p) { p.tonal.colors[0].id = "t.1"; }},
                    {"lightTheme", [](GeneratedPalette& p) { p.lightTheme.colors.pop_back(); }},
                    {"darkTheme", [](GeneratedPalette& p) { p.darkTheme.appearance = Appearance::light; }}});

    const SavedPalette saved{
        *Uuid::fromString("3F2B6C1E-8A4D-4C2B-9E7A-5D1F0B3C2A19"), "Violet", Timestamp{}, blue, {color}};
    // The smallest steps are used where a field could be compared too coarsely: one bit of the
    // id's last byte, and one microsecond of the creation time.
    expectEachFieldCounts<SavedPalette>(
        saved, {{"id", [](SavedPalette& p) { p.id.bytes[15] ^= 1; }},
                {"name", [](SavedPalette& p) { p.name = "Blue"; }},
                {"createdAt", [](SavedPalette& p) { p.createdAt += std::chrono::microseconds(1); }},
                {"source", [](SavedPalette& p) { p.source.alpha = 1; }},
                {"colors", [](SavedPalette& p) { p.colors = {}; }}});
}

// Raw values are matched with their case: tabs are capitalised and appearances lower-case, so
// "studio" and "Dark" give nothing.
TEST(RawValues, TabsAndAppearances) {
    EXPECT_EQ(rawValue(WorkspaceTab::studio), "Studio");
    EXPECT_EQ(rawValue(WorkspaceTab::themes), "Themes");
    EXPECT_EQ(rawValue(WorkspaceTab::saved), "Saved");
    EXPECT_EQ(workspaceTabFromRawValue("Saved"), WorkspaceTab::saved);
    EXPECT_FALSE(workspaceTabFromRawValue("studio"));
    EXPECT_EQ(appearanceFromRawValue("dark"), Appearance::dark);
    EXPECT_FALSE(appearanceFromRawValue("Dark"));
}

// The rejected texts are, in turn, empty, without hyphens, ending in a non-hex digit, with an
// underscore for the last hyphen, and wrapped in braces.
TEST(Uuid, ParsesEitherCaseAndWritesUpperCase) {
    const auto u = Uuid::fromString("3f2b6c1e-8a4d-4c2b-9e7a-5d1f0b3c2a19");
    ASSERT_TRUE(u);
    EXPECT_EQ(u->toString(), "3F2B6C1E-8A4D-4C2B-9E7A-5D1F0B3C2A19");
    for (const char* bad : {"", "3F2B6C1E8A4D4C2B9E7A5D1F0B3C2A19", "3F2B6C1E-8A4D-4C2B-9E7A-5D1F0B3C2A1G",
                            "3F2B6C1E-8A4D-4C2B-9E7A_5D1F0B3C2A19", "{3F2B6C1E-8A4D-4C2B-9E7A-5D1F0B3C2A1}"})
        EXPECT_FALSE(Uuid::fromString(bad)) << bad;
}

// The installed list's rule for the names of the palette files whose entries are found by name.
TEST(UniqueNames, TheInstalledListsRule) {
    // Names already written count as taken, so order matters. In the second case the repeated
    // "Blue" takes "Blue 2", and the real "Blue 2" after it becomes "Blue 2 2"; in the third,
    // "Blue 2" came first, so the repeat moves on to "Blue 3". An empty name is treated as "Color"
    // before counting.
    const struct {
        std::vector<std::string> names, written;
    } cases[] = {
        {{"Blue", "Blue", "Blue"}, {"Blue", "Blue 2", "Blue 3"}},
        {{"Blue", "Blue", "Blue 2"}, {"Blue", "Blue 2", "Blue 2 2"}},
        {{"Blue 2", "Blue", "Blue"}, {"Blue 2", "Blue", "Blue 3"}},
        {{"", "", "Color"}, {"Color", "Color 2", "Color 3"}},
        {{" ", " ", "blue", "Blue"}, {" ", "  2", "blue", "Blue"}}, // no trimming, no case folding
    };
    for (const auto& c : cases) {
        // A new object for each case, since it remembers the names it has handed out.
        huewick::UniqueNames unique;
        std::vector<std::string> written;
        for (const std::string& name : c.names)
            written.push_back(unique.add(name));
        EXPECT_EQ(written, c.written);
    }
}

} // namespace
