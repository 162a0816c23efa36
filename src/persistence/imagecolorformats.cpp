/*
 * Turns a list of image colours and their shares into one of four texts: aligned lines, JSON, CSS
 * custom properties or a GIMP palette. render() picks the writer for a Format, which
 * formatFromName() finds from a name, and hands the title to the CSS and GIMP writers alone. The
 * writers keep the order of the colours and take their names from nameOf(); shares go through
 * shareText() except in JSON, which holds the number itself.
 */
#include "persistence/imagecolorformats.h"

#include "color/colornamer.h"
#include "persistence/jsoncodec.h"

#include <cmath>
#include <cstdio>

namespace huewick::ImageColorFormats {

namespace {

// The title on one line: line breaks and other control characters become spaces.
std::string oneLine(std::string_view title) {
    std::string out;
    // The cast to unsigned keeps the bytes of non-ASCII characters, which a signed char holds as
    // negative values, from counting as control characters.
    for (const char c : title)
        out += (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) ? ' ' : c;
    return out;
}

} // namespace

std::optional<Format> formatFromName(std::string_view name) {
    if (name == "text")
        return Format::text;
    if (name == "json")
        return Format::json;
    if (name == "css")
        return Format::css;
    if (name == "gpl")
        return Format::gpl;
    return std::nullopt;
}

std::string shareText(double share) {
    const double percent = share * 100;
    // A share of 0.004 gives 0.4 and ends here, so that it is not shown as "0 %"; 0.376 gives 37.6
    // and becomes "38 %".
    if (percent < 0.5)
        return "<1 %";
    return std::to_string(static_cast<long long>(std::round(percent))) + " %";
}

std::string nameOf(const ImageColor& color) {
    return ColorNamer::name(OKLCH(color.color));
}

std::string text(const std::vector<ImageColor>& colors) {
    std::string out;
    for (const ImageColor& c : colors) {
        std::string share = shareText(c.share);
        // Pads on the left to four characters, so that "5 %" lines up with "38 %"; "100 %" is
        // longer already, and the test keeps the unsigned subtraction from wrapping.
        share.insert(0, share.size() < 4 ? 4 - share.size() : 0, ' ');
        out += c.color.hex() + "  " + share + "  " + nameOf(c) + "\n";
    }
    return out;
}

std::string json(const std::vector<ImageColor>& colors) {
    // With no elements the loop would leave out the blank line that JsonCodec's writer puts inside
    // an empty array.
    if (colors.empty())
        return "[\n\n]\n";
    std::string out = "[\n";
    for (std::size_t i = 0; i < colors.size(); ++i) {
        const ImageColor& c = colors[i];
        out += "  {\n    \"hex\" : " + JsonCodec::quote(c.color.hex()) +
               ",\n    \"name\" : " + JsonCodec::quote(nameOf(c)) +
               ",\n    \"share\" : " + JsonCodec::formatNumber(c.share) + "\n  }";
        out += i + 1 < colors.size() ? ",\n" : "\n";
    }
    return out + "]\n";
}

std::string css(const std::vector<ImageColor>& colors, std::string_view title) {
    // "*/" in a file name would end the comment early.
    std::string safeTitle = oneLine(title);
    for (std::size_t at; (at = safeTitle.find("*/")) != std::string::npos;)
        safeTitle.replace(at, 2, "* /");
    std::string out = "/* Huewick \u2014 colors from " + safeTitle + " */\n:root {\n";
    for (std::size_t i = 0; i < colors.size(); ++i)
        out += "  --huewick-image-" + std::to_string(i + 1) + ": " + colors[i].color.hex() + "; /* " +
               nameOf(colors[i]) + ", " + shareText(colors[i].share) + " */\n";
    return out + "}\n";
}

std::string gpl(const std::vector<ImageColor>& colors, std::string_view title) {
    std::string out = "GIMP Palette\nName: Huewick \u2014 " + oneLine(title) + "\nColumns: 8\n";
    for (const ImageColor& c : colors) {
        const auto [r, g, b] = c.color.bytes();
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%3d %3d %3d\t", r, g, b);
        out += buffer + nameOf(c) + " " + shareText(c.share) + "\n";
    }
    return out;
}

std::string render(const std::vector<ImageColor>& colors, Format format, std::string_view title) {
    switch (format) {
    case Format::text:
        return text(colors);
    case Format::json:
        return json(colors);
    case Format::css:
        return css(colors, title);
    case Format::gpl:
        return gpl(colors, title);
    }
    return {};
}

} // namespace huewick::ImageColorFormats
