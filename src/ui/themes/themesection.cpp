/*
 * Shows one theme of the generated palette: title, preview, a grid of copyable swatches, contrast
 * figures and look-alike warnings, plus a button to apply the theme when the model offers desktop
 * colours. The constructor builds the fixed frame, then rebuild() fills in whatever depends on the
 * palette, and runs again for each different palette. Model signals take shorter paths: a copy
 * only updates the marks, and a change of colour vision only updates the colours shown. Cell i
 * stands for colour i of m_palette throughout, so the two lists must keep the same length and
 * order.
 */
#include "ui/themes/themesection.h"

#include "model/desktopcolors.h"
#include "model/huewickmodel.h"
#include "palette/lookalikewarnings.h"
#include "palette/themecontrast.h"
#include "platform/draggablecolorview.h"
#include "ui/themes/themepreview.h"
#include "ui/widgets/accessiblegroup.h"
#include "ui/widgets/copymenu.h"
#include "ui/widgets/panelbutton.h"
#include "ui/widgets/swatchcell.h"
#include "ui/widgets/textlabel.h"
#include "ui/widgets/uistyle.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace huewick {

std::string ThemeSection::swatchKey(const ThemePalette& palette, const NamedColor& role) {
    // The appearance in front keeps the same role apart in the two themes: a raw value "light" and
    // an id "text" give "light.text". Copying and marking both build their keys here, so they must
    // go on using the same form.
    return std::string(rawValue(palette.appearance)) + "." + role.id;
}

