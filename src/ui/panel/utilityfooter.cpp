/*
 * Builds the footer row and its menu and wires them to the model. Commands go out through
 * connections to the model and the objects it hands over. State comes back through change signals,
 * on which the footer rereads its source instead of keeping a copy. Those readers also run once
 * during construction, so the footer is right before the first signal arrives. The model must not
 * be null and has to stay alive as long as the footer may read it.
 */
#include "ui/panel/utilityfooter.h"

#include "model/appsettings.h"
#include "model/desktopcolors.h"
#include "model/huewickmodel.h"
#include "model/imagepalette.h"
#include "platform/colorpasteboard.h"
#include "ui/panel/statusline.h"
#include "ui/widgets/panelbutton.h"
#include "ui/widgets/symbolicon.h"
#include "ui/widgets/uistyle.h"

#include <QActionGroup>
#include <QApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QTextDocument>

namespace huewick {

UtilityFooter::UtilityFooter(HuewickModel* model, QWidget* parent) : QWidget(parent), m_model(model) {
    setObjectName(QStringLiteral("UtilityFooter"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(ui::kPanelInset, 11, ui::kPanelInset, 11);
    layout->setSpacing(10);

    m_status = new ui::StatusLine(this);
    m_status->setFont(ui::font(10));
    m_status->setLevel(ui::Level::secondary);
    // Ignoring the width hint keeps a long status from widening the footer; the stretch of 1 gives
    // the line what the buttons leave over.
    m_status->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    layout->addWidget(m_status, 1);

    m_save = new ui::PanelButton(ui::PanelButton::Kind::prominent, QStringLiteral("Save + Install"), this);
    m_save->setObjectName(QStringLiteral("saveButton"));
    m_save->setSymbol(QStringLiteral("square.and.arrow.down"));
    m_save->setToolTip(QStringLiteral("Save this palette and install it as the Huewick color list"));
    layout->addWidget(m_save);

    m_menuButton = new ui::PanelButton(ui::PanelButton::Kind::borderless, QString(), this);
    m_menuButton->setObjectName(QStringLiteral("menuButton"));
    m_menuButton->setSymbol(QStringLiteral("ellipsis"));
    // The button shows a symbol and no text, so screen readers need a name set by hand.
    m_menuButton->setAccessibleName(QStringLiteral("More"));
    m_menuButton->setToolTip(QStringLiteral("More"));
    // setMenu does not take ownership, so the button is made the parent and deletes the menu with
    // itself.
    m_menu = new QMenu(m_menuButton);
    m_menu->setObjectName(QStringLiteral("footerMenu"));
    // The panel's Ctrl+V does the same; the menu only shows the key.
    QAction* paste = m_menu->addAction(
        ui::SymbolIcon::icon(QStringLiteral("doc.on.clipboard"), m_menu, QPalette::WindowText),
        QStringLiteral("Paste Color\tCtrl+V"));
    paste->setObjectName(QStringLiteral("pasteColor"));
    // The clipboard is read when the entry is chosen, not when the menu is built. With the model
    // as context object, the connection ends before the captured pointer could dangle.
    connect(paste, &QAction::triggered, model, [model] { model->paste(ColorPasteboard::clipboardOffer()); });
    // The panel's Ctrl+V also reads image data (or a copied image file) when no colour is there.
    QAction* fromImage = m_menu->addAction(QStringLiteral("Colors from Image\u2026"));
    fromImage->setObjectName(QStringLiteral("colorsFromImage"));
    // Asked once, while the menu is built. imagePalette() must not be null here, unlike
    // desktopColors() and settings(), which are tested below.
    fromImage->setEnabled(model->imagePalette()->canRead());
    connect(fromImage, &QAction::triggered, model, [model] { model->imagePalette()->chooseAndRead(); });
    QAction* open =
        m_menu->addAction(ui::SymbolIcon::icon(QStringLiteral("paintpalette"), m_menu, QPalette::WindowText),
                          QStringLiteral("Open System Colors"));
    open->setObjectName(QStringLiteral("openSystemColors"));
    // "View as": the colour visions, one of five, as radio marks; the model holds the choice.
    QMenu* viewAs = m_menu->addMenu(ui::SymbolIcon::icon(QStringLiteral("eye"), m_menu, QPalette::WindowText),
                                    QStringLiteral("View as"));
    viewAs->setObjectName(QStringLiteral("viewAsMenu"));
    auto* visions = new QActionGroup(viewAs);
    visions->setExclusive(true);
    // Pairs actions with visions by position, so this submenu must hold one action per vision, in
    // the order of allColorVisions(), and nothing ahead of them. The captures are copies because
    // the lambda lives on as a slot after the constructor returns.
    auto syncChecks = [model, viewAs] {
        const auto actions = viewAs->actions();
        for (std::size_t i = 0; i < allColorVisions().size() && i < std::size_t(actions.size()); ++i)
            actions[qsizetype(i)]->setChecked(allColorVisions()[i] == model->colorVision());
    };
    for (ColorVision vision : allColorVisions()) {
        const std::string_view name = displayName(vision);
        // Built from pointer and length, since a string_view need not end in a null character.
        QAction* action = viewAs->addAction(QString::fromUtf8(name.data(), qsizetype(name.size())));
        const std::string_view raw = rawValue(vision);
        action->setObjectName(QStringLiteral("viewAs:") +
                              QString::fromUtf8(raw.data(), qsizetype(raw.size())));
        action->setCheckable(true);
        visions->addAction(action);
        // triggered comes from a user's choice, while setChecked emits toggled. So syncChecks can
        // move the mark without calling setColorVision again.
        connect(action, &QAction::triggered, model, [model, vision] { model->setColorVision(vision); });
    }
    // Has to come after the loop: before it there are no actions to check.
    syncChecks();
    connect(model, &HuewickModel::colorVisionChanged, viewAs, syncChecks);
    QAction* exportPalette = m_menu->addAction(
        ui::SymbolIcon::icon(QStringLiteral("square.and.arrow.up"), m_menu, QPalette::WindowText),
        QStringLiteral("Export Palette\u2026"));
    exportPalette->setObjectName(QStringLiteral("exportPalette"));
    // Shown while a theme of ours is on the desktop.
    if (DesktopColors* desktop = model->desktopColors()) {
        QAction* restore = m_menu->addAction(
            ui::SymbolIcon::icon(QStringLiteral("arrow.uturn.backward"), m_menu, QPalette::WindowText),
            QStringLiteral("Restore Desktop Colors"));
        restore->setObjectName(QStringLiteral("restoreDesktopColors"));
        // One slot serves both signals and reads both states afresh. While colours are applied and
        // the desktop object is busy, the entry stays in view but greyed out, so it cannot be
        // triggered a second time.
        const auto sync = [restore, desktop] {
            restore->setVisible(desktop->isApplied());
            restore->setEnabled(!desktop->isBusy());
        };
        sync();
        connect(desktop, &DesktopColors::appliedChanged, restore, sync);
        connect(desktop, &DesktopColors::busyChanged, restore, sync);
        connect(restore, &QAction::triggered, desktop, &DesktopColors::restore);
    }
    // A model without settings gets a menu without this entry.
    if (AppSettings* settings = model->settings()) {
        QAction* settingsAction =
            m_menu->addAction(ui::SymbolIcon::icon(QStringLiteral("gearshape"), m_menu, QPalette::WindowText),
                              QStringLiteral("Settings\u2026"));
        settingsAction->setObjectName(QStringLiteral("settings"));
        connect(settingsAction, &QAction::triggered, settings, &AppSettings::openPage);
    }
    m_menu->addSeparator();
    QAction* quit =
        m_menu->addAction(ui::SymbolIcon::icon(QStringLiteral("power"), m_menu, QPalette::WindowText),
                          QStringLiteral("Quit Huewick"));
    quit->setObjectName(QStringLiteral("quitHuewick"));
    m_menuButton->setMenu(m_menu);
    layout->addWidget(m_menuButton);

    connect(m_save, &QPushButton::clicked, model, &HuewickModel::saveAndInstallCurrent);
    connect(open, &QAction::triggered, model, &HuewickModel::openSystemColors);
    connect(exportPalette, &QAction::triggered, model, &HuewickModel::exportCurrentPalette);
    // Queued, so that quit runs from the event loop once the menu has finished handling the click,
    // not in the middle of it.
    connect(quit, &QAction::triggered, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    connect(model, &HuewickModel::statusChanged, this, &UtilityFooter::refreshStatus);
    refreshStatus();
}

void UtilityFooter::refreshStatus() {
    const QString& status = m_model->status();
    // An empty detail adds no line break: "Not saved" stays as it is, while with the detail "Disk
    // full" the full text becomes two lines.
    const QString& detail = m_model->statusDetail();
    // The whole text, and why when the model says, for the popup, screen readers and the tooltip.
    const QString full = detail.isEmpty() ? status : status + u'\n' + detail;
    m_status->setStatus(status, full);
    // Statuses carry palette names and system messages, so the tooltip is escaped: Qt would
    // render anything that looks like markup as rich text.
    m_status->setToolTip(Qt::convertFromPlainText(full, Qt::WhiteSpaceNormal));
}

// Colours the save button alone; the status line and the menu button keep their own looks.
void UtilityFooter::setTint(const QColor& fill, const QColor& text) {
    m_save->setTint(fill, text);
}

} // namespace huewick
