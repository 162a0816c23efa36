#pragma once

// Stand-ins for the services the model is given (pasteboard, colour-list installer, screen
// sampler, System Colors, the export chooser), shared by the model's and the panel's tests. Each
// keeps what it was asked, so a test can check it.
#include "model/huewickmodel.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace huewick::testing {

struct FakePasteboard : PasteboardWriting {
    std::vector<NamedColor> written;
    std::vector<std::string> texts;
    void write(const NamedColor& color, const std::string& text) override {
        written.push_back(color);
        texts.push_back(text);
    }
};

// Installs into no file; each install's colours are kept. With `failWith` set, every install fails
// with it.
struct FakeInstaller : ColorListInstalling {
    QString failWith;
    std::vector<std::vector<NamedColor>> installs;
    InstallOutcome install(const QString& name, const std::vector<NamedColor>& colors) override {
        EXPECT_EQ(name, "Huewick");
        installs.push_back(colors);
        if (!failWith.isEmpty())
            return {std::nullopt, failWith};
        return {QStringLiteral("/somewhere/Huewick/palettes/Huewick.gpl"), {}};
    }
};

// Keeps each sampling's completion, for the test to answer.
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

} // namespace huewick::testing
