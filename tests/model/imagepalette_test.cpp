/*
 * Runs a model's image palette against fake services, so no real image file, chooser or clipboard
 * is needed. A test hands the fake decoder an image built by flat or failing, starts a read
 * through the palette, a paste or a drop, and calls settle before it checks the outcome. Reading
 * is asynchronous: checks placed before settle see the state while the read is pending, those
 * after it see the applied result. The fixture shares its decoder and file chooser with the model,
 * so a test can change their answers after the model is built.
 */
#include "model/huewickmodel.h"
#include "model/imagepalette.h"
#include "model/servicefakes.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace huewick;
using namespace huewick::testing;

namespace {

// A reduced image of flat colours: each (hex, pixels) in a row, fully opaque.
DecodedImage flat(std::initializer_list<std::pair<const char*, int>> parts) {
    DecodedImage out;
    for (const auto& [hex, count] : parts) {
        // The result is dereferenced unchecked, so each hex passed in must parse.
        const RGBAColor c = *RGBAColor::fromHex(hex);
        // Pixels hold linear light, so the sRGB channels are converted first. Repeating a pixel
        // sets the colour's share: 30 of 100 pixels gives 30 %.
        for (int i = 0; i < count; ++i)
            out.reduced.pixels.push_back({float(srgbToLinear(c.red)), float(srgbToLinear(c.green)),
                                          float(srgbToLinear(c.blue)), 1.0f});
    }
    // The image is one row, as wide as its pixel count. An empty list gives width 0 and no pixels,
    // yet no failure is set.
    out.reduced.width = int(out.reduced.pixels.size());
    out.reduced.height = 1;
    out.width = out.reduced.width;
    out.height = 1;
    return out;
}

// A decoder result without pixels. The size matters for tooLarge, whose status quotes it.
DecodedImage failing(DecodedImage::Failure failure, int width = 0, int height = 0) {
    DecodedImage out;
    out.failure = failure;
    out.width = width;
    out.height = height;
    return out;
}

class Images : public ::testing::Test {
  protected:
    // Members are initialised in this order and make uses the first three, so model has to stay
    // last. It is also destroyed first, while the directory still exists.
    QTemporaryDir dir;
    std::shared_ptr<FakeImageDecoder> decoder = std::make_shared<FakeImageDecoder>();
    std::shared_ptr<FakeImageFiles> files = std::make_shared<FakeImageFiles>();
    std::unique_ptr<HuewickModel> model = make();