ThemeSection::ThemeSection(const ThemePalette& palette, HuewickModel* model, int columns, QWidget* parent)
    : QWidget(parent), m_palette(palette), m_model(model), m_columns(columns) {
    setObjectName(palette.appearance == Appearance::light ? QStringLiteral("lightTheme")
                                                          : QStringLiteral("darkTheme"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(ui::kPanelInset, ui::kPanelInset, ui::kPanelInset, ui::kPanelInset);
    layout->setSpacing(14);

    auto* heading = new QVBoxLayout;
    heading->setSpacing(2);
    m_title = new ui::TextLabel(QString(), this);
    m_title->setObjectName(QStringLiteral("themeTitle"));
    m_title->setFont(ui::font(14, QFont::DemiBold));
    auto* subtitle =
        new ui::TextLabel(QStringLiteral("Semantic roles with accessible foreground pairs"), this);
    subtitle->setFont(ui::font(11));
    subtitle->setLevel(ui::Level::secondary);
    for (auto* label : {m_title, subtitle}) {
        // Ignoring the width hint lets the section get narrower than these texts, which are then
        // elided.
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        heading->addWidget(label);
    }
    layout->addLayout(heading);

    m_preview = new ThemePreview(palette, this);
    layout->addWidget(m_preview);

    m_grid = new QWidget(this);
    auto* grid = new QGridLayout(m_grid);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(9);
    grid->setVerticalSpacing(12);
    // Equal stretch shares spare width evenly, so the columns don't depend on which cells they
    // hold.
    for (int c = 0; c < m_columns; ++c)
        grid->setColumnStretch(c, 1);
    layout->addWidget(m_grid);

    m_contrastRow = new QWidget(this);
    m_contrastRow->setObjectName(QStringLiteral("contrastRow"));
    m_contrastRow->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed); // one line, never stretched
    auto* row = new QHBoxLayout(m_contrastRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    // The contrast figures and the look-alike lines below them read as one block.
    auto* figures = new QVBoxLayout;
    figures->setSpacing(8);
    figures->addWidget(m_contrastRow);
    layout->addLayout(figures);

    m_warnings = new QWidget(this);
    m_warnings->setObjectName(QStringLiteral("lookAlikeWarnings"));
    auto* warnings = new QVBoxLayout(m_warnings);
    warnings->setContentsMargins(0, 0, 0, 0);
    warnings->setSpacing(4);
    figures->addWidget(m_warnings);

    // A null result means no button is made at all, and the rest of the section works without it.
    if (DesktopColors* desktop = model->desktopColors()) {
        const bool light = palette.appearance == Appearance::light;
        auto* apply =
            new ui::PanelButton(ui::PanelButton::Kind::bordered, QStringLiteral("Apply to Desktop"), this);
        apply->setObjectName(QStringLiteral("applyToDesktop"));
        apply->setAccessibleDescription(
            light ? QStringLiteral(
                        "Puts the light theme's colors on KDE, GTK and GNOME; Restore Desktop Colors in "
                        "the More menu takes them back")
                  : QStringLiteral(
                        "Puts the dark theme's colors on KDE, GTK and GNOME; Restore Desktop Colors in "
                        "the More menu takes them back"));
        apply->setToolTip(light ? QStringLiteral("Apply the light theme to the desktop")
                                : QStringLiteral("Apply the dark theme to the desktop"));
        layout->addWidget(apply, 0, Qt::AlignLeft);
        connect(apply, &QAbstractButton::clicked, this,
                [this, desktop] { desktop->apply(m_model->generated(), m_palette.appearance); });
        // The button is the connection's context object, so the connection ends with the button
        // and the captured pointer is not used after that.
        connect(desktop, &DesktopColors::busyChanged, apply,
                [apply, desktop] { apply->setEnabled(!desktop->isBusy()); });
    }

    // Has to come after all the widgets above exist, since it fills the title, preview, grid,
    // contrast row and warnings without checking for null.
    rebuild();
    connect(model, &HuewickModel::lastCopiedIDChanged, this, &ThemeSection::updateMarks);
    connect(model, &HuewickModel::colorVisionChanged, this, &ThemeSection::updateShownColors);
}

void ThemeSection::setThemePalette(const ThemePalette& palette) {
    // Skips the work for an equal palette, which would otherwise replace all contrast and warning
    // labels.
    if (palette == m_palette)
        return;
    m_palette = palette;
    rebuild();
}

void ThemeSection::rebuild() {
    const QString title = m_palette.appearance == Appearance::light ? QStringLiteral("Light system")
                                                                    : QStringLiteral("Dark system");
    m_title->setText(title);
    ui::makeAccessibleGroup(this, title);

    auto* grid = static_cast<QGridLayout*>(m_grid->layout());
    const auto& copied = m_model->lastCopiedID();
    // Cells are made anew only when the number of roles changes; otherwise the loop further down
    // gives the existing ones their new colours.
    if (m_cells.size() != m_palette.colors.size()) {
        for (SwatchCell* cell : m_cells)
            delete cell;
        m_cells.clear();
        for (std::size_t i = 0; i < m_palette.colors.size(); ++i) {
            auto* cell = new SwatchCell(m_palette.colors[i], true, false, nullptr, m_grid);
            // Re-keyed at click time: the copy carries the theme swatch key, not the bare role id.
            auto keyed = [this, cell] {
                NamedColor color = cell->namedColor();
                color.id = swatchKey(m_palette, color);
                return color;
            };
            cell->setOnClick([this, keyed] { m_model->copy(keyed()); });
            ui::setCopyMenu(cell->swatch(), m_model, keyed);
            // Fills row by row: with 4 columns, i = 5 lands in row 1, column 1. m_columns must be
            // above zero, as it divides here.
            grid->addWidget(cell, int(i) / m_columns, int(i) % m_columns);
            m_cells.push_back(cell);
        }
    }
    for (std::size_t i = 0; i < m_cells.size(); ++i) {
        m_cells[i]->setNamedColor(m_palette.colors[i]);
        // Both themes hold the same roles: the theme tells them apart.
        m_cells[i]->swatch()->setDescription(ui::swatchDescriptionIn(title));
        // The mark is worked out again because the role in this cell may have changed. It passes
        // false where updateMarks() passes the model's animation state.
        m_cells[i]->setCopied(copied && *copied == swatchKey(m_palette, m_palette.colors[i]), false);
    }

    auto* row = static_cast<QHBoxLayout*>(m_contrastRow->layout());
    // takeAt() hands over the layout item but not its widget, so both are deleted. The stretch at
    // the end has no widget, and deleting null does nothing.
    while (QLayoutItem* item = row->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const ThemeContrast::Figure& figure : ThemeContrast::figures(m_palette)) {
        auto* label = new ui::TextLabel(QString::fromStdString(figure.label), m_contrastRow);
        label->setObjectName(QStringLiteral("contrast:") + QString::fromStdString(figure.roleId));
        label->setAccessibleName(QString::fromStdString(figure.spokenText));
        label->setSymbol(QStringLiteral("checkmark.seal.fill"));
        label->setFont(ui::font(10, QFont::Medium));
        label->setLevel(ui::Level::secondary);
        row->addWidget(label);
    }
    // Takes up the spare width so the figures stay together at the leading edge. It was removed
    // with the other items above, so it is added again each time.
    row->addStretch(1);

    auto* warnings = static_cast<QVBoxLayout*>(m_warnings->layout());
    while (QLayoutItem* item = warnings->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const auto lookAlike = LookAlikeWarnings::forTheme(m_palette);
    for (const LookAlikeWarnings::Warning& warning : lookAlike) {
        auto* line = new ui::TextLabel(QString::fromStdString(warning.text), m_warnings);
        line->setObjectName(
            QStringLiteral("lookAlike:") +
            QString::fromUtf8(rawValue(warning.vision).data(), qsizetype(rawValue(warning.vision).size())));
        line->setFont(ui::font(10));
        line->setLevel(ui::Level::secondary);
        line->setWordWrap(true);
        line->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        warnings->addWidget(line);
    }
    // Without warnings the empty container is hidden, so it takes no room or spacing under the
    // figures.
    m_warnings->setVisible(!lookAlike.empty());
    // The lines are new and have no fixed height yet, and a palette change alone need not cause a
    // resize.
    fitWarnings();
    // Comes after the cells have been matched to the palette, because it goes through both by the
    // same index.
    updateShownColors();
}

void ThemeSection::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Another width can wrap the lines differently, so their heights are worked out again.
    fitWarnings();
}

void ThemeSection::fitWarnings() {
    // A wrapped label's size hint guesses a narrow width (two lines for a short text); each line
    // is as high as its text wrapped at the width it really has.
    const QMargins margins = layout()->contentsMargins();
    const int lineWidth = width() - margins.left() - margins.right();
    // With no width to wrap in, the heights are left alone until a resize brings some.
    if (lineWidth <= 0)
        return;
    for (auto* line : m_warnings->findChildren<ui::TextLabel*>()) {
        const QRect wrapped = QFontMetrics(line->font())
                                  .boundingRect(QRect(0, 0, lineWidth, QWIDGETSIZE_MAX),
                                                int(Qt::AlignLeft | Qt::TextWordWrap), line->text());
        line->setFixedHeight(wrapped.height());
    }
}

void ThemeSection::updateShownColors() {
    // Only this copy holds the colours as shown; m_palette keeps the theme's own, from which the
    // keys, figures and warnings are derived. shownColors() has to return one colour per role in
    // the same order, since the loop below indexes it by cell.
    ThemePalette shown{m_palette.appearance, m_model->shownColors(m_palette.colors)};
    m_preview->setThemePalette(shown);
    for (std::size_t i = 0; i < m_cells.size(); ++i)
        m_cells[i]->setShownColor(shown.colors[i].color);
}

void ThemeSection::updateMarks() {
    const auto& copied = m_model->lastCopiedID();
    // Each cell is set, not just the one copied, so the previous mark goes away. With no copied
    // ID, all marks are cleared.
    for (std::size_t i = 0; i < m_cells.size(); ++i)
        m_cells[i]->setCopied(copied && *copied == swatchKey(m_palette, m_palette.colors[i]),
                              m_model->isAnimatingChange());
}

} // namespace huewick
