#pragma once

#include "model/huewickmodel.h"

#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace huewick::testing {

struct FakePasteboard : PasteboardWriting {
    std::vector<NamedColor> written;
    void write(const NamedColor& color, const std::string& text) override {
        written.push_back(color);
        texts.push_back(text);
    }
    std::vector<std::string> texts;
};

struct FakeInstaller : ColorListInstalling {
    int installs = 0;
    QString failure; // when set, every install fails with this message
    InstallOutcome install(const QString&, const std::vector<NamedColor>&) override {
        ++installs;
        if (!failure.isEmpty())
            return {std::nullopt, failure};
        return {QStringLiteral("/tmp/Huewick/palettes/Huewick.gpl"), {}};
    }
};

struct FakeSampler : ScreenColorSampling {
    std::vector<std::function<void(SampleResult)>> pending;
    void sample(std::function<void(SampleResult)> done) override { pending.push_back(std::move(done)); }
};

struct FakeSystemColors : SystemColorsOpening {
    QStringList opened;
    void open(const QString& listName) override { opened << listName; }
};

// Answers "Export Palette…" with `answer`, and keeps the proposed names.
struct FakeExportChooser : ExportFileChoosing {
    std::optional<Choice> answer;
    QStringList proposed;
    std::optional<Choice> choose(const QString& baseName) override {
        proposed << baseName;
        return answer;
    }
};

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
