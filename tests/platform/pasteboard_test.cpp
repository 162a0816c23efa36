/*
 * Checks what copying a colour leaves on the clipboard: the colour itself and a text form, with
 * nothing remaining from the earlier content. The parameterised tests first fill the clipboard
 * with foreign data, then write through either the static function or the writer interface, and
 * share one check of the result. The remaining tests cover a caller-supplied text and the drag
 * payload, which needs no clipboard.
 */
#include "platform/colorpasteboard.h"

#include "services_testsupport.h"
#include "testnames.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>

#include <gtest/gtest.h>

#include <memory>
#include <string>

using huewick::ColorPasteboard;
using huewick::NamedColor;
using huewick::RGBAColor;

namespace {

struct CopyCase {
    RGBAColor color;
    const char* text;
};

class Pasteboard : public ::testing::TestWithParam<CopyCase> {
  protected:
    void SetUp() override {
        huewick::test::app();
        // Something else was on the clipboard before: a text and a format of another program.
        auto* before = new QMimeData;
        before->setText(QStringLiteral("earlier text"));
        before->setData(QStringLiteral("application/x-earlier"), "earlier");
        // The clipboard takes ownership of the object, so it must not be deleted here.
        QGuiApplication::clipboard()->setMimeData(before, QClipboard::Clipboard);
    }

    static void expectColorAndTextOnly(const CopyCase& c) {
        const QMimeData* data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->text(), QString::fromLatin1(c.text));
        EXPECT_FALSE(data->hasFormat(QStringLiteral("application/x-earlier")));
        ASSERT_TRUE(data->hasColor());
        const QColor color = qvariant_cast<QColor>(data->colorData());
        // QColor keeps 16 bits a channel, steps of about 0.000015, so exact equality would fail
        // for values such as 110 / 255 while 1e-4 leaves room for the rounding.
        EXPECT_NEAR(color.redF(), c.color.red, 1e-4);
        EXPECT_NEAR(color.greenF(), c.color.green, 1e-4);
        EXPECT_NEAR(color.blueF(), c.color.blue, 1e-4);
        EXPECT_NEAR(color.alphaF(), c.color.alpha, 1e-4);
    }
};

TEST_P(Pasteboard, StaticWriteReplacesTheClipboardWithColorAndHexText) {
    // No text is passed on this path, so the expected hex has to be derived from the colour; the
    // interface below takes its text from the caller.
    ColorPasteboard::write(NamedColor{"id", "Name", GetParam().color, "detail"},
                           QGuiApplication::clipboard());
    expectColorAndTextOnly(GetParam());
}

TEST_P(Pasteboard, WriterGivenToTheModelWritesTheDefaultClipboard) {
    std::unique_ptr<huewick::PasteboardWriting> writer = std::make_unique<ColorPasteboard>();
    writer->write(NamedColor{"id", "Name", GetParam().color, std::nullopt}, GetParam().color.hex());
    expectColorAndTextOnly(GetParam());
}

TEST(PasteboardText, ACssFormCanStandInForTheHexText) {
    // A plain TEST does not run the fixture's SetUp, so the application has to be created here
    // before the clipboard is used.
    huewick::test::app();
    ColorPasteboard writer;
    writer.write(NamedColor{"id", "Name", RGBAColor(110 / 255.0, 86 / 255.0, 207 / 255.0), std::nullopt},
                 "oklch(54.2% 0.179 288)");
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(data);
    EXPECT_EQ(data->text(), "oklch(54.2% 0.179 288)");
    EXPECT_EQ(qvariant_cast<QColor>(data->colorData()).name(), "#6e56cf");
}

// A channel of 0.5 is 127.5 of 255 and rounds up to 128, hence the 80 in #FF8000.
INSTANTIATE_TEST_SUITE_P(
    Table, Pasteboard,
    ::testing::Values(CopyCase{RGBAColor(110 / 255.0, 86 / 255.0, 207 / 255.0), "#6E56CF"},
                      // The text never carries alpha; the colour keeps it.
                      CopyCase{RGBAColor(1, 0.5, 0, 0.5), "#FF8000"},
                      CopyCase{RGBAColor(0, 0, 0, 0), "#000000"}),
    [](const auto& info) {
        // Alpha goes into the name as a whole percentage, 0.5 becoming 50, because the hex text
        // alone does not show it.
        return huewick::test::caseName(std::string(info.param.text) + " alpha " +
                                       std::to_string(int(info.param.color.alpha * 100)));
    });

TEST(PasteboardDragPayload, CarriesTheSameColorAndText) {
    huewick::test::app();
    // The caller owns the returned data until a drag or clipboard takes it, so the test holds it
    // in a unique_ptr.
    const std::unique_ptr<QMimeData> data(ColorPasteboard::mimeData(RGBAColor(0.2, 0.4, 0.6, 0.5)));
    EXPECT_EQ(data->text(), QStringLiteral("#336699"));
    EXPECT_TRUE(data->hasFormat(QStringLiteral("application/x-color")));
    EXPECT_NEAR(qvariant_cast<QColor>(data->colorData()).alphaF(), 0.5, 1e-4);
}

} // namespace
