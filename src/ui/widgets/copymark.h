#pragma once

#include <QColor>
#include <QWidget>

#include <optional>

class QVariantAnimation;

namespace huewick::ui {

// The check mark over a copied swatch. It scales up from nothing while fading in, and scales
// down while fading out; it takes no clicks, so presses reach the swatch beneath.
class CopyMark : public QWidget {
    Q_OBJECT

  public:
    // `points`: the size of the bold symbol's font. The mark starts hidden, with no size: its
    // owner places it (at sizeHint()) before it shows it.
    CopyMark(double points, QWidget* parent);

    void setColor(const QColor& color);
    // Shows or hides the mark; `animated` plays the scale-and-fade, otherwise it switches at once.
    void setShown(bool shown, bool animated = true);
    bool isShown() const { return m_shown; }
    double progress() const { return m_progress; }

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QColor m_color;
    bool m_shown = false;
    double m_progress = 0;
    double side() const;

    double m_points;
    mutable std::optional<double> m_side;
    QVariantAnimation* m_animation = nullptr;
};

} // namespace huewick::ui
