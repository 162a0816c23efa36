#pragma once

#include "palette/savedpalette.h"

#include <QWidget>

#include <functional>
#include <optional>

namespace huewick {

namespace ui {
class ColorStrip;
class PanelButton;
class TextLabel;
} // namespace ui

// One saved palette: its name, when it was saved, Use / Install / Delete, and a strip of its first
// twelve colours. It knows nothing of the model; its three actions are bound by the workspace and
// get a copy of the palette the row shows when the button is pressed (the list may change while
// they run). A row shows nothing until it is given a palette.
class SavedPaletteRow : public QWidget {
    Q_OBJECT

  public:
    using Action = std::function<void(const SavedPalette&)>;
    SavedPaletteRow(Action onUse, Action onInstall, Action onDelete, QWidget* parent = nullptr);

    void setSavedPalette(const SavedPalette& palette);
    // The colours the strip paints (the palette's own, or as a colour-vision simulation shows them).
    void setStripColors(const std::vector<NamedColor>& colors);
    const std::optional<SavedPalette>& savedPalette() const { return m_palette; }

    // The buttons in keyboard order.
    QList<QWidget*> focusChain() const;

    // The saving time as the panel shows it: abbreviated date and short time, in the user's locale
    // and time zone ("Mar 4, 2025, 9:41 AM" in English).
    static QString formattedDate(const Timestamp& time);

  private:
    std::optional<SavedPalette> m_palette;
    ui::TextLabel* m_name;
    ui::TextLabel* m_date;
    ui::PanelButton* m_use;
    ui::PanelButton* m_install;
    ui::PanelButton* m_delete;
    ui::ColorStrip* m_strip;
};

} // namespace huewick
