// Tests of the faces the program ships for the diary's "插入表情": each of the 25 faces is offered under its
// name with its picture, and choosing one inserts that picture into the page.
#include "foundation/calendar/DateTime.h"
#include "support/TestData.h"
#include "ui/diary/DiaryHtmlEditor.h"
#include "ui/diary/DiaryPage.h"

#include <QAction>
#include <QMenu>
#include <gtest/gtest.h>

namespace almanest {
namespace {

TEST(DiaryShippedFacesTest, TheFaceMenuOffersTheShippedFacesByNameAndInsertsTheChosenOne)
{
    const ClockOverride clock(EncodeDateTime(2024, 3, 15, 9, 30, 0, 0));
    const test::ScratchDir user;
    DiaryPage page(user.path(), test::ShippedAssetPath("Res"));
    const QStringList names = {"愤怒", "便便", "得意", "哭泣", "坏蛋", "羡慕", "恐怖", "呲牙", "杀无赦",
                               "爱",   "猪头", "呕吐", "怀疑", "惊讶", "衰",   "害羞", "困乏", "微笑",
                               "抽烟", "乏味", "汗颜", "难过", "瘪嘴", "鄙视", "称赞"};
    const QList<QAction*> faces = page.FaceMenu()->actions();
    QStringList offered;
    for (const QAction* face : faces) {
        offered << face->text();
        EXPECT_FALSE(face->icon().isNull()) << face->text().toStdString();
    }
    EXPECT_EQ(offered, names);

    ASSERT_TRUE(page.OpenDay(QStringLiteral("20240315")));
    faces.last()->trigger();
    EXPECT_TRUE(page.Editor().Html().contains(QStringLiteral("Face/24.png")));
}

} // namespace
} // namespace almanest
