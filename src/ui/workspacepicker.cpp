/*
 * Shows one segment button for each workspace tab and reports the tab that the user clicks. The
 * position in kAllWorkspaceTabs links everything: it is the button's id in the group and its index
 * in m_buttons. A click travels from the group to `picked`, while setCurrent moves the check mark
 * from outside.
 */
#include "ui/workspacepicker.h"

#include "ui/panelbutton.h"
#include "ui/uistyle.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace huewick {

WorkspacePicker::WorkspacePicker(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Workspace"));
    setAccessibleName(QStringLiteral("Workspace"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    m_group = new QButtonGroup(this);
    m_group->setExclusive(true);
    for (std::size_t i = 0; i < kAllWorkspaceTabs.size(); ++i) {
        const QString title = QString::fromUtf8(rawValue(kAllWorkspaceTabs[i]).data(),
                                                qsizetype(rawValue(kAllWorkspaceTabs[i]).size()));
        auto* button = new ui::PanelButton(ui::PanelButton::Kind::segment, title, this);
        button->setObjectName(QStringLiteral("tab:") + title);
        button->setFixedHeight(24);
        // The id must stay the array index, because the click handler looks the tab up by it.
        m_group->addButton(button, int(i));
        layout->addWidget(button);
        m_buttons.push_back(button);
    }
    m_buttons.front()->setChecked(true);
    // idClicked follows clicks, not setChecked, so setCurrent does not emit `picked`.
    connect(m_group, &QButtonGroup::idClicked, this, [this](int id) { emit picked(kAllWorkspaceTabs[std::size_t(id)]); });
}

void WorkspacePicker::setCurrent(WorkspaceTab tab) {
    for (std::size_t i = 0; i < kAllWorkspaceTabs.size(); ++i)
        if (kAllWorkspaceTabs[i] == tab)
            m_buttons[i]->setChecked(true);
}

void WorkspacePicker::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The half-pixel inset keeps the antialiased edge inside the widget.
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 7, 7);
    painter.fillPath(path, ui::levelColor(palette(), ui::Level::quaternary));
}

} // namespace huewick
