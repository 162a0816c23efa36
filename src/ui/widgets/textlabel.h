#pragma once

#include "ui/widgets/uistyle.h"

#include <QLabel>

#include <optional>

class QVariantAnimation;

namespace huewick::ui {

// A plain-text label in one of the text levels, cut to one line with an ellipsis (or, when word
// wrap is on, wrapped in balanced lines). It keeps the full text, so screen readers read all of
// it, and takes its colour from the current palette at paint time, so it follows light and dark
// desktops.
// An optional symbol is drawn before the text.
class TextLabel : public QLabel {
    Q_OBJECT

  public:
    // How a new text replaces the old one: at once; the old text fading into the new; or, for
    // digits, each changed character rolling up (the old one leaves upwards, the new one comes up
    // from below), as a number counting upwards. Unchanged characters stay put.
    enum class ContentTransition { none, interpolate, numericText };

    explicit TextLabel(const QString& text = {}, QWidget* parent = nullptr);

    // Sets the text (at once, for screen readers too) and plays `transition` from the old one.
    void setText(const QString& text, ContentTransition transition);
    using QLabel::setText;
    // True while a content transition plays; the text before it began.
    bool isTransitioning() const;
    const QString& previousText() const { return m_previousText; }

    void setLevel(Level level);
    // A fixed colour instead of a level (null QColor: back to the level).
    void setFixedColor(const QColor& color);
    void setSymbol(const QString& name);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    double symbolSide() const;
    void paintLine(QPainter& painter, const QRect& area);

    static constexpr int kTransitionMilliseconds = 320;

    struct MeasuredHint {
        QString text;
        QFont font;
        QString symbol;
        QSize size;
        int advance; // of the text alone
    };
    // The size hint and the text's advance, measured once for each text, font and symbol.
    const MeasuredHint& measured() const;
    mutable std::optional<MeasuredHint> m_hint;

    Level m_level = Level::primary;
    QColor m_fixedColor;
    QString m_symbol;
    QString m_previousText;
    ContentTransition m_transition = ContentTransition::none;
    double m_progress = 1;
    QVariantAnimation* m_animation = nullptr;
};

} // namespace huewick::ui
