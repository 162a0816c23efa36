/*
 * Finds which coloured fills of a theme blur together under each kind of colour vision. forTheme
 * looks the fills up by id in role order, simulates them once per vision and compares every pair
 * by OKLab distance. Alike pairs merge into groups labelled by fill index, and each vision with a
 * match yields the groups as names and as one sentence. The constant id list is the only thing
 * kept between calls.
 */
#include "palette/lookalikewarnings.h"

#include "color/oklch.h"

#include <algorithm>
#include <numeric>

namespace huewick::LookAlikeWarnings {
namespace {

// Only an ASCII capital at the front changes, so a display name can stand inside a sentence; an
// empty name stays empty.
std::string lowerFirst(std::string_view name) {
    std::string out(name);
    if (!out.empty() && out[0] >= 'A' && out[0] <= 'Z')
        out[0] = static_cast<char>(out[0] - 'A' + 'a');
    return out;
}

// "A", "A and B", "A, B and C".
std::string listed(const std::vector<std::string>& names) {
    std::string out;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0)
            out += i + 1 == names.size() ? " and " : ", ";
        out += names[i];
    }
    return out;
}

} // namespace

const std::vector<std::string>& fillIds() {
    static const std::vector<std::string> ids = {"primary", "secondary", "accent",
                                                 "success", "warning",   "error"};
    return ids;
}

std::vector<Warning> forTheme(const ThemePalette& theme) {
    // These point into theme.colors, so they hold only while the theme is alive and unchanged.
    std::vector<const NamedColor*> fills;
    for (const std::string& id : fillIds()) {
        const auto it = std::find_if(theme.colors.begin(), theme.colors.end(),
                                     [&](const NamedColor& c) { return c.id == id; });
        if (it != theme.colors.end())
            fills.push_back(&*it);
    }
    std::vector<Warning> warnings;
    for (ColorVision vision : allColorVisions()) {
        std::vector<RGBAColor> seen;
        seen.reserve(fills.size());
        for (const NamedColor* fill : fills)
            seen.push_back(simulateColorVision(fill->color, vision));
        // Group alike fills: each fill joins the group of the first earlier fill it is alike with,
        // and groups it bridges are merged.
        std::vector<std::size_t> group(fills.size());
        std::iota(group.begin(), group.end(), 0);
        bool any = false;
        for (std::size_t i = 0; i < fills.size(); ++i)
            for (std::size_t j = i + 1; j < fills.size(); ++j)
                if (oklabDistance(seen[i], seen[j]) < kThreshold) {
                    any = true;
                    // Keeping the smaller label makes each label the lowest index in its group. If
                    // 0 and 2 are alike, then 2 and 5, the labels end as 0, 1, 0, 3, 4, 0. All
                    // labels are rewritten, since earlier members would otherwise stay behind.
                    const std::size_t from = std::max(group[i], group[j]), to = std::min(group[i], group[j]);
                    for (std::size_t& g : group)
                        if (g == from)
                            g = to;
                }
        if (!any)
            continue;
        Warning warning{vision, {}, {}};
        for (std::size_t root = 0; root < fills.size(); ++root) {
            std::vector<std::string> names;
            for (std::size_t k = 0; k < fills.size(); ++k)
                if (group[k] == root)
                    names.push_back(fills[k]->name);
            // Skips fills that stand alone and labels emptied by a merge.
            if (names.size() > 1)
                warning.groups.push_back(names);
        }
        for (std::size_t g = 0; g < warning.groups.size(); ++g)
            warning.text += (g > 0 ? "; " : "") + listed(warning.groups[g]);
        warning.text += " look alike with " + lowerFirst(displayName(vision));
        warnings.push_back(std::move(warning));
    }
    return warnings;
}

} // namespace huewick::LookAlikeWarnings
