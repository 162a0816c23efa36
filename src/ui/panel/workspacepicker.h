#pragma once

#include "palette/workspacetab.h"

#include <QWidget>

#include <vector>

class QButtonGroup;

namespace huewick {

namespace ui {
class PanelButton;
}

// The segmented "Workspace" picker: one checkable button per workspace in an exclusive group.
// Screen readers see a page tab list named "Workspace" holding the tabs "Studio", "Themes" and
// "Saved", the chosen one selected.
class WorkspacePicker : public QWidget {
    Q_OBJECT

  public:
    explicit WorkspacePicker(QWidget* parent = nullptr);

    void setCurrent(WorkspaceTab tab);
    const std::vector<ui::PanelButton*>& buttons() const { return m_buttons; }

  signals:
    void picked(WorkspaceTab tab);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QButtonGroup* m_group;
    std::vector<ui::PanelButton*> m_buttons;
};

} // namespace huewick
