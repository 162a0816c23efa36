/*
 * Writes a generated palette as terminal text, CSS custom properties, a GIMP palette or JSON, each
 * as one string. paletteFormatFromName turns a format name into the PaletteFormat that render
 * switches on to pick the writer. The text and CSS writers walk the palette's sections and themes
 * themselves, while the GIMP writer takes its list from exportColors. JSON is left to JsonCodec,
 * whose failure render passes on with a message.
 */
#include "cli/paletteformats.h"

#include "persistence/jsoncodec.h"

#include <algorithm>
#include <cstdio>

namespace huewick {
namespace {

// Characters as a terminal counts them (code points; the names are Latin text).
std::size_t displayWidth(std::string_view s) {
    // UTF-8 continuation bytes have the form 10xxxxxx, so skipping them leaves one byte per code
    // point: "é" is the two bytes C3 A9 and counts as 1.
    return static_cast<std::size_t>(std::count_if(s.begin(), s.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// Pads on the right and never truncates. The comparison has to precede the subtraction, since
// width - w is unsigned and would wrap to a huge count for a longer string.
std::string padded(std::string_view s, std::size_t width) {
    std::string out(s);
    const std::size_t w = displayWidth(s);
    if (w < width)
        out.append(width - w, ' ');
    return out;
}

std::string block(const RGBAColor& c) {
    const auto [r, g, b] = c.bytes();
    char buffer[48];
    // With three-digit channels this comes to 26 characters and the terminator, which fits the
    // buffer.
    std::snprintf(buffer, sizeof buffer, "\x1b[48;2;%d;%d;%dm  \x1b[0m ", r, g, b);
    return buffer;
}

struct Group {
    std::string title;
    std::string subtitle;
    // Points into the palette given to text, so a Group must not outlive it.
    const std::vector<NamedColor>* colors;
};

// The part of an entry id after the section's prefix: "analogous.2" -> "2", "tone.50" -> "50".
std::string suffixOf(const std::string& id) {
    const auto dot = id.rfind('.');
    return dot == std::string::npos ? id : id.substr(dot + 1);
}

} // namespace

std::optional<PaletteFormat> paletteFormatFromName(std::string_view name) {
    if (name == "text")
        return PaletteFormat::text;
    if (name == "json")
        return PaletteFormat::json;
    if (name == "css")
        return PaletteFormat::css;
    if (name == "gpl")
        return PaletteFormat::gpl;
    return std::nullopt;
}

namespace PaletteFormats {

std::string text(const GeneratedPalette& p, bool colorBlocks) {
    std::vector<Group> groups;
    for (const PaletteSection& s : p.harmonySections)
        groups.push_back({s.title, s.subtitle, &s.colors});
    groups.push_back({p.monochromatic.title, p.monochromatic.subtitle, &p.monochromatic.colors});
    groups.push_back({p.tonal.title, p.tonal.subtitle, &p.tonal.colors});
    groups.push_back({"Light theme", "", &p.lightTheme.colors});
    groups.push_back({"Dark theme", "", &p.darkTheme.colors});

    // One width for all groups keeps the hex column aligned across sections, not just within each.
    std::size_t nameWidth = 0;
    for (const Group& g : groups)
        for (const NamedColor& c : *g.colors)
            nameWidth = std::max(nameWidth, displayWidth(c.name));

    std::string out;
    if (colorBlocks)
        out += block(p.source);
    out += p.sourceName + "  " + p.source.hex() + "\n";
    for (const Group& g : groups) {
        out += "\n" + g.title;
        if (!g.subtitle.empty())
            out += " \u2014 " + g.subtitle;
        out += "\n";
        for (const NamedColor& c : *g.colors) {
            out += "  ";
            if (colorBlocks)
                out += block(c.color);
            out += padded(c.name, nameWidth) + "  " + c.color.hex();
            if (c.detail && !c.detail->empty())
                out += "  " + *c.detail;
            out += "\n";
        }
    }
    return out;
}

std::string css(const GeneratedPalette& p) {
    auto line = [](const std::string& name, const RGBAColor& c) {
        return "  --huewick-" + name + ": " + c.hex() + ";\n";
    };
    std::string out = "/* Huewick \u2014 " + p.sourceName + " (" + p.source.hex() + ") */\n:root {\n";
    for (const PaletteSection& s : p.harmonySections)
        for (const NamedColor& c : s.colors)
            out += line(s.id + "-" + suffixOf(c.id), c.color);
    for (const NamedColor& c : p.monochromatic.colors)
        out += line(p.monochromatic.id + "-" + suffixOf(c.id), c.color);
    for (const NamedColor& c : p.tonal.colors)
        out += line(p.tonal.id + "-" + suffixOf(c.id), c.color);
    for (const NamedColor& c : p.lightTheme.colors)
        out += line(c.id, c.color);
    // This block has to follow the plain :root rule: both selectors weigh the same, so the later
    // one wins in dark mode. It replaces a light theme property only where the ids match; harmony,
    // monochromatic and tonal properties are not repeated here.
    out += "}\n\n@media (prefers-color-scheme: dark) {\n  :root {\n";
    for (const NamedColor& c : p.darkTheme.colors)
        out += "  " + line(c.id, c.color);
    out += "  }\n}\n";
    return out;
}

std::string gpl(const GeneratedPalette& p) {
    std::string out = "GIMP Palette\nName: Huewick \u2014 " + p.sourceName + "\nColumns: 8\n";
    for (const NamedColor& c : p.exportColors()) {
        const auto [r, g, b] = c.color.bytes();
        char buffer[32];
        // Each channel is right-aligned to three places, so 110, 86, 207 becomes "110  86 207" and
        // a tab.
        std::snprintf(buffer, sizeof buffer, "%3d %3d %3d\t", r, g, b);
        out += buffer + c.name + "\n";
    }
    return out;
}

std::optional<std::string> render(const GeneratedPalette& p, PaletteFormat format, bool colorBlocks,
                                  std::string& error) {
    switch (format) {
    case PaletteFormat::text:
        return text(p, colorBlocks);
    case PaletteFormat::css:
        return css(p);
    case PaletteFormat::gpl:
        return gpl(p);
    case PaletteFormat::json: {
        auto encoded = JsonCodec::encodeGeneratedPalette(p);
        // The error string is written only here; on success it keeps what the caller had in it.
        if (!encoded.bytes) {
            error = encoded.error;
            return std::nullopt;
        }
        return *encoded.bytes + "\n";
    }
    }
    return std::nullopt;
}

} // namespace PaletteFormats
} // namespace huewick
