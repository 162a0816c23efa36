/*
 * Shows the model's generated palette as one scrolled column of section views with dividers
 * between them. build() creates the views, and refresh() feeds them new sections in place each
 * time the model signals generatedChanged, rebuilding only when the number of sections differs.
 * Both depend on the order in m_sections: harmony sections first, then the monochromatic one, then
 * the tonal one.
 */
#include "ui/studioworkspace.h"

#include "model/huewickmodel.h"
#include "ui/divider.h"
#include "ui/palettesectionview.h"
#include "ui/scrollsetup.h"
#include "ui/uistyle.h"

#include <QVBoxLayout>

namespace huewick {

StudioWorkspace::StudioWorkspace(HuewickModel* model, QWidget* parent) : QScrollArea(parent), m_model(model) {
    setObjectName(QStringLiteral("StudioWorkspace"));
    ui::setUpScrollArea(this);
    build();
    connect(model, &HuewickModel::generatedChanged, this, &StudioWorkspace::refresh);
}

void StudioWorkspace::build() {
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("studioContent"));
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const GeneratedPalette& generated = m_model->generated();
    // Only the pointers are dropped here. The old views belong to the previous content widget,
    // which setWidget() deletes below.
    m_sections.clear();
    for (const PaletteSection& section : generated.harmonySections) {
        m_sections.push_back(new PaletteSectionView(section, m_model, false, content));
        layout->addWidget(m_sections.back());
        layout->addWidget(new ui::Divider(ui::kPanelInset, ui::kPanelInset, content));
    }
    m_sections.push_back(new PaletteSectionView(generated.monochromatic, m_model, false, content));
    layout->addWidget(m_sections.back());
    layout->addWidget(new ui::Divider(ui::kPanelInset, ui::kPanelInset, content));
    m_sections.push_back(new PaletteSectionView(generated.tonal, m_model, true, content));
    layout->addWidget(m_sections.back());
    setWidget(content);
}

void StudioWorkspace::refresh() {
    const GeneratedPalette& generated = m_model->generated();
    // The 2 counts the monochromatic and tonal views: 3 harmony sections need 5 views. A match
    // also keeps the indexes below in range.
    if (generated.harmonySections.size() + 2 != m_sections.size()) {
        build();
        return;
    }
    for (std::size_t i = 0; i < generated.harmonySections.size(); ++i)
        m_sections[i]->setSection(generated.harmonySections[i]);
    m_sections[m_sections.size() - 2]->setSection(generated.monochromatic);
    m_sections.back()->setSection(generated.tonal);
}

} // namespace huewick
