/*
 * Builds one row of the saved list and fills it with a palette. The constructor lays out empty
 * labels, three buttons and a colour strip, and ties each button to its callback. setSavedPalette
 * then stores a copy of the palette and writes its texts and colours; a click hands that stored
 * palette to the callback, and does nothing before one is set. setStripColors repaints the strip
 * alone, so it belongs after setSavedPalette, which puts the palette's own colours back whenever
 * the palette differs.
 */
#include "ui/saved/savedpaletterow.h"

#include "ui/saved/colorstrip.h"
#include "ui/widgets/panelbutton.h"
#include "ui/widgets/textlabel.h"
#include "ui/widgets/uistyle.h"

#include <QDateTime>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLocale>
#include <QVBoxLayout>

namespace huewick {

QString SavedPaletteRow::formattedDate(const Timestamp& time) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(qint64(ms)).toLocalTime();
    const QLocale locale;
    // The locale's long date with abbreviated month and no weekday ("MMM d, yyyy" in English).
    QString dateFormat = locale.dateFormat(QLocale::LongFormat);
    dateFormat.replace(QStringLiteral("MMMM"), QStringLiteral("MMM"));
    // The forms with a comma or space go first, so the separator leaves with the weekday: "dddd,
    // MMM d, yyyy" becomes "MMM d, yyyy", where removing the bare "dddd" first would leave ", MMM
    // d, yyyy".
    for (const QString& weekday : {QStringLiteral("dddd, "), QStringLiteral("dddd "),
                                   QStringLiteral(", dddd"), QStringLiteral("dddd")})
        dateFormat.remove(weekday);
    // Hours and minutes: some locales' short time format still carries seconds.
    QString timeFormat = locale.timeFormat(QLocale::ShortFormat);
    timeFormat.remove(QStringLiteral(":ss"));
    return locale.toString(local.date(), dateFormat.trimmed()) + QStringLiteral(", ") +
           locale.toString(local.time(), timeFormat);
}

SavedPaletteRow::SavedPaletteRow(Action onUse, Action onInstall, Action onDelete, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("SavedPaletteRow"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(ui::kPanelInset, ui::kPanelInset, ui::kPanelInset, ui::kPanelInset);
    layout->setSpacing(11);

    // The top line's children (texts, space, Use, Install, delete) all keep the style's default
    // spacing; the buttons sit in a nested row that inherits it.
    auto* top = new QHBoxLayout;
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_name = new ui::TextLabel(QString(), this);
    m_name->setObjectName(QStringLiteral("paletteName"));
    m_name->setFont(ui::font(14, QFont::DemiBold));
    // Ignored keeps the text's width out of the layout's sums, so a long name cannot widen the
    // row; the label gets what the buttons leave.
    m_name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_date = new ui::TextLabel(QString(), this);
    m_date->setObjectName(QStringLiteral("paletteDate"));
    m_date->setFont(ui::font(10));
    m_date->setLevel(ui::Level::secondary);
    m_date->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    texts->addWidget(m_name);
    texts->addWidget(m_date);
    top->addLayout(texts, 1);

    m_use = new ui::PanelButton(ui::PanelButton::Kind::borderless, QStringLiteral("Use"), this);
    m_use->setObjectName(QStringLiteral("useButton"));
    m_install = new ui::PanelButton(ui::PanelButton::Kind::borderless, QStringLiteral("Install"), this);
    m_install->setObjectName(QStringLiteral("installButton"));
    m_delete = new ui::PanelButton(ui::PanelButton::Kind::destructive, QString(), this);
    m_delete->setObjectName(QStringLiteral("deleteButton"));
    m_delete->setSymbol(QStringLiteral("trash"));
    m_delete->setToolTip(QStringLiteral("Delete palette"));
    // Buttons sit on the name's baseline: shift them by the difference of the two baselines.
    const QFontMetrics nameMetrics(m_name->font());
    const QFontMetrics buttonMetrics(m_use->font());
    // Takes the button's text as centred in its height. With a hint of 24, a font height of 16 and
    // an ascent of 12, the baseline lies at 4 + 12 = 16; a name ascent of 14 then gives a shift of
    // -2, and the texts move down 2 instead of the buttons.
    const int buttonBaseline =
        (m_use->sizeHint().height() - buttonMetrics.height()) / 2 + buttonMetrics.ascent();
    const int shift = nameMetrics.ascent() - buttonBaseline;
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, std::max(0, shift), 0, 0);
    if (shift < 0)
        texts->setContentsMargins(0, -shift, 0, 0);
    for (auto* button : {m_use, m_install, m_delete})
        buttons->addWidget(button, 0, Qt::AlignTop);
    top->addLayout(buttons);
    top->setAlignment(buttons, Qt::AlignTop);
    layout->addLayout(top);

    m_strip = new ui::ColorStrip(this);
    layout->addWidget(m_strip);

    const auto bind = [this](ui::PanelButton* button, Action action) {
        connect(button, &QPushButton::clicked, this, [this, action = std::move(action)] {
            // Both may be empty: the workspace measures with a row that has null actions and no
            // palette.
            if (action && m_palette) {
                const SavedPalette palette = *m_palette; // the action may replace what the row shows
                action(palette);
            }
        });
    };
    bind(m_use, std::move(onUse));
    bind(m_install, std::move(onInstall));
    bind(m_delete, std::move(onDelete));
}

void SavedPaletteRow::setSavedPalette(const SavedPalette& palette) {
    // An empty m_palette equals no palette, so the first call goes through. For an unchanged
    // palette the strip keeps the colours setStripColors gave it.
    if (palette == m_palette)
        return;
    m_palette = palette;
    const QString name = QString::fromStdString(palette.name);
    m_name->setText(name);
    m_date->setText(formattedDate(palette.createdAt));
    m_strip->setColors(palette.colors.toVector(ui::ColorStrip::kMaxBlocks));
    setAccessibleName(name);
    // The palette's name is part of each button's accessible name, since every row has the same
    // three buttons.
    m_use->setAccessibleName(QStringLiteral("Use ") + name);
    m_install->setAccessibleName(QStringLiteral("Install ") + name);
    m_delete->setAccessibleName(QStringLiteral("Delete ") + name);
    m_delete->setAccessibleDescription(QStringLiteral("Delete palette"));
}

void SavedPaletteRow::setStripColors(const std::vector<NamedColor>& colors) {
    m_strip->setColors(colors);
}

QList<QWidget*> SavedPaletteRow::focusChain() const {
    return {m_use, m_install, m_delete};
}

} // namespace huewick
