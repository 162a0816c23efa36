#include "ui/widgets/scrollsetup.h"

#include <QAbstractScrollArea>
#include <QScrollArea>
#include <QScrollBar>

namespace huewick::ui {

void setUpScrollArea(QAbstractScrollArea* area) {
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setBackgroundRole(QPalette::Window);
    area->viewport()->setBackgroundRole(QPalette::Window);
    area->viewport()->setAutoFillBackground(false);
    area->setFocusPolicy(Qt::NoFocus);
    area->verticalScrollBar()->setSingleStep(24);
    if (auto* scroll = qobject_cast<QScrollArea*>(area))
        scroll->setWidgetResizable(true);
}

} // namespace huewick::ui
