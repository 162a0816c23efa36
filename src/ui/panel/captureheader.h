#pragma once

#include <QList>
#include <QWidget>

class QHBoxLayout;
class QLineEdit;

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
    // Opens and closes the Adjust view (checked while it shows).
    ui::PanelButton* adjustButton() const { return m_adjust; }
    ui::PanelButton* colorVisionChip() const { return m_visionChip; }
    // The recent colours' small swatches, newest first.
    const QList<DraggableColorView*>& recentSwatches() const { return m_recent; }
    // The text field that opens over the hex text (hidden until then, and made on first use).
    QLineEdit* hexField();

    // Opens the hex text for typing, its text selected (a click on the hex text, a double click
    // on the name, Ctrl+L or F2). Enter applies it through the model; Escape or leaving the field
    // closes it and changes nothing; a text that is no colour keeps it open, outlined in red.
    void beginEditing();
    // The drop outline around the source swatch, while a drag with a colour hovers over the panel.
    void setDropOutline(bool shown);
    bool hasDropOutline() const;

    // The tint of the panel: the source colour, and the colour text takes on it.
    QColor tint() const;

  signals:
    // The recent swatches were made anew (the panel fixes its keyboard order).
    void recentSwatchesChanged();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void refreshSource();
    void refreshRecent();
    void endEditing();
    void submitText();
    void setFieldInvalid(bool invalid);
    void refreshSampling();
    void refreshMark();
    void showMark(bool shown, bool animated = true);
    void refreshColorVision();

    HuewickModel* m_model;
    DraggableColorView* m_swatch;
    ui::CopyMark* m_mark;
    ui::TextLabel* m_name;
    ui::TextLabel* m_hex;
    ui::PanelButton* m_sample;
    ui::PanelButton* m_copy;
    ui::PanelButton* m_adjust;
    ui::PanelButton* m_visionChip;
    QLineEdit* m_field = nullptr;
    QWidget* m_dropOutline;
    QHBoxLayout* m_hexLine;
    QList<DraggableColorView*> m_recent;
};

} // namespace huewick
