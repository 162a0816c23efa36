/*
 * Stacks the light and dark theme sections, with a divider between them, in one scrolled column.
 * The sections are created once; when the model reports newly generated colours, each receives its
 * new palette and refreshes itself.
 */
#include "ui/themes/themeworkspace.h"

#include "model/huewickmodel.h"
#include "ui/themes/themesection.h"
#include "ui/widgets/divider.h"
#include "ui/widgets/scrollsetup.h"
#include "ui/widgets/uistyle.h"

#include <QVBoxLayout>

namespace huewick {

ThemeWorkspace::ThemeWorkspace(HuewickModel* model, QWidget* parent) : QScrollArea(parent), m_model(model) {
    setObjectName(QStringLiteral("ThemeWorkspace"));
    ui::setUpScrollArea(this);
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_light = new ThemeSection(model->generated().lightTheme, model, 5, content);
    m_dark = new ThemeSection(model->generated().darkTheme, model, 5, content);
    layout->addWidget(m_light);
    layout->addWidget(new ui::Divider(ui::kPanelInset, ui::kPanelInset, content));
    layout->addWidget(m_dark);
    // The scroll area takes ownership of content here, so the sections parented to it are
    // destroyed along with it.
    setWidget(content);
    connect(model, &HuewickModel::generatedChanged, this, [this] {
        m_light->setThemePalette(m_model->generated().lightTheme);
        m_dark->setThemePalette(m_model->generated().darkTheme);
    });
}

} // namespace huewick
