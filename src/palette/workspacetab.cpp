/*
 * Maps two enums to fixed texts and back, matching letter case exactly. Tabs are parsed by
 * comparing with rawValue(), but appearances spell their texts in both directions, which must
 * change together.
 */
#include "palette/workspacetab.h"
#include "palette/appearance.h"

namespace huewick {

std::string_view rawValue(WorkspaceTab tab) {
    switch (tab) {
    case WorkspaceTab::studio:
        return "Studio";
    case WorkspaceTab::themes:
        return "Themes";
    case WorkspaceTab::saved:
        return "Saved";
    }
    // Reached only by a value outside the enumerators.
    return "Studio";
}

std::optional<WorkspaceTab> workspaceTabFromRawValue(std::string_view raw) {
    // A tab left out of kAllWorkspaceTabs would never be recognised here.
    for (WorkspaceTab tab : kAllWorkspaceTabs)
        if (rawValue(tab) == raw)
            return tab;
    return std::nullopt;
}

std::string_view rawValue(Appearance appearance) {
    return appearance == Appearance::dark ? "dark" : "light";
}

std::optional<Appearance> appearanceFromRawValue(std::string_view raw) {
    if (raw == "light")
        return Appearance::light;
    if (raw == "dark")
        return Appearance::dark;
    return std::nullopt;
}

} // namespace huewick
