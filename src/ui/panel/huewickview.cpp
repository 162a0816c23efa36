#include "ui/panel/huewickview.h"

#include "model/appsettings.h"
#include "model/huewickmodel.h"
#include "model/imagepalette.h"
#include "model/oklchadjustment.h"
#include "model/sourcehistory.h"
#include "platform/colorpasteboard.h"
#include "platform/draggablecolorview.h"
#include "platform/qcolorconversion.h"
#include "ui/adjust/adjustview.h"
#include "ui/image/imagecolorcell.h"
#include "ui/image/imagepaletteview.h"
#include "ui/panel/captureheader.h"
#include "ui/panel/panelpage.h"
#include "ui/panel/statusline.h"
#include "ui/panel/transitionoverlay.h"
#include "ui/panel/utilityfooter.h"
#include "ui/panel/workspacepicker.h"
#include "ui/saved/savedworkspace.h"
#include "ui/settings/settingsview.h"
#include "ui/studio/studioworkspace.h"
#include "ui/themes/themeworkspace.h"
#include "ui/widgets/divider.h"
#include "ui/widgets/focusring.h"
#include "ui/widgets/panelbutton.h"
#include "ui/widgets/uistyle.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QScrollBar>
#include <QShortcut>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace huewick {

namespace {
constexpr int kSlideDistance = 60;
}

HuewickView* HuewickView::hostIn(QWidget* window, HuewickModel* model) {
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* view = new HuewickView(model, window);
    layout->addWidget(view);
    window->setFixedSize(ui::kPanelWidth, ui::kPanelHeight);
    // Bring the window back to the keyboard after the screen loupe closes.
    QObject::connect(model, &HuewickModel::isSamplingChanged, window, [window, model] {
        if (!model->isSampling() && window->isVisible()) {
            window->raise();
            window->activateWindow();
        }
    });
    return view;
}

