/*
 * Turns a generated palette into the bytes of seven output formats and writes them to disk.
 * `render` picks the builder for a format and hands JSON and ASE on to JsonCodec and
 * SwatchExchange; `file` adapts the result for use as a file, and `writeFile` passes that to
 * FileAccess. The design tokens and the Tailwind object are both assembled with ObjectWriter: an
 * inner object is finished in its own string before it becomes a member of the outer one.
 */
#include "persistence/paletteformats.h"

#include "color/cssformat.h"
#include "palette/swatchexchange.h"
#include "palette/uniquenames.h"
#include "persistence/fileaccess.h"
#include "persistence/jsoncodec.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace huewick {
namespace {

// Characters as a terminal counts them (code points; the names are Latin text).
std::size_t displayWidth(std::string_view s) {
    // Counts the bytes that are not UTF-8 continuation bytes (binary 10xxxxxx). "é" is 0xC3 0xA9:
    // 0xC3 & 0xC0 is 0xC0 and counts, 0xA9 & 0xC0 is 0x80 and does not, so its width is 1.
    return static_cast<std::size_t>(std::count_if(
        s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::string padded(std::string_view s, std::size_t width) {
    std::string out(s);
    const std::size_t w = displayWidth(s);
    // The subtraction is unsigned: without this test, a name wider than the column would ask for a
    // huge number of spaces.
    if (w < width)
        out.append(width - w, ' ');
    return out;
}

std::string block(const RGBAColor& c) {
    const auto [r, g, b] = c.bytes();
    // With three-digit channels the sequence is 26 characters plus the terminator, so it fits.
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "\x1b[48;2;%d;%d;%dm  \x1b[0m ", r, g, b);
    return buffer;
}

struct Group {
    std::string title;
    std::string subtitle;
    // Points into the palette given to `text`, so a group must not outlive that palette.
    const std::vector<NamedColor>* colors;
};

// The part of an entry id after the section's prefix: "analogous.2" -> "2", "tone.50" -> "50".
std::string suffixOf(const std::string& id) {
    // Cuts at the last dot; an id without a dot is returned whole.
    const auto dot = id.rfind('.');
    return dot == std::string::npos ? id : id.substr(dot + 1);
}

} // namespace

std::optional<PaletteFormat> paletteFormatFromName(std::string_view name) {
    // Names match exactly, case included: "CSS" gives nullopt.
    if (name == "text")
        return PaletteFormat::text;
    if (name == "json")
        return PaletteFormat::json;
    if (name == "css")
        return PaletteFormat::css;
    if (name == "gpl")
        return PaletteFormat::gpl;
    if (name == "tokens")
        return PaletteFormat::tokens;
    if (name == "tailwind")
        return PaletteFormat::tailwind;
    if (name == "ase")
        return PaletteFormat::ase;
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

    // The width is taken over all groups before anything is printed, so the hex column lines up
    // across sections too. If the widest name has 11 characters, a name of 5 gets 6 spaces after
    // it.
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
        return "  --huewick-" + name + ": " + CssFormat::hex(c) + ";\n";
    };
    std::string out =
        "/* Huewick \u2014 " + p.sourceName + " (" + CssFormat::hex(p.source) + ") */\n:root {\n";
    out += line("source", p.source);
    // The section's id and the entry's suffix make the name: entry "analogous.2" in a section
    // "analogous" becomes --huewick-analogous-2.
    for (const PaletteSection& s : p.harmonySections)
        for (const NamedColor& c : s.colors)
            out += line(s.id + "-" + suffixOf(c.id), c.color);
    for (const NamedColor& c : p.monochromatic.colors)
        out += line(p.monochromatic.id + "-" + suffixOf(c.id), c.color);
    for (const NamedColor& c : p.tonal.colors)
        out += line(p.tonal.id + "-" + suffixOf(c.id), c.color);
    for (const NamedColor& c : p.lightTheme.colors)
        out += line(c.id, c.color);
    // Both blocks select :root with equal specificity, so the dark one must come second: there a
    // dark role replaces the light role of the same id.
    out += "}\n\n@media (prefers-color-scheme: dark) {\n  :root {\n";
    for (const NamedColor& c : p.darkTheme.colors)
        out += "  " + line(c.id, c.color);
    out += "  }\n}\n";
    return out;
}

std::string gpl(const GeneratedPalette& p) {
    std::string out = "GIMP Palette\nName: Huewick \u2014 " + p.sourceName + "\nColumns: 8\n";
    // A program finds a palette's colours by name: each is unique, as in the installed list.
    UniqueNames names;
    for (const NamedColor& c : p.exportColors()) {
        const auto [r, g, b] = c.color.bytes();
        char buffer[32];
        // Channels are right-aligned to three places, so 255, 8, 16 gives "255   8  16" and a tab
        // before the name. A row has no place for alpha.
        std::snprintf(buffer, sizeof buffer, "%3d %3d %3d\t", r, g, b);
        out += buffer + names.add(c.name) + "\n";
    }
    return out;
}

namespace {

// "Vivid Coral" -> "vivid-coral".
std::string kebabCase(std::string_view name) {
    std::string out;
    // A run of other characters becomes one dash, and none is written at the start: " Sky --
    // Blue!" leaves the loop as "sky-blue-", and the trimming below drops the last dash.
    for (char c : name) {
        // std::isalnum is undefined for a negative char, which a byte of a non-ASCII letter can
        // be.
        const auto u = static_cast<unsigned char>(c);
        if (std::isalnum(u)) {
            out += static_cast<char>(std::tolower(u));
        } else if (!out.empty() && out.back() != '-') {
            out += '-';
        }
    }
    while (!out.empty() && out.back() == '-')
        out.pop_back();
    // A name without a letter or digit would otherwise give an empty key.
    return out.empty() ? "color" : out;
}

// Writes `"key": value` members of one object at an indent, separated by commas.
class ObjectWriter {
  public:
    // `out` must already hold the opening brace and must outlive the writer, which appends to it
    // by reference. `depth` is the members' indent in steps of two spaces; it must be at least 1,
    // since `close` indents by one step less.
    ObjectWriter(std::string& out, int depth) : m_out(out), m_depth(depth) {}
    // Only the key is quoted here; `value` goes in as it is, so it must already be valid JSON.
    void member(const std::string& key, const std::string& value) {
        // The comma goes before each member but the first, so the last one needs no special case
        // and no comma trails.
        m_out += m_first ? "\n" : ",\n";
        m_first = false;
        m_out.append(static_cast<std::size_t>(m_depth) * 2, ' ');
        m_out += JsonCodec::quote(key) + ": " + value;
    }
    // Returns the ending instead of appending it, so the caller has to join it to the string once
    // all members are written.
    std::string close() const {
        return "\n" + std::string(static_cast<std::size_t>(m_depth - 1) * 2, ' ') + "}";
    }

