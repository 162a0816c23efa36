#include "platform/systemcolorsdialog.h"

#include "platform/colorlist.h"
#include "platform/qcolorconversion.h"

#include <QColorDialog>
#include <QPointer>

namespace huewick {

void SystemColorsDialog::open(const QString& listName) {
    static QPointer<QColorDialog> dialog;
    if (!dialog) {
        dialog = new QColorDialog;
        dialog->setAttribute(Qt::WA_DeleteOnClose, false);
        dialog->setWindowTitle(QStringLiteral("System Colors"));
        dialog->setOption(QColorDialog::ShowAlphaChannel, true);
        dialog->setOption(QColorDialog::NoButtons, true);
    }
    // A list that is gone or cannot be read gives no custom colours; a shorter list leaves none of
    // an earlier list's colours behind.
    const auto list = ColorList::readFile(ColorList(listName).defaultFilePath());
    const std::vector<ColorList::Entry> none;
    const std::vector<ColorList::Entry>& entries = list ? list->entries() : none;
    for (int i = 0; i < QColorDialog::customCount(); ++i)
        QColorDialog::setCustomColor(
            i, std::size_t(i) < entries.size() ? toQColor(entries[std::size_t(i)].color) : QColor(Qt::white));
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

} // namespace huewick
