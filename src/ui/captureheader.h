#pragma once

#include <QWidget>

namespace huewick {

class DraggableColorView;
class HuewickModel;

namespace ui {
class CopyMark;
class PanelButton;
class TextLabel;
} // namespace ui

// The top of the panel: the source swatch (click copies, drag carries the colour), the brand line,
// the source colour's name and hex text, and the Sample and Copy buttons. While a colour-vision
// simulation is on, a chip in the brand line names it ("Deuteranopia ×"); clicking it turns it off.
class CaptureHeader : public QWidget {
    Q_OBJECT

public:
    explicit CaptureHeader(HuewickModel* model, QWidget* parent = nullptr);

    DraggableColorView* sourceSwatch() const { return m_swatch; }
    ui::PanelButton* sampleButton() const { return m_sample; }
    ui::PanelButton* copyButton() const { return m_copy; }
    ui::PanelButton* colorVisionChip() const { return m_visionChip; }

    // The tint of the panel: the source colour, and the colour text takes on it.
    QColor tint() const;

private:
    void refreshSource();
    void refreshSampling();
    void refreshMark();
    void refreshColorVision();

    HuewickModel* m_model;
    DraggableColorView* m_swatch;
    ui::CopyMark* m_mark;
    ui::TextLabel* m_name;
    ui::TextLabel* m_hex;
    ui::PanelButton* m_sample;
    ui::PanelButton* m_copy;
    ui::PanelButton* m_visionChip;
};

} // namespace huewick
