/*
 * Checks the text that PaletteFormats writes for generated palettes: CSS, GIMP palette, design
 * tokens and Tailwind colours. Each test builds a GeneratedPalette from a hex colour through
 * PaletteGenerator, turns it into one or more formats and compares the result with fixed strings
 * or with the palette's own exportColors(). The JSON forms go through parse() first, so those
 * checks depend on keys and values and not on spacing. The tests share no state, and the fixed hex
 * values hold only as long as the generator derives the same colours.
 */
#include "palette/palettegenerator.h"
#include "persistence/paletteformats.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>

using namespace huewick;

namespace {

GeneratedPalette violet() {
    return PaletteGenerator::generate(*RGBAColor::fromHex("#6E56CF"));
}

// Returns an empty object when the text is not JSON or its top level is not an object, so later
// lookups give empty values and fail their comparisons instead of crashing. The check is an EXPECT
// because ASSERT cannot be used in a function that returns a value.
QJsonObject parse(const std::string& text) {
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(text), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString() << "\n" << text;
    return doc.object();
}

TEST(PaletteFormats, CssHasEveryEntryAndTheDarkRolesInAMediaQuery) {
    const std::string css = PaletteFormats::css(violet());
    // Two spaces indent the entries of the outer :root and four those inside the media query, so
    // the last string here is the dark primary.
    for (const char* line : {"  --huewick-complementary-1: #767300;\n", "  --huewick-analogous-0: #1D6AD4;\n",
                             "  --huewick-monochromatic-4: #1D044C;\n", "  --huewick-tonal-950: #0C0228;\n",
                             "  --huewick-on-primary: #FBFBFC;\n", "    --huewick-primary: #9B8AFF;\n"})
        EXPECT_NE(css.find(line), std::string::npos) << line;
    const auto media = css.find("@media (prefers-color-scheme: dark) {\n  :root {\n");
    ASSERT_NE(media, std::string::npos);
    EXPECT_GT(css.find("    --huewick-background: #050509;"), media);
    // A missing light background fails here too: find() then returns npos, which is greater than
    // any position.
    EXPECT_LT(css.find("  --huewick-background: #F8F8FF;"), media);
    // The source, 15 + 5 + 11 + 10 in :root, 10 in the media query.
    const QString q = QString::fromStdString(css);
    // The semicolon right after six digits keeps eight-digit colours out of the count, so 52 holds
    // only for an opaque source.
    EXPECT_EQ(q.count(QRegularExpression("--huewick-[a-z0-9-]+: #[0-9A-F]{6};")), 52);
    EXPECT_EQ(q.count('{'), q.count('}'));
}

TEST(PaletteFormats, GplIsOneLinePerExportedColor) {
    const GeneratedPalette p = violet();
    const std::string gpl = PaletteFormats::gpl(p);
    // rfind() from position 0 can match only at the start, which makes this a prefix test.
    // Channels are decimal and padded to three places: 6E, 56, CF become 110, 86 after a space,
    // and 207.
    EXPECT_EQ(
        gpl.rfind(
            "GIMP Palette\nName: Huewick \u2014 Violet\nColumns: 8\n110  86 207\tSource \u2014 Violet\n", 0),
        0u);
    EXPECT_EQ(static_cast<std::size_t>(std::count(gpl.begin(), gpl.end(), '\n')),
              3 + p.exportColors().size());
}

// A GIMP palette's colours are found by name: for a gray the harmonies' base and the
// monochromatic base, both "Base" with different colours, are "Base" and "Base 2", as in the
// installed list; the JSON form keeps the labels as they are.
TEST(PaletteFormats, GplNamesAreUniqueAsInTheInstalledList) {
    for (const char* source : {"#808080", "#7F7F80", "#6E56CF", "#000000", "#FFFFFF"}) {
        SCOPED_TRACE(source);
        const GeneratedPalette p = PaletteGenerator::generate(*RGBAColor::fromHex(source));
        std::istringstream lines(PaletteFormats::gpl(p));
        std::string line;
        std::set<std::string> names;
        std::vector<std::string> written;
        for (int i = 0; std::getline(lines, line); ++i)
            if (i >= 3) {
                // The first three lines are the header; in the others the name is what follows the
                // tab.
                written.push_back(line.substr(line.find('\t') + 1));
                EXPECT_TRUE(names.insert(written.back()).second) << line;
            }
        const std::vector<NamedColor> colors = p.exportColors();
        ASSERT_EQ(written.size(), colors.size());
        std::map<std::string, int> seen;
        for (std::size_t i = 0; i < colors.size(); ++i) {
            // The counter starts at 0, so the first "Base" gets n = 1 and stays as it is, and the
            // second gets n = 2 and must read "Base 2". This relies on the lines keeping the order
            // of exportColors().
            const int n = ++seen[colors[i].name];
            EXPECT_EQ(written[i], n == 1 ? colors[i].name : colors[i].name + " " + std::to_string(n));
        }
    }
    const GeneratedPalette gray = PaletteGenerator::generate(*RGBAColor::fromHex("#808080"));
    const std::string gpl = PaletteFormats::gpl(gray);
    // The tab and the newline pin the whole name; "Base" alone would also be found inside "Base
    // 2".
    EXPECT_NE(gpl.find("\tBase\n"), std::string::npos);
    EXPECT_NE(gpl.find("\tBase 2\n"), std::string::npos);
    EXPECT_EQ(PaletteFormats::render(gray, PaletteFormat::json, false).value->find("Base 2"),
              std::string::npos);
}

TEST(PaletteFormats, TokensAreDesignTokensJson) {
    const QJsonObject root = parse(PaletteFormats::tokens(violet()));
    for (const char* group : {"complementary", "analogous", "split-complementary", "triadic", "tetradic",
                              "monochromatic", "tonal", "light", "dark"})
        EXPECT_TRUE(root.value(group).isObject()) << group;
    const QJsonObject tone = root["tonal"].toObject()["500"].toObject();
    EXPECT_EQ(tone["$type"].toString(), "color");
    EXPECT_EQ(tone["$value"].toString(), "#7B65DF");
    EXPECT_EQ(root["dark"].toObject()["on-primary"].toObject()["$value"].toString(), "#09090A");
    EXPECT_EQ(root["light"].toObject().size(), 10);
    // Token and group names may not start with '$' or hold '.', '{' or '}'.
    std::function<void(const QJsonObject&)> check = [&](const QJsonObject& o) {
        for (auto it = o.begin(); it != o.end(); ++it) {
            if (it.key().startsWith('$'))
                continue;
            EXPECT_FALSE(it.key().contains(QRegularExpression("[.{}]"))) << it.key().toStdString();
            // toObject() on a plain value gives an empty object, which ends the recursion.
            check(it.value().toObject());
        }
    };
    check(root);
}

TEST(PaletteFormats, TailwindColorsObject) {
    const QJsonObject colors =
        parse(PaletteFormats::tailwind(PaletteGenerator::generate(*RGBAColor::fromHex("#FF0000"))))["colors"]
            .toObject();
    const QJsonObject scale = colors["vivid-coral"].toObject();
    EXPECT_EQ(scale.size(), 11);
    EXPECT_EQ(scale["950"].toString(), "#1F0000");
    EXPECT_EQ(colors["on-primary"].toString(), "#FBFBFC");
    EXPECT_EQ(colors["dark"].toObject()["background"].toString().size(), 7);
}

// A source with alpha keeps it wherever the source is written (#RRGGBBAA); generated colours are
// opaque and stay #RRGGBB.
TEST(PaletteFormats, TheSourcesAlphaIsWrittenInEveryFormat) {
    const GeneratedPalette p = PaletteGenerator::generate(*RGBAColor::fromHex("#6E56CF80"));
    const QJsonObject tokens = parse(PaletteFormats::tokens(p));
    EXPECT_EQ(tokens["source"].toObject()["$value"].toString(), "#6E56CF80");
    EXPECT_EQ(tokens["tonal"].toObject()["500"].toObject()["$value"].toString(), "#7B65DF");
    const QJsonObject tailwind = parse(PaletteFormats::tailwind(p))["colors"].toObject();
    EXPECT_EQ(tailwind["source"].toString(), "#6E56CF80");
    // The primary role has the source's red, green and blue but counts as a generated colour, so
    // the 80 is dropped.
    EXPECT_EQ(tailwind["primary"].toString(), "#6E56CF");
    const std::string css = PaletteFormats::css(p);
    EXPECT_EQ(
        css.rfind("/* Huewick \u2014 Violet (#6E56CF80) */\n:root {\n  --huewick-source: #6E56CF80;\n", 0),
        0u);
    EXPECT_NE(css.find("  --huewick-primary: #6E56CF;\n"), std::string::npos);
}

} // namespace
