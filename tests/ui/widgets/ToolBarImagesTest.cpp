// Tests of the shipped tool-bar pictures: a dialog's "确定" and "取消" show pictures 38 and 37 of the
// strip in the program folder, the main window's tool bar shows its commands' pictures, and a program folder
// without the strip leaves the buttons as they are.
#include "ui/widgets/ToolBarImages.h"

#include "foundation/settings/AppPaths.h"
#include "support/AppPathsSandbox.h"
#include "support/TestData.h"

#include <QImage>
#include <QPushButton>
#include <gtest/gtest.h>

namespace almanest {
namespace {

QImage Picture(const QIcon& icon, int size)
{
    return icon.pixmap(QSize(size, size)).toImage().convertToFormat(QImage::Format_ARGB32);
}

QImage StripPicture(const char* file, int size, int index)
{
    const QImage strip(QString::fromStdString(test::ShippedAssetPath(std::string("Res/") + file).string()));
    return strip.copy(index * size, 0, size, size).convertToFormat(QImage::Format_ARGB32);
}

TEST(ToolBarImages, OkAndCancelShowPictures38And37OfTheProgramFoldersStrip)
{
    const test::AppPathsSandbox sandbox;
    QPushButton ok(QStringLiteral("确定"));
    QPushButton cancel(QStringLiteral("取消"));
    SetOkCancelGlyphs(&ok, &cancel);
    EXPECT_TRUE(ok.icon().isNull()) << "a program folder without the strip";
    EXPECT_TRUE(cancel.icon().isNull());

    g_AppPath = (test::ShippedAssetPath("") / "").lexically_normal().string();
    SetOkCancelGlyphs(&ok, &cancel);
    ASSERT_GT(ToolBarImages().count(), toolbar_image::kOk);
    EXPECT_EQ(ToolBarImages24().count(), ToolBarImages().count());
    EXPECT_EQ(ok.iconSize(), QSize(16, 16));
    EXPECT_EQ(Picture(ok.icon(), 16), StripPicture("TBs.png", 16, toolbar_image::kOk));
    EXPECT_EQ(Picture(cancel.icon(), 16), StripPicture("TBs.png", 16, toolbar_image::kCancel));
    EXPECT_NE(Picture(ok.icon(), 16), Picture(cancel.icon(), 16));
}

} // namespace
} // namespace almanest
