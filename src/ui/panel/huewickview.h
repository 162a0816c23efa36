#pragma once

#include "model/coloroffer.h"
#include "palette/workspacetab.h"

#include <QWidget>

class QDropEvent;
class QStackedLayout;

namespace huewick {

class AdjustView;
class CaptureHeader;
class PanelPage;
class SettingsView;
class HuewickModel;
class SavedWorkspace;
class StudioWorkspace;
class ThemeWorkspace;
class UtilityFooter;
class WorkspacePicker;

// The panel: header, workspace picker, the chosen workspace and the footer, in a fixed 448×680
// frame on the window background. Prominent buttons take the source colour as their tint.
// Workspaces are created the first time they are shown.
class HuewickView : public QWidget {
    Q_OBJECT

  public:
    explicit HuewickView(HuewickModel* model, QWidget* parent = nullptr);

    // Fills `window` with a view of the model at the panel's fixed size, and brings the window
    // back to the keyboard when a screen sampling ends while it shows.
    static HuewickView* hostIn(QWidget* window, HuewickModel* model);

    // Makes the hosting window as tall as `availableHeight` allows, up to the panel's height; the
    // width stays. Only the workspace area (which scrolls) gives up height: header, picker and
    // footer stay whole.
    void fitWindowHeight(int availableHeight);
    // The panel's height in `availableHeight` when its header, picker and footer (and dividers)
    // take `fixedPartsHeight`.
    static int fittedHeight(int availableHeight, int fixedPartsHeight);

    HuewickModel* model() const { return m_model; }
    CaptureHeader* header() const { return m_header; }
    UtilityFooter* footer() const { return m_footer; }
    WorkspacePicker* picker() const { return m_picker; }
    // The workspace shown now.
    QWidget* currentWorkspace() const;
    // Whether a drag that the panel takes is over it now.
    bool isDragOver() const { return m_dragOver; }

    // The Adjust view over the workspace area, and its page; made the first time it opens.
    AdjustView* adjustView() const { return m_adjustView; }
    PanelPage* adjustPage() const { return m_adjustPage; }
    PanelPage* settingsPage() const { return m_settingsPage; }
    SettingsView* settingsView() const { return m_settingsView; }

  signals:
    // A drag that the panel takes came over it, or left it (`dropped`: by a drop on it).
    void dragOverChanged(bool over, bool dropped);

  private:
    // The header, the picker row and the footer with their dividers: all but the workspace.
    int fixedPartsHeight() const;
    void showTab(WorkspaceTab tab, bool animated);
    QWidget* workspace(WorkspaceTab tab);
    void refreshTint();
    void refreshAdjust();
    static void scrollToTop(QWidget* workspace);
    void fixTabOrder();
    // Drags over the panel: taken when the model takes their colour or image. With `readImage`
    // false, image data is only noted as there (it comes from the other program at each read).
    ColorOffer dragOffer(const QDropEvent* event, bool readImage) const;

  protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

    HuewickModel* m_model;
    CaptureHeader* m_header;
    WorkspacePicker* m_picker;
    QWidget* m_area;
    QStackedLayout* m_stack;
    UtilityFooter* m_footer;
    StudioWorkspace* m_studio = nullptr;
    ThemeWorkspace* m_themes = nullptr;
    SavedWorkspace* m_saved = nullptr;
    WorkspaceTab m_shown = WorkspaceTab::studio;
    bool m_dragOver = false;
    PanelPage* m_adjustPage = nullptr;
    AdjustView* m_adjustView = nullptr;
    PanelPage* m_settingsPage = nullptr;
    SettingsView* m_settingsView = nullptr;
    void refreshSettings();
};

} // namespace huewick