HuewickView::HuewickView(HuewickModel* model, QWidget* parent) : QWidget(parent), m_model(model) {
    setObjectName(QStringLiteral("HuewickView"));
    // Lower only on a screen too small for it (fitWindowHeight).
    setFixedSize(ui::kPanelWidth, ui::kPanelHeight);
    setBackgroundRole(QPalette::Window);
    setAutoFillBackground(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_header = new CaptureHeader(model, this);
    layout->addWidget(m_header);
    layout->addWidget(new ui::Divider(0, 0, this));

    auto* pickerRow = new QWidget(this);
    auto* pickerLayout = new QHBoxLayout(pickerRow);
    pickerLayout->setContentsMargins(ui::kPanelInset, 10, ui::kPanelInset, 10);
    m_picker = new WorkspacePicker(pickerRow);
    pickerLayout->addWidget(m_picker);
    layout->addWidget(pickerRow);
    layout->addWidget(new ui::Divider(0, 0, this));

    m_area = new QWidget(this);
    m_area->setObjectName(QStringLiteral("workspaceArea"));
    // On a low screen the workspace gives up its height, below what its scroll areas would ask
    // for (their frames and hidden scroll bars, about 68): it scrolls, and the header keeps its own.
    m_area->setMinimumHeight(1);
    m_stack = new QStackedLayout(m_area);
    m_stack->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_area, 1);
    layout->addWidget(new ui::Divider(0, 0, this));

    m_footer = new UtilityFooter(model, this);
    layout->addWidget(m_footer);

    m_shown = model->selectedTab();
    m_picker->setCurrent(m_shown);
    m_stack->setCurrentWidget(workspace(m_shown));

    connect(m_picker, &WorkspacePicker::picked, model, &HuewickModel::setSelectedTab);
    connect(model, &HuewickModel::selectedTabChanged, this, [this] {
        m_picker->setCurrent(m_model->selectedTab());
        // Only changes inside an animated update (a new palette) play the transition.
        showTab(m_model->selectedTab(), m_model->isAnimatingChange());
    });
    connect(model, &HuewickModel::generatedChanged, this, &HuewickView::refreshTint);
    connect(model, &HuewickModel::colorVisionChanged, this, &HuewickView::refreshTint);
    // A new palette is a new workspace: each starts at its top again. A source adjusted or
    // undone is the same palette moved a little: the workspace stays where it was looked at.
    connect(model, &HuewickModel::generatedChanged, this, [this] {
        if (!m_model->isAnimatingChange())
            return;
        for (QWidget* shown : {static_cast<QWidget*>(m_studio), static_cast<QWidget*>(m_themes)})
            scrollToTop(shown);
    });

    auto* sample = new QShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+C")), this);
    sample->setContext(Qt::WindowShortcut);
    connect(sample, &QShortcut::activated, this, [this] {
        if (!m_model->isSampling()) // the button is disabled while a sampling waits
            m_model->beginSampling();
    });

    // Typing a colour: the header's hex text opens as a field.
    for (const char* keys : {"Ctrl+L", "F2"}) {
        auto* edit = new QShortcut(QKeySequence(QString::fromLatin1(keys)), this);
        edit->setContext(Qt::WindowShortcut);
        connect(edit, &QShortcut::activated, m_header, &CaptureHeader::beginEditing);
    }
    // Ctrl+V anywhere but in a text field (which takes its own paste first).
    auto* paste = new QShortcut(QKeySequence::Paste, this);
    paste->setContext(Qt::WindowShortcut);
    connect(paste, &QShortcut::activated, this,
            [this] { m_model->paste(ColorPasteboard::clipboardOffer()); });
    // Adjusting the colour, and stepping back and forward through the sources. In a text field
    // (the header's, the Adjust view's) the undo keys are the field's own: it takes them first.
    auto* adjust = new QShortcut(QKeySequence(QStringLiteral("Ctrl+E")), this);
    adjust->setContext(Qt::WindowShortcut);
    connect(adjust, &QShortcut::activated, &model->adjustment(), &OklchAdjustment::toggle);
    connect(&model->adjustment(), &OklchAdjustment::openChanged, this, &HuewickView::refreshAdjust);
    if (AppSettings* settings = model->settings())
        connect(settings, &AppSettings::pageOpenChanged, this, &HuewickView::refreshSettings);
    auto* undo = new QShortcut(QKeySequence(QStringLiteral("Ctrl+Z")), this);
    undo->setContext(Qt::WindowShortcut);
    connect(undo, &QShortcut::activated, &model->history(), &SourceHistory::undo);
    for (const char* keys : {"Ctrl+Shift+Z", "Ctrl+Y"}) {
        auto* redo = new QShortcut(QKeySequence(QString::fromLatin1(keys)), this);
        redo->setContext(Qt::WindowShortcut);
        connect(redo, &QShortcut::activated, &model->history(), &SourceHistory::redo);
    }
    setAcceptDrops(true);
    // An image's colours come and go at the top of the Studio: their swatches and buttons join
    // the order.
    connect(model->imagePalette(), &ImagePalette::colorsChanged, this, &HuewickView::fixTabOrder);
    connect(m_header, &CaptureHeader::recentSwatchesChanged, this, &HuewickView::fixTabOrder);

    // Over the whole window: the status popup lies in it beside the view.
    ui::FocusRing::install(window());
    refreshTint();
    fixTabOrder();
}

int HuewickView::fittedHeight(int availableHeight, int fixedPartsHeight) {
    // The workspace gives up its height first, down to nothing; header, picker and footer stay
    // whole, also where even they do not fit (their buttons are what the panel is for).
    return std::max(std::min(availableHeight, ui::kPanelHeight),
                    std::min(fixedPartsHeight, ui::kPanelHeight));
}

int HuewickView::fixedPartsHeight() const {
    return m_header->sizeHint().height() + m_picker->parentWidget()->sizeHint().height() +
           m_footer->sizeHint().height() + 3; // and the three dividers
}

void HuewickView::fitWindowHeight(int availableHeight) {
    const int height = fittedHeight(availableHeight, fixedPartsHeight());
    setFixedHeight(height);
    window()->setFixedSize(ui::kPanelWidth, height);
}

