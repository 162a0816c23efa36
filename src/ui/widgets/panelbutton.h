#pragma once

#include <QColor>
#include <QPushButton>

namespace huewick::ui {

// The panel's buttons, painted alike on every desktop style:
// prominent (filled with the tint, text in its readable colour), bordered (a quiet fill),
// borderless (text only, a fill on hover), destructive (borderless in red) and segment (one
// choice of the workspace picker). Keyboard focus shows as the panel's focus ring (FocusRing).
class PanelButton : public QPushButton {
    Q_OBJECT

  public:
    enum class Kind { prominent, bordered, borderless, destructive, segment };

    PanelButton(Kind kind, const QString& text = {}, QWidget* parent = nullptr);

    Kind kind() const { return m_kind; }

    // The fill of a prominent button and the colour its text is drawn in.
    void setTint(const QColor& fill, const QColor& text);
    // The symbol shown before the text (one of ours).
    void setSymbol(const QString& name);

    // The title as painted: the whole text whenever it fits in the button, else cut with "…".
    QString displayedText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    // Enter and Return press the button, as Space does.
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

  private:
    void applyColors();
    QColor textColor() const;

    Kind m_kind;
    QColor m_tint;
    QColor m_tintText;
    QString m_symbol;
    bool m_hovered = false;
    bool m_applying = false;
};

} // namespace huewick::ui
