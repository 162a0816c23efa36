#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace huewick {

// The panel's three workspaces; the raw value is also the title the picker shows.
enum class WorkspaceTab { studio, themes, saved };

// Every tab, in picker order.
inline constexpr std::array<WorkspaceTab, 3> kAllWorkspaceTabs{WorkspaceTab::studio, WorkspaceTab::themes,
                                                               WorkspaceTab::saved};

// "Studio", "Themes" or "Saved".
std::string_view rawValue(WorkspaceTab tab);

// The tab whose raw value is exactly `raw` ("Studio", not "studio"), or nullopt.
std::optional<WorkspaceTab> workspaceTabFromRawValue(std::string_view raw);

} // namespace huewick
