// Tests of image lists loaded from PNG strips, button pictures and the rich text of an edit.
#include "ui/widgets/ImageList.h"

#include "support/TestData.h"
#include "ui/richtext/RichTextControls.h"

#include <QFileInfo>
#include <QImage>
#include <QPushButton>
#include <QTextEdit>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace almanest {
namespace {

// The shipped pictures, found from this file's place in the source tree.
QString AssetPath(const char* name)
{
    const auto folder = test::ShippedAssetPath("Res");
    return QString::fromStdString((folder / name).string());
}

// Stops at the first pixel with alpha 255. A picture whose pixels were all cleared by the mask
// colour gives false, as does an empty one, where neither loop runs.
bool HasOpaquePixels(const QPixmap& pixmap)
{
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) == 255) {
                return true;
            }
        }
    }
    return false;
}

struct StripCase {
    const char* file;
    int count;
    // Google Test finds this friend through the argument's type and prints a failing case by its
    // base name, such as TB_Types, instead of as raw bytes.
    friend void PrintTo(const StripCase& c, std::ostream* out)
    {
        *out << QFileInfo(c.file).baseName().toStdString();
    }
};

class ShippedStrip : public testing::TestWithParam<StripCase> {};

TEST_P(ShippedStrip, HoldsEveryPictureTheWindowsNumber)
{
    ImageList list(16, 16);
    LoadPngToImageList(AssetPath(GetParam().file), list, Qt::white);
    ASSERT_EQ(list.count(), GetParam().count);
    for (int i = 0; i < list.count(); ++i) {
        EXPECT_EQ(list.Pixmap(i).size(), QSize(16, 16));
        // An index cut from a blank part of the strip would still have the right size, so the
        // pixels are checked too.
        EXPECT_TRUE(HasOpaquePixels(list.Pixmap(i))) << GetParam().file << " picture " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Res, ShippedStrip,
                         testing::Values(StripCase{"TB_RLsts.png", 10}, StripCase{"TB_Types.png", 16},
                                         StripCase{"TB_Actions.png", 29}, StripCase{"TB_Holidays.png", 24}));

class ImageListFile : public testing::Test {
protected:
    QString Path(const char* name) const { return QString::fromStdString((scratch_ / name).string()); }

    test::ScratchDir scratch_;
};

TEST_F(ImageListFile, MaskColourBecomesTransparentAndTheStripIsCut)
{
    // 40 pixels hold two pictures of 16 with 8 over. The painted pixel at x = 20 lies in the
    // second picture, at 20 - 16 = 4, which shows that the cut falls at 16.
    QImage strip(40, 16, QImage::Format_ARGB32);
    strip.fill(Qt::white);
    strip.setPixel(3, 4, qRgb(255, 0, 0));
    strip.setPixel(20, 5, qRgb(0, 0, 255));
    ASSERT_TRUE(strip.save(Path("strip.png")));

    ImageList list(16, 16);
    LoadPngToImageList(Path("strip.png"), list, Qt::white);
    ASSERT_EQ(list.count(), 2) << "the 8 pixels left over make no picture";
    const QImage first = list.Pixmap(0).toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(first.pixel(3, 4), qRgb(255, 0, 0));
    EXPECT_EQ(qAlpha(first.pixel(0, 0)), 0);
    EXPECT_EQ(list.Pixmap(1).toImage().convertToFormat(QImage::Format_ARGB32).pixel(4, 5), qRgb(0, 0, 255));
}

TEST_F(ImageListFile, MissingFileLeavesTheListUnchanged)
{
    ImageList list(16, 16);
    list.Add(QPixmap(16, 16));
    LoadPngToImageList(Path("missing.png"), list, Qt::white);
    EXPECT_EQ(list.count(), 1);
}

TEST_F(ImageListFile, DamagedFileRaisesWithTheListEmptied)
{
    // The temporary stream is closed at the end of this statement, so the bytes are on disk before
    // the load. The file exists but does not decode, unlike the missing one above.
    std::ofstream(scratch_ / "damaged.png") << "\x89PNG not really";
    ImageList list(16, 16);
    list.Add(QPixmap(16, 16));
    EXPECT_THROW(LoadPngToImageList(Path("damaged.png"), list, Qt::white), ImageLoadError);
    EXPECT_EQ(list.count(), 0);
}

TEST(SetBitBtnGlyph, PutsThePictureOnTheButtonOnlyWhenTheListHasIt)
{
    ImageList list(16, 16);
    QPixmap picture(16, 16);
    picture.fill(Qt::red);
    list.Add(picture);
    QPushButton button;

    // With one picture in the list, count() is 1, one past the last valid index 0, so the button
    // must stay without an icon.
    SetBitBtnGlyph(&button, list, list.count());
    EXPECT_TRUE(button.icon().isNull());
    // Passes if it returns at all: a null button has to be tolerated.
    SetBitBtnGlyph(nullptr, list, 0);
    SetBitBtnGlyph(&button, list, 0);
    EXPECT_FALSE(button.icon().isNull());
    EXPECT_EQ(button.iconSize(), QSize(16, 16));
}

TEST(RichText, EditLoadsRtfOrPlainTextAndGivesRtfBack)
{
    QTextEdit edit;
    // Code page 936 makes d6 d0 and ce c4 the two Chinese characters, two bytes each. The closing
    // \par ends the last paragraph without adding an empty line to the expected text.
    SetRichText("{\\rtf1\\ansi\\ansicpg936 \\'d6\\'d0\\'ce\\'c4\\par second\\par}", edit);
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("中文\nsecond"));
    const std::string rtf = GetRichText(edit);
    EXPECT_TRUE(rtf.starts_with("{\\rtf1"));
    // Without the RTF opening the text is taken literally, so its braces survive.
    SetRichText("plain {text}", edit);
    EXPECT_EQ(edit.toPlainText(), "plain {text}");
    // Feeding the edit's own RTF back proves that the Chinese text survives the round trip,
    // whatever formatting the edit adds.
    SetRichText(rtf, edit);
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("中文\nsecond"));
}

} // namespace
} // namespace almanest