    std::unique_ptr<HuewickModel> make() {
        HuewickModel::Services services{PalettePersistence(dir.path() + "/saved.json"),
                                        std::make_shared<FakeInstaller>(), std::make_shared<FakePasteboard>(),
                                        nullptr};
        // Drops the callback instead of running it, so work postponed through this hook can't
        // alter what a test checks.
        services.runLater = [](std::chrono::milliseconds, const std::function<void()>&) {};
        services.imageDecoder = decoder;
        services.imageFiles = files;
        return std::make_unique<HuewickModel>(*RGBAColor::fromHex("#6E56CF"), std::move(services));
    }
    ImagePalette& images() { return *model->imagePalette(); }
    // Lets the worker finish and its result arrive.
    void settle() {
        // The limit of ten seconds turns a read that never ends into failed checks instead of a
        // hung run.
        QElapsedTimer t;
        t.start();
        while (images().isReading() && t.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // One more pass handles events still queued when isReading turned false.
        QCoreApplication::processEvents();
    }
    std::vector<std::string> hexes() {
        std::vector<std::string> out;
        for (const NamedColor& c : images().colors())
            out.push_back(c.color.hex());
        return out;
    }
    std::string source() const { return model->generated().source.hex(); }
};

TEST_F(Images, AnImagesColorsComeInByShareAndTheLargestBecomesTheSource) {
    decoder->set(flat({{"#1F4E9C", 30}, {"#D0312D", 50}, {"#F2C12E", 20}}));
    images().readFile(dir.path() + "/beach photo.png");
    EXPECT_TRUE(images().isReading());
    EXPECT_EQ(model->status(), "Reading beach photo.png\u2026");
    EXPECT_EQ(source(), "#6E56CF"); // nothing changes until the colours are there
    settle();
    EXPECT_EQ(decoder->files, QStringList{dir.path() + "/beach photo.png"});
    EXPECT_EQ(images().title(), "From beach photo.png");
    EXPECT_EQ(hexes(), (std::vector<std::string>{"#D0312D", "#1F4E9C", "#F2C12E"}));
    // Ids count from zero in order of share, so image.0 is the colour with 50 of the 100 pixels.
    EXPECT_EQ(images().colors()[0].id, "image.0");
    EXPECT_EQ(images().colors()[0].name, "Coral");
    EXPECT_EQ(images().colors()[0].detail, "50 %");
    EXPECT_EQ(source(), "#D0312D");
    EXPECT_EQ(model->recentColors().front().color.hex(), "#D0312D");
    EXPECT_EQ(model->status(), "Found 3 colors in beach photo.png");

    // Use: another one becomes the source; the image's colours stay.
    images().use(images().colors()[2]);
    EXPECT_EQ(source(), "#F2C12E");
    EXPECT_EQ(model->status(), "Set Pale Gold \u00B7 #F2C12E");
    EXPECT_EQ(images().colors().size(), 3u);

    // ×: the colours go, the source stays.
    images().clear();
    EXPECT_TRUE(images().isEmpty());
    EXPECT_EQ(images().title(), "");
    EXPECT_EQ(source(), "#F2C12E");
}

TEST_F(Images, ABadImageChangesNothingButTheStatus) {
    // A good image comes first, so that each failure below has a title, colours and a source it
    // could wrongly replace.
    decoder->set(flat({{"#1F4E9C", 10}}));
    images().readFile("first.png");
    settle();
    const struct {
        DecodedImage image;
        QString status;
    } cases[] = {
        {failing(DecodedImage::Failure::notAnImage), "Not an image: bad.png"},
        {failing(DecodedImage::Failure::tooLarge, 20000, 6000), "The image is too large: 20000\u00D76000"},
        {failing(DecodedImage::Failure::noPixels), "The image has no visible colors"},
        {flat({}), "The image has no visible colors"}, // decoded, nothing visible
    };
    for (const auto& c : cases) {
        decoder->set(c.image);
        images().readFile("bad.png");
        settle();
        EXPECT_EQ(model->status(), c.status);
        EXPECT_EQ(images().title(), "From first.png");
        EXPECT_EQ(hexes(), std::vector<std::string>{"#1F4E9C"});
        EXPECT_EQ(source(), "#1F4E9C");
    }
}

TEST_F(Images, TheNewestImageWinsOverOneStillBeingRead) {
    decoder->setFile("slow.png", flat({{"#D0312D", 10}}));
    decoder->setFile("quick.png", flat({{"#2E8B57", 10}}));
    // Holding the decoder keeps slow.png unfinished until release, so the second request surely
    // arrives during the first. Without the hold, the outcome would hang on thread timing.
    decoder->set({}, /*held=*/true);
    images().readFile("slow.png");
    // The second waits behind the first (one image at a time); the first's colours, which come
    // back first, are dropped.
    images().readFile("quick.png");
    decoder->release();
    settle();
    // The outdated image is still decoded; just its result is discarded.
    EXPECT_EQ(decoder->files, (QStringList{"slow.png", "quick.png"}));
    EXPECT_EQ(images().title(), "From quick.png");
    EXPECT_EQ(hexes(), std::vector<std::string>{"#2E8B57"});
    EXPECT_EQ(source(), "#2E8B57");
    // The dropped colour must not slip into the recent colours either.
    for (const NamedColor& recent : model->recentColors())
        EXPECT_NE(recent.color.hex(), "#D0312D");
}

TEST_F(Images, AColorOnTheClipboardWinsOverAnImage) {
    // The offers below list, in order, a colour, text, the fromThisPanel flag, image bytes and an
    // image file's path.
    decoder->set(flat({{"#D0312D", 10}}));
    // A colour as data, or as text: pasted as before, the image untouched.
    EXPECT_TRUE(
        model->paste({RGBAColor(0, 0, 1), std::nullopt, false, QByteArray("png"), std::nullopt}).succeeded);
    EXPECT_TRUE(
        model->paste({std::nullopt, QStringLiteral("#2E8B57"), false, QByteArray("png"), std::nullopt})
            .succeeded);
    EXPECT_EQ(source(), "#2E8B57");
    // Both offers also carried image bytes, so an empty list shows that the colour was taken
    // before the decoder was asked.
    EXPECT_TRUE(decoder->bytes.empty());

    // No colour: the image's bytes are read, as "the clipboard"; a URL's text is no colour.
    const CommandOutcome pasted = model->paste(
        {std::nullopt, QStringLiteral("https://example.com/a.png"), false, QByteArray("png"), std::nullopt});
    // The paste returns before the image is decoded, so the source can be checked only after
    // settle.
    EXPECT_TRUE(pasted.pending);
    settle();
    ASSERT_EQ(decoder->bytes.size(), 1u);
    EXPECT_EQ(decoder->bytes[0], "png");
    EXPECT_EQ(images().title(), "From the clipboard");
    EXPECT_EQ(source(), "#D0312D");

    // A copied image file is read from its path; nothing at all says so.
    model->paste({std::nullopt, std::nullopt, false, std::nullopt, QStringLiteral("/pictures/cat.jpg")});
    settle();
    EXPECT_EQ(decoder->files, QStringList{"/pictures/cat.jpg"});
    EXPECT_EQ(model->paste({}).status, "The clipboard holds no color");
}

TEST_F(Images, DropsTakeImageFilesButNotFromThePanelItself) {
    decoder->set(flat({{"#D0312D", 10}}));
    const ColorOffer file{std::nullopt, std::nullopt, false, std::nullopt, QStringLiteral("/p/sunset.jpg")};
    EXPECT_TRUE(model->acceptsDrop(file));
    // The copy differs in the flag alone, so the flag must be what causes the refusal.
    ColorOffer own = file;
    own.fromThisPanel = true;
    EXPECT_FALSE(model->acceptsDrop(own));
    model->drop(file);
    settle();
    EXPECT_EQ(images().title(), "From sunset.jpg");

    // Without a decoder (the CLI's model) an image is nothing the panel takes.
    HuewickModel::Services services{PalettePersistence(dir.path() + "/other.json"), nullptr, nullptr,
                                    nullptr};
    // These services have no imageDecoder, so an offer holding just an image path gets the same
    // status as an empty clipboard.
    HuewickModel plain(*RGBAColor::fromHex("#6E56CF"), std::move(services));
    EXPECT_FALSE(plain.acceptsDrop(file));
    EXPECT_EQ(plain.paste(file).status, "The clipboard holds no color");
}

TEST_F(Images, ChoosingAndExporting) {
    // A cancelled choice reads nothing.
    images().chooseAndRead();
    // No image has been set on the fake chooser yet, which stands for a cancelled dialog.
    EXPECT_FALSE(images().isReading());
    // This file is never created; the fake decoder supplies the pixels set below.
    files->image = dir.path() + "/holiday.webp";
    decoder->set(flat({{"#D0312D", 6}, {"#1F4E9C", 4}}));
    images().chooseAndRead();
    settle();
    EXPECT_EQ(images().title(), "From holiday.webp");

    const QString gpl = dir.path() + "/holiday.gpl";
    files->exportTo = ImageFileChoosing::Export{gpl, ImageColorFormats::Format::gpl};
    images().exportColors();
    // The proposed name is the image's file name without its extension.
    EXPECT_EQ(files->proposed, QStringList{"holiday"});
    EXPECT_EQ(model->status(), "Exported holiday.gpl");
    QFile written(gpl);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // Channels are padded to three places, so #D0312D becomes 208, 49 and 45. Its 6 of 10 pixels
    // give 60 %.
    EXPECT_EQ(written.readAll().toStdString(), "GIMP Palette\nName: Huewick \u2014 holiday.webp\nColumns: 8\n"
                                               "208  49  45\tCoral 60 %\n 31  78 156\tBlue 40 %\n");

    // The folder doesn't exist, which makes the write fail.
    const QString css = dir.path() + "/missing/holiday.css";
    EXPECT_FALSE(images().exportTo(css, ImageColorFormats::Format::css).succeeded);
    // Compares the first 27 characters, leaving the rest of the message free to vary.
    EXPECT_EQ(model->status().left(27), "Export failed: Could not wr");
    EXPECT_FALSE(QFile::exists(css));
}

} // namespace
