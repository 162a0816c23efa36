/*
 * Lays out the settings page and keeps it in step with the model. A control's signal leads to a
 * setter on AppSettings; the page itself stores no setting. AppSettings::changed and the model's
 * generatedChanged both run refresh, which reads the values again and writes them to the widgets.
 * The start-at-login box takes a detour through startAtLoginToggled, which asks before it goes on
 * with an entry changed by hand.
 */
#include "ui/settings/settingsview.h"

#include "color/cssformat.h"
#include "model/appsettings.h"
#include "model/huewickmodel.h"
#include "ui/settings/shortcutrecorder.h"
#include "ui/widgets/panelbutton.h"
#include "ui/widgets/textlabel.h"
#include "ui/widgets/uistyle.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QVBoxLayout>

namespace huewick {
namespace {

// The text Copy puts on the clipboard; the button's accessible name spells out the same command
// and has to change with it.
constexpr const char* kCommand = "huewick --sample";

ui::TextLabel* heading(const QString& text, QWidget* parent) {
    auto* label = new ui::TextLabel(text, parent);
    label->setFont(ui::font(12, QFont::DemiBold));
    return label;
}

// Makes the small, wrapping label for the shortcut state and the autostart note. It starts empty;
// refresh supplies the text.
ui::TextLabel* note(QWidget* parent) {
    auto* label = new ui::TextLabel(QString(), parent);
    label->setFont(ui::font(11));
    label->setLevel(ui::Level::secondary);
    label->setWordWrap(true);
    // Messages carry paths and key names: plain text, never markup.
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

SettingsView::SettingsView(HuewickModel* model, QWidget* parent) : QWidget(parent), m_model(model) {
    setObjectName(QStringLiteral("settingsView"));
    AppSettings* settings = model->settings();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);

    layout->addWidget(heading(QStringLiteral("Sample shortcut"), this));
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    m_recorder = new ui::ShortcutRecorder(this);
    row->addWidget(m_recorder, 1);
    m_clear = new ui::PanelButton(ui::PanelButton::Kind::bordered, QStringLiteral("Clear"), this);
    m_clear->setObjectName(QStringLiteral("clearShortcut"));
    m_clear->setAccessibleDescription(QStringLiteral("Turns the Sample shortcut off"));
    row->addWidget(m_clear);
    m_suggested =
        new ui::PanelButton(ui::PanelButton::Kind::bordered,
                            QStringLiteral("Use ") + QLatin1String(SettingsStore::kSuggestedShortcut), this);
    m_suggested->setObjectName(QStringLiteral("suggestedShortcut"));
    m_suggested->setAccessibleDescription(
        QStringLiteral("Sets the suggested key, which no common desktop binds"));
    row->addWidget(m_suggested);
    layout->addLayout(row);
    auto* stateRow = new QHBoxLayout;
    m_shortcutState = note(this);
    m_shortcutState->setObjectName(QStringLiteral("shortcutState"));
    stateRow->addWidget(m_shortcutState, 1);
    m_copyCommand = new ui::PanelButton(ui::PanelButton::Kind::bordered, QStringLiteral("Copy"), this);
    m_copyCommand->setObjectName(QStringLiteral("copyCommand"));
    m_copyCommand->setAccessibleName(QStringLiteral("Copy the command huewick --sample"));
    stateRow->addWidget(m_copyCommand, 0, Qt::AlignTop);
    layout->addLayout(stateRow);

    layout->addSpacing(6);
    layout->addWidget(heading(QStringLiteral("Start at login"), this));
    m_startAtLogin = new QCheckBox(QStringLiteral("Start Huewick in the tray when I log in"), this);
    m_startAtLogin->setObjectName(QStringLiteral("startAtLogin"));
    layout->addWidget(m_startAtLogin);
    m_autostartNote = note(this);
    m_autostartNote->setObjectName(QStringLiteral("autostartNote"));
    layout->addWidget(m_autostartNote);

    layout->addSpacing(6);
    layout->addWidget(heading(QStringLiteral("A click copies"), this));
    m_copyFormat = new QComboBox(this);
    m_copyFormat->setObjectName(QStringLiteral("copyFormat"));
    m_copyFormat->setAccessibleName(QStringLiteral("A click copies"));
    m_copyFormat->setAccessibleDescription(
        QStringLiteral("The text a click on a swatch copies, and a drag carries, beside the color"));
    // The items get their text in refresh, by position, so this order has to match the two arrays
    // there. The format key is the item's data, which is what setCopyFormat receives and findData
    // looks up.
    for (const char* format : {"hex", "rgb", "hsl", "oklch"})
        m_copyFormat->addItem(QString(), QString::fromLatin1(format));
    layout->addWidget(m_copyFormat);

    // PortableText does not depend on the user's language, and refresh parses the string in the
    // same form.
    connect(m_recorder, &ui::ShortcutRecorder::recorded, settings, [settings](const QKeySequence& sequence) {
        settings->setShortcut(sequence.toString(QKeySequence::PortableText));
    });
    connect(m_clear, &QAbstractButton::clicked, settings, [settings] { settings->setShortcut(QString()); });
    connect(m_suggested, &QAbstractButton::clicked, settings,
            [settings] { settings->setShortcut(QLatin1String(SettingsStore::kSuggestedShortcut)); });
    connect(m_copyCommand, &QAbstractButton::clicked, this,
            [] { QGuiApplication::clipboard()->setText(QLatin1String(kCommand)); });
    // setChecked does not send clicked, so refresh can set the box without running the handler;
    // with toggled, a refresh could open the question box.
    connect(m_startAtLogin, &QCheckBox::clicked, this, &SettingsView::startAtLoginToggled);
    // activated is chosen for the same reason: refresh calls setCurrentIndex, which does not send
    // it.
    connect(m_copyFormat, &QComboBox::activated, settings, [this, settings](int index) {
        settings->setCopyFormat(m_copyFormat->itemData(index).toString());
    });
    connect(settings, &AppSettings::changed, this, &SettingsView::refresh);
    // The copy format entries show the generated source colour in each notation, so they change
    // with it.
    connect(model, &HuewickModel::generatedChanged, this, &SettingsView::refresh);
    refresh();
}

void SettingsView::refresh() {
    const AppSettings* settings = m_model->settings();
    // show also resets what the recorder compares with, so this value is not reported back as a
    // new recording.
    m_recorder->show(QKeySequence::fromString(settings->shortcut(), QKeySequence::PortableText));
    m_clear->setEnabled(!settings->shortcut().isEmpty());
    const GlobalShortcutBinding::State state = settings->shortcutState();
    m_shortcutState->setText(settings->shortcut().isEmpty() ? QStringLiteral("Off") : state.message);
    m_copyCommand->setVisible(state.outcome == GlobalShortcutBinding::Outcome::unsupported);

    const AutostartEntry::Status login = settings->startAtLogin();
    // Follows the entry's status, not the last click, so a click that was turned down is undone
    // here.
    m_startAtLogin->setChecked(login.enabled);
    // arg with two strings fills both places in one pass, so a "%1" or "%2" inside the path or the
    // entry's text stays as it is.
    if (login.state == AutostartEntry::State::changedByHand)
        m_autostartNote->setText(QStringLiteral("%1 was changed by hand, and is left as it is:\n%2")
                                     .arg(login.path, QString::fromUtf8(login.text).trimmed()));
    else
        m_autostartNote->setText(login.state == AutostartEntry::State::on ? login.path : QString());
    // An empty note would still take up space in the layout, so it is hidden.
    m_autostartNote->setVisible(!m_autostartNote->text().isEmpty());

    const RGBAColor& source = m_model->generated().source;
    const std::string texts[] = {source.hex(), CssFormat::rgb(source), CssFormat::hsl(source),
                                 CssFormat::oklch(source)};
    const char* names[] = {"Hex", "RGB", "HSL", "OKLCH"};
    for (int i = 0; i < 4; ++i)
        m_copyFormat->setItemText(i, QString::fromLatin1(names[i]) + QStringLiteral("  ") +
                                         QString::fromStdString(texts[i]));
    // findData gives -1 for a format that is not in the list; max turns that into 0, the hex
    // entry.
    m_copyFormat->setCurrentIndex(std::max(0, m_copyFormat->findData(settings->copyFormat())));
}

// The click has already flipped the box, and on is its new state. For an entry changed by hand the
// user is asked first, and evenIfChanged becomes true just after a Yes; in other states the
// setting is made at once.
void SettingsView::startAtLoginToggled(bool on) {
    AppSettings* settings = m_model->settings();
    const AutostartEntry::Status login = settings->startAtLogin();
    bool evenIfChanged = false;
    if (login.state == AutostartEntry::State::changedByHand) {
        const QString question =
            on ? QStringLiteral("Replace %1, which was changed by hand, with Huewick's own entry?")
               : QStringLiteral("Remove %1, which was changed by hand?");
        QMessageBox box(QMessageBox::Question, QStringLiteral("Start at login"), question.arg(login.path),
                        QMessageBox::Yes | QMessageBox::No, this);
        box.setTextFormat(Qt::PlainText); // a path is outside text
        evenIfChanged = box.exec() == QMessageBox::Yes;
        if (!evenIfChanged) {
            // No setter ran, so there is no change to trigger a refresh; this puts the tick back
            // to what the entry says.
            refresh();
            return;
        }
    }
    settings->setStartAtLogin(on, evenIfChanged);
}

QList<QWidget*> SettingsView::focusChain() const {
    QList<QWidget*> chain{m_recorder, m_clear, m_suggested};
    // isVisible is also false while the page itself is hidden, so the chain has to be asked for
    // with the page shown to include Copy.
    if (m_copyCommand->isVisible())
        chain << m_copyCommand;
    chain << m_startAtLogin << m_copyFormat;
    return chain;
}

} // namespace huewick
