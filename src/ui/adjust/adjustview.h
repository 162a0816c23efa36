#pragma once

#include "color/oklchchannels.h"

#include <QList>
#include <QWidget>

class QLineEdit;

namespace huewick {

class ChannelSlider;
class FallbackNotice;
class HuewickModel;
class PanelPage;

// The Adjust view: four rows, Lightness, Chroma, Hue and Alpha, each a painted slider and a
// number field, and under them the line that says when the colour asked for lies outside sRGB
// and which colour stands for it. It shows the model's adjustment and calls its commands; it
// lives on a PanelPage over the workspace area.
class AdjustView : public QWidget {
    Q_OBJECT

  public:
    AdjustView(HuewickModel* model, QWidget* parent = nullptr);

    ChannelSlider* slider(OklchChannel channel) const;
    QLineEdit* field(OklchChannel channel) const;
    FallbackNotice* fallbackLine() const { return m_fallback; }
    // The sliders and fields in keyboard order.
    QList<QWidget*> focusChain() const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void refreshFields();
    void refreshFallback();
    void submit(OklchChannel channel);
    void setFieldInvalid(QLineEdit* field, bool invalid);

    HuewickModel* m_model;
    QList<ChannelSlider*> m_sliders;
    QList<QLineEdit*> m_fields;
    FallbackNotice* m_fallback;
};

} // namespace huewick
