/*
 * Fills a scroll area with palette sections in two steps: build() makes enough to cover the first
 * screen's height, and complete() adds the rest after the first frame, or sooner when sections()
 * or refresh() needs them. Sections are added in order, so the size of m_sections is also the
 * index of the next one to make, and m_count is the total to reach. A palette change updates the
 * sections in place, or rebuilds them all when the total differs.
 */
#include "ui/studio/studioworkspace.h"

#include "model/huewickmodel.h"
#include "ui/image/imagepaletteview.h"
#include "ui/shell/afterfirstframe.h"
#include "ui/studio/palettesectionview.h"
#include "ui/widgets/divider.h"
#include "ui/widgets/scrollsetup.h"
#include "ui/widgets/uistyle.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QVBoxLayout>

namespace huewick {

StudioWorkspace::StudioWorkspace(HuewickModel* model, int firstScreenHeight, QWidget* parent)
    : QScrollArea(parent), m_model(model), m_firstScreenHeight(firstScreenHeight) {
    setObjectName(QStringLiteral("StudioWorkspace"));
    ui::setUpScrollArea(this);
    build();
    connect(model, &HuewickModel::generatedChanged, this, &StudioWorkspace::refresh);
}

const PaletteSection& StudioWorkspace::sectionAt(std::size_t index) const {
    const GeneratedPalette& generated = m_model->generated();
    if (index < generated.harmonySections.size())
        return generated.harmonySections[index];
    // With five harmony sections, index 5 is the monochromatic set and 6 the tonal scale.
    return index == generated.harmonySections.size() ? generated.monochromatic : generated.tonal;
}

std::size_t StudioWorkspace::sectionCount() const {
    return m_model->generated().harmonySections.size() + 2;
}

bool StudioWorkspace::isComplete() const {
    return m_sections.size() == m_count;
}

void StudioWorkspace::build() {
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("studioContent"));
    m_layout = new QVBoxLayout(content);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_sections.clear();
    m_count = sectionCount();
    // The colours of the last image given come first, while there are any.
    m_layout->addWidget(new ImagePaletteView(m_model, content));
    addSections(m_firstScreenHeight);
    // The scroll area deletes its previous content here, and the old section views with it;
    // m_sections was cleared above, so it holds only the new ones.
    setWidget(content);
    // The guarded pointer covers a workspace destroyed before the frame comes. If the sections
    // were completed in the meantime, complete() returns without a second signal.
    if (!isComplete())
        ui::afterFirstFrame(window(), [self = QPointer<StudioWorkspace>(this)] {
            if (self)
                self->complete();
        });
}

void StudioWorkspace::addSections(int height) {
    int made = 0;
    for (const PaletteSectionView* section : m_sections)
        made += section->sizeHint().height() + 1; // and its divider
    // The height is checked before each section is added, so the last one may reach past it: for a
    // height of 500 and sections of 200 plus 1 for the divider, three are made, 603 in all.
    while (!isComplete() && (height < 0 || made < height)) {
        const std::size_t index = m_sections.size();
        if (index > 0)
            m_layout->addWidget(new ui::Divider(ui::kPanelInset, ui::kPanelInset, m_layout->parentWidget()));
        const bool tonal = index + 1 == m_count;
        auto* view = new PaletteSectionView(sectionAt(index), m_model, tonal, m_layout->parentWidget());
        m_sections.push_back(view);
        m_layout->addWidget(view);
        made += view->sizeHint().height() + 1;
    }
}

void StudioWorkspace::complete() {
    if (isComplete())
        return;
    addSections();
    // Laid out at once, as if they had been there from the start: who asked for them may look
    // at their rows or the scroll range next.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    emit completed();
}

const std::vector<PaletteSectionView*>& StudioWorkspace::sections() {
    complete();
    return m_sections;
}

void StudioWorkspace::refresh() {
    if (sectionCount() != m_count) {
        build();
        return;
    }
    // A new palette: the sections not made yet are made with it, the others show it.
    const std::size_t made = m_sections.size();
    // The number already made is read before this call makes m_sections longer; the sections added
    // here read the new palette themselves.
    complete();
    for (std::size_t i = 0; i < made; ++i)
        m_sections[i]->setSection(sectionAt(i));
}

} // namespace huewick
