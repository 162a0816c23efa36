#pragma once

// Stand-ins for the services the model is given (pasteboard, colour-list installer, screen
// sampler, System Colors, the export chooser), shared by the model's and the panel's tests. Each
// keeps what it was asked, so a test can check it.
#include "model/huewickmodel.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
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

// Decodes nothing: every call gives `result` (a small image the test makes), after waiting while
// `hold` is set (to let a test give a second image while the first is read). Keeps what it was
// asked. Called on the image palette's worker thread.
struct FakeImageDecoder : ImageDecoding {
    mutable std::mutex mutex;
    DecodedImage result;
    std::map<QString, DecodedImage> byFile; // what a file gives, instead of `result`
    bool hold = false;
    mutable QStringList files;
    mutable std::vector<QByteArray> bytes;

    DecodedImage decodeFile(const QString& path, int) const override {
        wait();
        std::lock_guard lock(mutex);
        files << path;
        const auto found = byFile.find(path);
        return found == byFile.end() ? result : found->second;
    }
    DecodedImage decodeBytes(const QByteArray& data, int) const override {
        wait();
        std::lock_guard lock(mutex);
        bytes.push_back(data);
        return result;
    }
    void set(DecodedImage image, bool held = false) {
        std::lock_guard lock(mutex);
        result = std::move(image);
        hold = held;
    }
    void setFile(const QString& path, DecodedImage image) {
        std::lock_guard lock(mutex);
        byFile[path] = std::move(image);
    }
    void release() {
        std::lock_guard lock(mutex);
        hold = false;
    }

  private:
    void wait() const {
        for (;;) {
            {
                std::lock_guard lock(mutex);
                if (!hold)
                    return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
};

// Answers "Colors from Image…" with `image` and an export with `exportTo`; keeps the proposed names.
struct FakeImageFiles : ImageFileChoosing {
    std::optional<QString> image;
    std::optional<Export> exportTo;
    QStringList proposed;
    std::optional<QString> chooseImage() override { return image; }
    std::optional<Export> chooseExport(const QString& baseName) override {
        proposed << baseName;
        return exportTo;
    }
};

} // namespace huewick::testing