ColorOffer HuewickView::dragOffer(const QDropEvent* event, bool readImage) const {
    ColorOffer offer =
        ColorPasteboard::offer(event->mimeData(), readImage ? ColorPasteboard::ImageBytes::read
                                                            : ColorPasteboard::ImageBytes::onlyWhetherThere);
    // A drag from one of this panel's own swatches (Qt names the source only within the process).
    if (auto* source = qobject_cast<QWidget*>(event->source()))
        offer.fromThisPanel = source == this || isAncestorOf(source);
    return offer;
}

void HuewickView::dragEnterEvent(QDragEnterEvent* event) {
    const bool takes = m_model->acceptsDrop(dragOffer(event, false));
    m_header->setDropOutline(takes);
    if (takes) {
        event->acceptProposedAction();
        m_dragOver = true;
        emit dragOverChanged(true, false);
    } else {
        event->ignore();
    }
}

void HuewickView::dragMoveEvent(QDragMoveEvent* event) {
    if (m_header->hasDropOutline())
        event->acceptProposedAction();
    else
        event->ignore();
}

void HuewickView::dragLeaveEvent(QDragLeaveEvent*) {
    m_header->setDropOutline(false);
    if (m_dragOver) {
        m_dragOver = false;
        emit dragOverChanged(false, false);
    }
}

void HuewickView::dropEvent(QDropEvent* event) {
    m_header->setDropOutline(false);
    if (m_dragOver) {
        m_dragOver = false;
        emit dragOverChanged(false, true);
    }
    const ColorOffer offer = dragOffer(event, true);
    if (!m_model->acceptsDrop(offer)) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    m_model->drop(offer);
}

QWidget* HuewickView::currentWorkspace() const {
    return m_stack->currentWidget();
}

QWidget* HuewickView::workspace(WorkspaceTab tab) {
    QWidget* created = nullptr;
    switch (tab) {
    case WorkspaceTab::studio:
        if (!m_studio) {
            created = m_studio = new StudioWorkspace(m_model, ui::kPanelHeight - fixedPartsHeight(), m_area);
            connect(m_studio, &StudioWorkspace::completed, this, &HuewickView::fixTabOrder);
        }
        break;
    case WorkspaceTab::themes:
        if (!m_themes)
            created = m_themes = new ThemeWorkspace(m_model, m_area);
        break;
    case WorkspaceTab::saved:
        if (!m_saved) {
            created = m_saved = new SavedWorkspace(m_model, m_area);
            connect(m_saved, &SavedWorkspace::rowsChanged, this, &HuewickView::fixTabOrder);
        }
        break;
    }
    if (created) {
        m_stack->addWidget(created);
        fixTabOrder();
    }
    switch (tab) {
    case WorkspaceTab::studio:
        return m_studio;
    case WorkspaceTab::themes:
        return m_themes;
    case WorkspaceTab::saved:
        return m_saved;
    }
    return m_studio;
}

void HuewickView::showTab(WorkspaceTab tab, bool animated) {
    QWidget* from = m_stack->currentWidget();
    QWidget* to = workspace(tab);
    const WorkspaceTab previous = m_shown;
    m_shown = tab;
    if (from == to)
        return;
    // A workspace shown again starts at its top; only the panel hidden and shown again keeps
    // where it was.
    scrollToTop(to);
    if (!animated || !isVisible()) {
        m_stack->setCurrentWidget(to);
        fixTabOrder();
        return;
    }
    const QPixmap before = from->grab();
    m_stack->setCurrentWidget(to);
    to->setGeometry(m_area->rect());
    const QPixmap after = to->grab();
    // Studio comes from and goes to the left, Saved the right, Themes only fades.
    auto edge = [](WorkspaceTab t) {
        switch (t) {
        case WorkspaceTab::studio:
            return -kSlideDistance;
        case WorkspaceTab::saved:
            return kSlideDistance;
        case WorkspaceTab::themes:
            return 0;
        }
        return 0;
    };
    new ui::TransitionOverlay(before, after, {edge(tab), edge(previous)}, m_area);
    fixTabOrder();
}

