#pragma once

#include "palette/savedpalette.h"

#include <QWidget>

#include <functional>

namespace huewick {

namespace ui {
class ColorStrip;
class PanelButton;
class TextLabel;
} // namespace ui

// One saved palette: its name, when it was saved, Use / Install / Delete, and a strip of its first
// twelve colours. It knows nothing of the model; its three actions are bound by the workspace.
class SavedPaletteRow : public QWidget {
    Q_OBJECT

public:
    SavedPaletteRow(const SavedPalette& palette, std::function<void()> onUse, std::function<void()> onInstall,
                    std::function<void()> onDelete, QWidget* parent = nullptr);

    void setSavedPalette(const SavedPalette& palette);
    // The colours the strip paints (the palette's own, or as a colour-vision simulation shows them).
    void setStripColors(const std::vector<NamedColor>& colors);
    const SavedPalette& savedPalette() const { return m_palette; }

    // The buttons in keyboard order.
    QList<QWidget*> focusChain() const;

    // The saving time as the panel shows it: abbreviated date and short time, in the user's locale
    // and time zone ("Mar 4, 2025, 9:41 AM" in English).
    static QString formattedDate(const Timestamp& time);

private:
    SavedPalette m_palette;
    ui::TextLabel* m_name;
    ui::TextLabel* m_date;
    ui::PanelButton* m_use;
    ui::PanelButton* m_install;
    ui::PanelButton* m_delete;
    ui::ColorStrip* m_strip;
};

} // namespace huewick
