#pragma once

#include <QWidget>

class QVBoxLayout;

namespace huewick {

namespace ui {
class PanelButton;
class TextLabel;
} // namespace ui

// A page shown inside the panel over its workspace area (the Adjust view): a title row with a
// Done button above the page's own content. Done and Escape ask for it to close (`doneRequested`);
// whoever owns the page decides, through the model, whether it shows. The page lies over the
// top of the area, as tall as its content needs (or over the whole area when it fills it), so
// the workspace beneath stays in view and follows what the page changes.
class PanelPage : public QWidget {
    Q_OBJECT

  public:
    enum class Cover { content, wholeArea };

    PanelPage(const QString& title, QWidget* area, Cover cover = Cover::content);

    // The page's content goes here, below the title row.
    QVBoxLayout* contentLayout() const { return m_content; }
    ui::PanelButton* doneButton() const { return m_done; }

    // Shows the page over the area with the keyboard on `focus` (or the page's first control),
    // and hides it again, giving the keyboard back to `returnTo` when it had it.
    void showOver(QWidget* focus = nullptr);
    void hideAgain(QWidget* returnTo);

  signals:
    void doneRequested();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    void place();

    QWidget* m_area;
    Cover m_cover;
    QVBoxLayout* m_content;
    ui::TextLabel* m_title;
    ui::PanelButton* m_done;
};

} // namespace huewick