void HuewickView::scrollToTop(QWidget* workspace) {
    if (auto* area = qobject_cast<QAbstractScrollArea*>(workspace))
        area->verticalScrollBar()->setValue(0);
}

void HuewickView::refreshAdjust() {
    const bool open = m_model->adjustment().isOpen();
    if (open && !m_adjustPage) {
        m_adjustPage = new PanelPage(QStringLiteral("Adjust"), m_area);
        m_adjustPage->setObjectName(QStringLiteral("adjustPage"));
        m_adjustView = new AdjustView(m_model, m_adjustPage);
        m_adjustPage->contentLayout()->addWidget(m_adjustView);
        connect(m_adjustPage, &PanelPage::doneRequested, &m_model->adjustment(), &OklchAdjustment::close);
    }
    if (!m_adjustPage)
        return;
    if (open)
        m_adjustPage->showOver(m_adjustView->focusChain().constFirst());
    else
        m_adjustPage->hideAgain(m_header->adjustButton());
    fixTabOrder();
}

void HuewickView::refreshSettings() {
    AppSettings* settings = m_model->settings();
    const bool open = settings && settings->isPageOpen();
    if (open && !m_settingsPage) {
        m_settingsPage = new PanelPage(QStringLiteral("Settings"), m_area);
        m_settingsPage->setObjectName(QStringLiteral("settingsPage"));
        m_settingsView = new SettingsView(m_model, m_settingsPage);
        m_settingsPage->contentLayout()->addWidget(m_settingsView);
        connect(m_settingsPage, &PanelPage::doneRequested, settings, &AppSettings::closePage);
    }
    if (!m_settingsPage)
        return;
    if (open)
        m_settingsPage->showOver(m_settingsView->focusChain().constFirst());
    else
        m_settingsPage->hideAgain(m_footer->menuButton());
    fixTabOrder();
}

void HuewickView::refreshTint() {
    // As painted: under a colour-vision simulation, the simulated source.
    const RGBAColor shown = m_model->shownColor(m_model->generated().source);
    m_footer->setTint(toQColor(shown), ui::readableOn(shown));
}

void HuewickView::fixTabOrder() {
    // Header, picker, the shown workspace's swatches and buttons, then the footer.
    // The recent colours beside the buttons, then the colour-vision chip while shown.
    QList<QWidget*> chain{m_header->sourceSwatch(), m_header->sampleButton(), m_header->copyButton(),
                          m_header->adjustButton()};
    for (auto* recent : m_header->recentSwatches())
        chain << recent;
    chain << m_header->colorVisionChip();
    // The Adjust view, while it shows, before the workspace it lies over.
    if (m_adjustPage && m_adjustPage->isVisible())
        chain << m_adjustView->focusChain() << m_adjustPage->doneButton();
    if (m_settingsPage && m_settingsPage->isVisible())
        chain << m_settingsView->focusChain() << m_settingsPage->doneButton();
    for (auto* button : m_picker->buttons())
        chain << button;
    QWidget* current = m_stack->currentWidget();
    if (current == m_saved && m_saved)
        chain += m_saved->focusChain();
    else if (current)
        // The swatches in order, and the image colours' buttons where they stand among them
        // (export and remove, then each colour's swatch and its Use), and each theme's Apply to
        // Desktop after its roles.
        for (auto* widget : current->findChildren<QWidget*>())
            if (qobject_cast<DraggableColorView*>(widget) ||
                (qobject_cast<ui::PanelButton*>(widget) &&
                 qobject_cast<ImagePaletteView*>(widget->parentWidget())) ||
                (qobject_cast<ui::PanelButton*>(widget) &&
                 qobject_cast<ImageColorCell*>(widget->parentWidget())) ||
                widget->objectName() == QLatin1String("applyToDesktop"))
                chain << widget;
    chain << m_footer->statusLine() << m_footer->saveButton() << m_footer->menuButton();
    for (int i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
}

} // namespace huewick
