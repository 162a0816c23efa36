#pragma once

#include <QWidget>

class QMenu;

namespace huewick {

class HuewickModel;

namespace ui {
class PanelButton;
class StatusLine;
} // namespace ui

// The bottom of the panel: the status line, "Save + Install", and the menu with
// "Open System Colors", "Export Palette…" and "Quit Huewick".
class UtilityFooter : public QWidget {
    Q_OBJECT

  public:
    explicit UtilityFooter(HuewickModel* model, QWidget* parent = nullptr);

    ui::PanelButton* saveButton() const { return m_save; }
    ui::PanelButton* menuButton() const { return m_menuButton; }
    QMenu* menu() const { return m_menu; }
    ui::StatusLine* statusLine() const { return m_status; }

    void setTint(const QColor& fill, const QColor& text);

  private:
    void refreshStatus();

    HuewickModel* m_model;
    ui::StatusLine* m_status;
    ui::PanelButton* m_save;
    ui::PanelButton* m_menuButton;
    QMenu* m_menu;
};

} // namespace huewick
