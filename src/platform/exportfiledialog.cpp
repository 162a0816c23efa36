/*
 * Runs a modal save dialog and returns the chosen path with its format, or nothing when the user
 * cancels. Filter texts are built in the order of the export formats, and that shared position
 * later turns a filter text back into its format.
 */
#include "platform/exportfiledialog.h"

#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>

namespace huewick {

std::optional<ExportFileChoosing::Choice> ExportFileDialog::choose(const QString& baseName) {
    const std::vector<PaletteFormats::ExportFormat>& formats = PaletteFormats::exportFormats();
    QStringList filters;
    for (const PaletteFormats::ExportFormat& f : formats)
        filters
            << QStringLiteral("%1 (*%2)").arg(QString::fromLatin1(f.label), QString::fromLatin1(f.extension));
    // An unknown filter text has index -1, which is raised to 0 and so gives the first format; the
    // format list must not be empty.
    auto formatOf = [&](const QString& filter) {
        return formats[static_cast<std::size_t>(std::max<qsizetype>(0, filters.indexOf(filter)))];
    };
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    // Without a parent: the panel hides when it loses focus, and would take the dialog with it.
    QFileDialog dialog(nullptr, QStringLiteral("Export Palette"), folder);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(filters);
    auto propose = [&](const QString& filter) {
        const QString extension = QString::fromLatin1(formatOf(filter).extension);
        dialog.setDefaultSuffix(extension.mid(1));
        dialog.selectFile(baseName + extension);
    };
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, propose);
    dialog.selectNameFilter(filters.front());
    // filterSelected reports the user's choice, so the first name is proposed by hand.
    propose(filters.front());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    // The format follows the selected filter, not the extension the user typed.
    return Choice{dialog.selectedFiles().front(), formatOf(dialog.selectedNameFilter()).format};
}

} // namespace huewick