  private:
    std::string& m_out;
    int m_depth;
    bool m_first = true;
};

std::string token(const NamedColor& c) {
    std::string description = c.name;
    if (c.detail && !c.detail->empty())
        description += " \u2014 " + *c.detail;
    return "{\"$type\": \"color\", \"$value\": " + JsonCodec::quote(CssFormat::hex(c.color)) +
           ", \"$description\": " + JsonCodec::quote(description) + "}";
}

// Keys are the id suffixes, so "tone.50" is stored under "50". Repeats are not checked: two ids
// with the same suffix would give a duplicate key.
std::string tokenGroup(const std::vector<NamedColor>& colors, int depth) {
    std::string out = "{";
    ObjectWriter group(out, depth);
    for (const NamedColor& c : colors)
        group.member(suffixOf(c.id), token(c));
    return out + group.close();
}

} // namespace

std::string tokens(const GeneratedPalette& p) {
    std::string out = "{";
    ObjectWriter root(out, 1);
    // The source is wrapped as a NamedColor to go through `token`, which reads its name, detail
    // and colour but not its id.
    root.member("source", token(NamedColor{"source", p.sourceName, p.source, std::nullopt}));
    for (const PaletteSection& s : p.harmonySections)
        root.member(s.id, tokenGroup(s.colors, 2));
    root.member(p.monochromatic.id, tokenGroup(p.monochromatic.colors, 2));
    root.member(p.tonal.id, tokenGroup(p.tonal.colors, 2));
    root.member("light", tokenGroup(p.lightTheme.colors, 2));
    root.member("dark", tokenGroup(p.darkTheme.colors, 2));
    return out + root.close() + "\n";
}

std::string tailwind(const GeneratedPalette& p) {
    std::string out = "{";
    ObjectWriter root(out, 1);
    std::string colors = "{";
    ObjectWriter palette(colors, 2);
    std::string scale = "{";
    // Depth 3 puts the steps at six spaces and their closing brace at four, level with the keys
    // that `palette` writes at depth 2.
    ObjectWriter steps(scale, 3);
    for (const NamedColor& c : p.tonal.colors)
        steps.member(c.name, JsonCodec::quote(CssFormat::hex(c.color)));
    palette.member("source", JsonCodec::quote(CssFormat::hex(p.source)));
    palette.member(kebabCase(p.sourceName), scale + steps.close());
    for (const NamedColor& c : p.lightTheme.colors)
        palette.member(c.id, JsonCodec::quote(CssFormat::hex(c.color)));
    std::string dark = "{";
    ObjectWriter darkRoles(dark, 3);
    for (const NamedColor& c : p.darkTheme.colors)
        darkRoles.member(c.id, JsonCodec::quote(CssFormat::hex(c.color)));
    palette.member("dark", dark + darkRoles.close());
    root.member("colors", colors + palette.close());
    return out + root.close() + "\n";
}

Result<std::string> render(const GeneratedPalette& p, PaletteFormat format, bool colorBlocks) {
    using Rendered = Result<std::string>;
    // Every enumerator returns from the switch, so the failure at the end is reached only by a
    // value outside the enum. `colorBlocks` matters to the text format alone.
    switch (format) {
    case PaletteFormat::text:
        return Rendered::success(text(p, colorBlocks));
    case PaletteFormat::css:
        return Rendered::success(css(p));
    case PaletteFormat::gpl:
        return Rendered::success(gpl(p));
    case PaletteFormat::tokens:
        return Rendered::success(tokens(p));
    case PaletteFormat::tailwind:
        return Rendered::success(tailwind(p));
    case PaletteFormat::ase:
        return Rendered::success(SwatchExchange::write(p));
    case PaletteFormat::json: {
        auto encoded = JsonCodec::encodeGeneratedPalette(p);
        if (!encoded.value)
            return Rendered::failure(std::move(encoded.error));
        return Rendered::success(*encoded.value + "\n");
    }
    }
    return Rendered::failure("not a palette format");
}

Result<std::string> file(const GeneratedPalette& p, PaletteFormat format) {
    // `tailwind` ends in exactly one line break; it is removed so that the semicolon follows the
    // closing brace directly.
    if (format == PaletteFormat::tailwind) {
        std::string object = tailwind(p);
        object.pop_back(); // the line break
        return Result<std::string>::success("module.exports = " + object + ";\n");
    }
    return render(p, format, false);
}

Result<void, QString> writeFile(const QString& path, const GeneratedPalette& p, PaletteFormat format) {
    // Rendering comes first, so a palette that cannot be encoded fails before the path is touched.
    const Result<std::string> bytes = file(p, format);
    if (!bytes)
        return Result<void, QString>::failure(
            QStringLiteral("Could not write %1: %2").arg(path, QString::fromStdString(bytes.error)));
    // The string may hold binary ASE data; the conversion goes by its length, so zero bytes
    // survive.
    return FileAccess::writeExport(path, QByteArray::fromStdString(*bytes.value));
}

const std::vector<ExportFormat>& exportFormats() {
    // Built once, on the first call, so the returned reference stays valid for later callers. The
    // terminal listing is not among the entries.
    static const std::vector<ExportFormat> formats{
        {PaletteFormat::gpl, "GIMP palette", ".gpl"},
        {PaletteFormat::css, "CSS variables", ".css"},
        {PaletteFormat::json, "JSON", ".json"},
        {PaletteFormat::tokens, "Design tokens", ".tokens.json"},
        {PaletteFormat::tailwind, "Tailwind colors", ".js"},
        {PaletteFormat::ase, "Adobe Swatch Exchange", ".ase"},
    };
    return formats;
}

} // namespace PaletteFormats
} // namespace huewick
