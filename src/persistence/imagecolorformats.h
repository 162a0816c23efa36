#pragma once

#include "palette/imagecolor.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// How `huewick-cli image` prints an image's colours, and the files they are exported as. The
// title names where they came from (a file name, "the clipboard"); it is written on one line.
namespace huewick::ImageColorFormats {

enum class Format { text, json, css, gpl };
std::optional<Format> formatFromName(std::string_view name);

// A share as people read it: "38 %" (rounded, halves away from zero); "<1 %" below a half.
std::string shareText(double share);
// The colour's descriptive name ("Vivid Coral").
std::string nameOf(const ImageColor& color);

// One line per colour: "#D0312D  38 %  Red".
std::string text(const std::vector<ImageColor>& colors);
// A JSON array of {"hex", "name", "share"} in the pretty, key-sorted form of the saved file.
std::string json(const std::vector<ImageColor>& colors);
// CSS custom properties --huewick-image-1 … in :root, each with its name and share in a comment.
std::string css(const std::vector<ImageColor>& colors, std::string_view title);
// A GIMP palette "Huewick — <title>", each colour named "<name> <share>".
std::string gpl(const std::vector<ImageColor>& colors, std::string_view title);

std::string render(const std::vector<ImageColor>& colors, Format format, std::string_view title);

} // namespace huewick::ImageColorFormats
