/*
 * Draws a row of segment buttons, one for each entry of kAllWorkspaceTabs, and reports a click
 * through picked. The array's order ties it together: an index is at once the button's place in
 * the row, its id in the group and its position in m_buttons. setCurrent works the other way and
 * marks a tab without emitting picked.
 */
#include "ui/panel/workspacepicker.h"

#include "ui/widgets/panelbutton.h"
#include "ui/widgets/uistyle.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace huewick {

namespace {

// To screen readers the picker is a list of page tabs named "Workspace"; its segments are the tabs.
QAccessibleInterface* pickerAccessible(const QString& key, QObject* object) {
    // The key is the class name Qt asks about, namespace included, so it is compared with the name
    // the meta-object reports.
    if (key == QLatin1String(WorkspacePicker::staticMetaObject.className()))
        if (auto* widget = qobject_cast<QWidget*>(object))
            return new QAccessibleWidget(widget, QAccessible::PageTabList, QStringLiteral("Workspace"));
    return nullptr;
}

} // namespace

WorkspacePicker::WorkspacePicker(QWidget* parent) : QWidget(parent) {
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(pickerAccessible);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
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
        // The id is the array index, which lets the click handler below find the tab again.
        m_group->addButton(button, int(i));
        layout->addWidget(button);
        m_buttons.push_back(button);
    }
    // Needs at least one tab, as front() on an empty vector is undefined.
    m_buttons.front()->setChecked(true);
    connect(m_group, &QButtonGroup::idClicked, this,
            [this](int id) { emit picked(kAllWorkspaceTabs[std::size_t(id)]); });
}

void WorkspacePicker::setCurrent(WorkspaceTab tab) {
    // Checking one button unchecks the previous one through the exclusive group. idClicked follows
    // clicks, not setChecked, so nothing is emitted. A tab that is not in the array leaves the
    // choice as it was.
    for (std::size_t i = 0; i < kAllWorkspaceTabs.size(); ++i)
        if (kAllWorkspaceTabs[i] == tab)
            m_buttons[i]->setChecked(true);
}

void WorkspacePicker::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The half pixel inset keeps the smoothed edge inside the widget: at a width of 100 the shape
    // runs from 0.5 to 99.5.
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 7, 7);
    painter.fillPath(path, ui::levelColor(palette(), ui::Level::quaternary));
}

} // namespace huewick
