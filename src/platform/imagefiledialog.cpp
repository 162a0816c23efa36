/*
 * Runs two modal file dialogs, one to pick an image and one to name an export, and returns nullopt
 * when the user cancels. Both block in exec() until closed and keep nothing between calls. Neither
 * opens the chosen file.
 */
#include "platform/imagefiledialog.h"

#include <QDir>
#include <QFileDialog>
#include <QImageReader>
#include <QStandardPaths>

namespace huewick {

namespace {

QString startFolder(QStandardPaths::StandardLocation location) {
    const QString folder = QStandardPaths::writableLocation(location);
    // An empty path is tested first because QDir takes it as the working directory, which would
    // pass exists().
    return folder.isEmpty() || !QDir(folder).exists() ? QDir::homePath() : folder;
}

} // namespace

std::optional<QString> ImageFileDialog::chooseImage() {
    QStringList patterns;
    for (const QByteArray& format : QImageReader::supportedImageFormats())
        if (format != "svgz") // compressed SVG is not read
            patterns << QStringLiteral("*.") + QString::fromLatin1(format);
    // Without a parent: the panel hides when it loses focus, and would take the dialog with it.
    QFileDialog dialog(nullptr, QStringLiteral("Colors from Image"),
                       startFolder(QStandardPaths::PicturesLocation));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    // With png and webp supported, the first filter reads "Images (*.png *.webp)"; the second
    // still reaches images with another extension or none.
    dialog.setNameFilters(
        {QStringLiteral("Images (%1)").arg(patterns.join(u' ')), QStringLiteral("All files (*)")});
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().front();
}

std::optional<ImageFileChoosing::Export> ImageFileDialog::chooseExport(const QString& baseName) {
    const QStringList filters{QStringLiteral("GIMP palette (*.gpl)"), QStringLiteral("CSS (*.css)")};
    QFileDialog dialog(nullptr, QStringLiteral("Export Image Colors"),
                       startFolder(QStandardPaths::DocumentsLocation));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(filters);
    // Sets the suffix for names typed without one, and puts baseName back in the name field:
    // "photo" becomes "photo.css" under the CSS filter.
    auto propose = [&](const QString& filter) {
        const QString suffix = filter == filters[1] ? QStringLiteral("css") : QStringLiteral("gpl");
        dialog.setDefaultSuffix(suffix);
        dialog.selectFile(baseName + u'.' + suffix);
    };
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, propose);
    // filterSelected reports only the user's choices, so the initial filter is applied by hand.
    propose(filters[0]);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    // The selected filter decides the format, not the extension typed.
    const bool css = dialog.selectedNameFilter() == filters[1];
    return Export{dialog.selectedFiles().front(),
                  css ? ImageColorFormats::Format::css : ImageColorFormats::Format::gpl};
}

} // namespace huewick
