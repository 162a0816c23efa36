#pragma once

#include "model/huewickmodel.h"
#include "model/servicefakes.h"

#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace huewick::testing {

// A model on a saved-palette file in a temporary home, with fake services.
class PanelTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    QString palettePath() const;
    // The recent colours' file of the models makeModel makes.
    QString recentPath() const;
    std::unique_ptr<HuewickModel> makeModel(const char* hex = "#6E56CF");
    // Uses a saved palette of that name: the status reads "Loaded <name>".
    static void useNamed(HuewickModel& model, const QString& name);
    // Writes `count` saved palettes named "Palette 0" … to the saved-palette file.
    void writeSavedPalettes(int count);

    QTemporaryDir m_home;
    std::shared_ptr<FakePasteboard> m_pasteboard = std::make_shared<FakePasteboard>();
    std::shared_ptr<FakeInstaller> m_installer = std::make_shared<FakeInstaller>();
    std::shared_ptr<FakeSampler> m_sampler = std::make_shared<FakeSampler>();
    std::shared_ptr<FakeSystemColors> m_systemColors = std::make_shared<FakeSystemColors>();
    std::shared_ptr<FakeExportChooser> m_exportChooser = std::make_shared<FakeExportChooser>();
    // Images are decoded for real (ImageDecoder); the dialogs are stand-ins.
    std::shared_ptr<FakeImageFiles> m_imageFiles = std::make_shared<FakeImageFiles>();
};

// Shows a top-level widget and waits until it is exposed and laid out.
void showAndWait(QWidget* widget);
// Runs the event loop for about `ms` milliseconds, then until no event is waiting.
void spin(int ms);
// The widget below `root` with this object name and, when given, this accessible name.
template <typename T = QWidget> T* find(const QWidget* root, const QString& objectName) {
    T* found = root->findChild<T*>(objectName);
    EXPECT_NE(found, nullptr) << objectName.toStdString();
    return found;
}
QWidget* findByAccessibleName(const QWidget* root, const QString& name);

} // namespace huewick::testing
