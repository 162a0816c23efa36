/*
 * Drives the modal dialog of ExportFileDialog from a zero-delay timer, because choose() returns
 * only when the dialog has closed. The timer's callback finds the dialog as the active modal
 * widget, acts for the user and records what it sees, and the checks on those records follow after
 * choose(). One chooser serves two rounds, an accepted file and then a cancel.
 */
#include "services_testsupport.h"

#include "platform/exportfiledialog.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

using namespace huewick;

namespace {

// Looks up the line edit by the object name it has in Qt's own dialog; a native dialog has no such
// child.
QString proposedName(QFileDialog* dialog) {
    return dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
}

// The save dialog offers the six formats by their type filters, proposes the base name with the
// first one's extension, renames the proposal when the filter changes, and answers with the chosen
// filter's format; a cancel answers nothing.
TEST(ExportFileDialog, OffersTheFormatsByTheirTypeFilters) {
    test::app();
    QTemporaryDir dir;
    QStringList filters;
    QString proposed, renamed;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
        filters = dialog->nameFilters();
        proposed = proposedName(dialog);
        dialog->selectNameFilter(filters.last());
        // selectNameFilter() does not emit this signal, which Qt keeps for a choice by the user.
        emit dialog->filterSelected(filters.last());
        renamed = proposedName(dialog);
        dialog->setDirectory(dir.path());
        dialog->selectFile(dir.filePath(QStringLiteral("Violet.ase")));
        // accept() is protected in QFileDialog but public in QDialog, so the call goes through the
        // base.
        static_cast<QDialog*>(dialog)->accept();
    });
    ExportFileDialog chooser;
    const auto choice = chooser.choose(QStringLiteral("Violet"));
    EXPECT_EQ(filters, (QStringList{"GIMP palette (*.gpl)", "CSS variables (*.css)", "JSON (*.json)",
                                    "Design tokens (*.tokens.json)", "Tailwind colors (*.js)",
                                    "Adobe Swatch Exchange (*.ase)"}));
    EXPECT_EQ(proposed, QStringLiteral("Violet.gpl"));
    EXPECT_EQ(renamed, QStringLiteral("Violet.ase"));
    ASSERT_TRUE(choice.has_value());
    EXPECT_EQ(choice->format, PaletteFormat::ase);
    EXPECT_EQ(QFileInfo(choice->path).fileName(), QStringLiteral("Violet.ase"));

    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->reject();
    });
    EXPECT_FALSE(chooser.choose(QStringLiteral("Violet")).has_value());
}

} // namespace
