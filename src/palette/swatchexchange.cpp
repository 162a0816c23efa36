/*
 * Serialises swatch groups into big-endian bytes. Each block's body is built as a string first, so
 * that its length is known when the block's header is written; the blocks likewise gather in a
 * string of their own, because the file header in front of them needs their count. A generated
 * palette is flattened into groups, given distinct names and passed to the group writer.
 */
#include "palette/swatchexchange.h"

#include "color/utf8.h"
#include "palette/uniquenames.h"

#include <bit>
#include <cstdint>

namespace huewick::SwatchExchange {
namespace {

constexpr std::uint16_t kGroupStart = 0xC001;
constexpr std::uint16_t kGroupEnd = 0xC002;
constexpr std::uint16_t kColorEntry = 0x0001;
constexpr std::uint16_t kNormalColor = 2;

void put16(std::string& out, std::uint16_t v) {
    out += static_cast<char>(v >> 8);
    out += static_cast<char>(v & 0xFF);
}

void put32(std::string& out, std::uint32_t v) {
    put16(out, static_cast<std::uint16_t>(v >> 16));
    put16(out, static_cast<std::uint16_t>(v & 0xFFFF));
}

void putFloat(std::string& out, float v) {
    put32(out, std::bit_cast<std::uint32_t>(v));
}

// The name's length in 16-bit units with the terminating zero, then the UTF-16BE units and the zero.
std::string name(const std::string& utf8) {
    std::string units;
    std::uint16_t count = 0;
    for (char32_t c : decodeUtf8(utf8)) {
        if (c >= 0x10000) {
            // A character beyond U+FFFF takes a surrogate pair and counts twice: U+1F600 leaves
            // 0xF600, which gives 0xD83D and 0xDE00.
            put16(units, static_cast<std::uint16_t>(0xD800 + ((c - 0x10000) >> 10)));
            put16(units, static_cast<std::uint16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
            count += 2;
        } else {
            put16(units, static_cast<std::uint16_t>(c));
            count += 1;
        }
    }
    put16(units, 0);
    std::string out;
    // The count so far leaves out the terminator, hence the one added.
    put16(out, static_cast<std::uint16_t>(count + 1));
    return out + units;
}

void block(std::string& out, std::uint16_t type, const std::string& body) {
    put16(out, type);
    // The length leaves out the six bytes of type and length. A colour named "A" has a body of 24
    // bytes: 6 for the name, 4 for "RGB ", 12 for the floats, 2 for the kind.
    put32(out, static_cast<std::uint32_t>(body.size()));
    out += body;
}

std::string colorBody(const NamedColor& c) {
    std::string body = name(c.name) + "RGB ";
    for (int byte : c.color.bytes())
        putFloat(body, static_cast<float>(byte / 255.0));
    put16(body, kNormalColor);
    return body;
}

} // namespace

std::string write(const std::vector<Group>& groups) {
    std::string blocks;
    std::uint32_t count = 0;
    for (const Group& g : groups) {
        const bool grouped = !g.title.empty();
        if (grouped) {
            block(blocks, kGroupStart, name(g.title));
            ++count;
        }
        for (const NamedColor& c : g.colors) {
            block(blocks, kColorEntry, colorBody(c));
            ++count;
        }
        if (grouped) {
            // A group end has an empty body yet counts as a block: a titled group of five colours
            // adds seven.
            block(blocks, kGroupEnd, {});
            ++count;
        }
    }
    std::string out = "ASEF";
    put16(out, 1);
    put16(out, 0);
    put32(out, count);
    return out + blocks;
}

std::string write(const GeneratedPalette& p) {
    std::vector<Group> groups;
    groups.push_back({"", {NamedColor{"source", "Source \u2014 " + p.sourceName, p.source, std::nullopt}}});
    for (const PaletteSection& s : p.harmonySections)
        groups.push_back({s.title, s.colors});
    groups.push_back({p.monochromatic.title, p.monochromatic.colors});
    groups.push_back({p.tonal.title, p.tonal.colors});
    groups.push_back({"Light theme", p.lightTheme.colors});
    groups.push_back({"Dark theme", p.darkTheme.colors});
    // Programs find a swatch by its name, across the groups: each is unique, as in the installed
    // list ("Base", "Base 2", … for the sections' base colours).
    UniqueNames names;
    // The source comes first, so it keeps its name. The groups hold copies, so the palette itself
    // stays unchanged.
    for (Group& g : groups)
        for (NamedColor& c : g.colors)
            c.name = names.add(c.name);
    return write(groups);
}

} // namespace huewick::SwatchExchange
