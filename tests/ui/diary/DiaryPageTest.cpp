// Tests of the diary page and its editor: pages created, edited, saved and read back with Chinese text and
// formatting, deleted and searched; hostile day keys and pictures refused; unsaved changes asked about.
#include "ui/diary/DiaryPage.h"

#include "foundation/calendar/DateTime.h"
#include "store/diary/DiaryFolder.h"
#include "support/TestData.h"
#include "ui/diary/DiaryHtmlEditor.h"
#include "ui/monthcalendar/MonthCalendar.h"
#include "ui/services/ScriptedMessageBoxService.h"

#include <QAction>
#include <QMenu>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QTreeWidget>
#include <QUrl>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace almanest {
namespace {

class DiaryPageTest : public ::testing::Test {
protected:
    DiaryPageTest() : clock_(EncodeDateTime(2024, 3, 15, 9, 30, 0, 0)) {}

    std::unique_ptr<DiaryPage> NewPage() { return std::make_unique<DiaryPage>(user_.path(), user_ / "Res"); }

    void Type(DiaryPage& page, const QString& text)
    {
        QTextCursor cursor(page.Editor().document());
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(text);
    }

    QStringList RequestTexts() const
    {
        QStringList texts;
        for (const MessageRequest& request : boxes_.requests())
            texts << request.text;
        return texts;
    }

    test::ScratchDir user_;
    ClockOverride clock_;
    ScriptedMessageBoxService boxes_;
    MessageBoxServiceOverride boxOverride_{boxes_};
};

TEST_F(DiaryPageTest, FirstVisitListsTodayAndOpeningItCreatesATitledPage)
{
    auto page = NewPage();
    page->Refresh();
    EXPECT_EQ(page->Store().Index().ListedDays(), std::vector<std::string>{"20240315"});
    EXPECT_TRUE(page->CurrentDay().isEmpty());
    EXPECT_TRUE(page->Editor().isReadOnly());

    ASSERT_TRUE(page->OpenDay(QStringLiteral("20240315")));
    EXPECT_EQ(page->Title(), QStringLiteral("20240315日记"));
    EXPECT_FALSE(page->Editor().isReadOnly());
    EXPECT_TRUE(std::filesystem::exists(DiaryPagePath(page->Store().Folder(), "20240315")));
    EXPECT_TRUE(page->DateHeader().contains(QStringLiteral("2024年3月15日")));
    EXPECT_EQ(page->Tree().currentItem()->text(0), QStringLiteral("15日"));
}

TEST_F(DiaryPageTest, ChineseTextAndFormattingSurviveSavingAndReopening)
{
    {
        auto page = NewPage();
        ASSERT_TRUE(page->OpenDay(QStringLiteral("20240310")));
        page->Editor().selectAll();
        page->Editor().InsertHtmlAtSelection(QStringLiteral("<p>今天天气很好 😀</p>"));
        page->Editor().selectAll();
        page->Editor().ToggleBold();
        page->SetTitle(QStringLiteral("春天的日记"));
        ASSERT_TRUE(page->Save());
        EXPECT_FALSE(page->IsModified());
    }
    auto page = NewPage();
    ASSERT_TRUE(page->OpenDay(QStringLiteral("20240310")));
    EXPECT_EQ(page->Title(), QStringLiteral("春天的日记"));
    EXPECT_TRUE(page->Editor().Text().contains(QStringLiteral("今天天气很好 😀")));
    QTextCursor cursor(page->Editor().document());
    cursor.setPosition(2);
    EXPECT_EQ(cursor.charFormat().fontWeight(), QFont::Bold);
}

TEST_F(DiaryPageTest, SwitchingDaysSavesThePageWithItsTypedTitle)
{
    auto page = NewPage();
    ASSERT_TRUE(page->OpenDay(QStringLiteral("20240301")));
    Type(*page, QStringLiteral("第一天"));
    page->SetTitle(QStringLiteral("开始"));
    ASSERT_TRUE(page->OpenDay(QStringLiteral("20240302")));
    EXPECT_FALSE(page->Editor().Text().contains(QStringLiteral("第一天")));

    ASSERT_TRUE(page->OpenDay(QStringLiteral("20240301")));
    EXPECT_TRUE(page->Editor().Text().contains(QStringLiteral("第一天")));
    EXPECT_EQ(page->Title(), QStringLiteral("开始"));
    EXPECT_TRUE(boxes_.requests().empty());
}

TEST_F(DiaryPageTest, SavingWithoutAPageAsksToCreateOne)
{
    auto page = NewPage();
    EXPECT_FALSE(page->Save());
    EXPECT_EQ(RequestTexts(), QStringList{QStringLiteral("当前没有相应的日记，请先创建日记！")});
}

TEST_F(DiaryPageTest, DeletingAsksThenRemovesThePageAndShowsTheLastDay)
{
    auto page = NewPage();
    for (const char* day : {"20240301", "20240305", "20240320"})
        ASSERT_TRUE(page->OpenDay(QString::fromLatin1(day)));
    ASSERT_TRUE(page->OpenDay(QStringLiteral("20240305")));

    boxes_.answer(QMessageBox::No);
    EXPECT_FALSE(page->DeleteCurrentDay());
    EXPECT_EQ(page->CurrentDay(), QStringLiteral("20240305"));

    boxes_.answer(QMessageBox::Yes);
    EXPECT_TRUE(page->DeleteCurrentDay());
    EXPECT_EQ(RequestTexts().last(), QStringLiteral("是否删除 2024年03月05日 的日记?"));
    EXPECT_FALSE(std::filesystem::exists(DiaryPagePath(page->Store().Folder(), "20240305")));
    EXPECT_EQ(page->Store().Index().ListedDays(), (std::vector<std::string>{"20240301", "20240320"}));
    EXPECT_EQ(page->CurrentDay(), QStringLiteral("20240320"));
    EXPECT_EQ(page->Tree().currentItem()->text(0), QStringLiteral("20日"));
}

TEST_F(DiaryPageTest, SearchMarksEveryHitAndSelectsTheWordInTheLastOne)
{
    auto page = NewPage();
    const std::pair<const char*, QString> pages[] = {{"20240301", QStringLiteral("去公园散步")},
                                                     {"20240302", QStringLiteral("下雨")},
                                                     {"20240303", QStringLiteral("又去公园")}};
    for (const auto& [day, text] : pages) {
        ASSERT_TRUE(page->OpenDay(QString::fromLatin1(day)));
        Type(*page, text);
    }
    ASSERT_TRUE(page->OpenDay(QStringLiteral("20240302")));

    EXPECT_EQ(page->Search(QStringLiteral("公园")),
              (QStringList{QStringLiteral("20240301"), QStringLiteral("20240303")}));
    EXPECT_EQ(page->CurrentDay(), QStringLiteral("20240303"));
    EXPECT_EQ(page->Editor().textCursor().selectedText(), QStringLiteral("公园"));
    const QTreeWidgetItem* month = page->Tree().topLevelItem(0)->child(0);
    ASSERT_EQ(month->childCount(), 3);
    EXPECT_TRUE(month->child(0)->font(0).bold());
    EXPECT_FALSE(month->child(1)->font(0).bold());
    EXPECT_TRUE(month->child(2)->font(0).bold());

    EXPECT_TRUE(page->Search(QStringLiteral("没有的词")).isEmpty());
    EXPECT_EQ(page->CurrentDay(), QStringLiteral("20240303"));
}

TEST_F(DiaryPageTest, AHostileDayKeyIsRefusedAndTheShownPageStays)
{
    auto page = NewPage();
    ASSERT_TRUE(page->OpenDay(QStringLiteral("20240301")));
    for (const QString& key : {QStringLiteral("../../etc/passwd"), QStringLiteral("20240231"),
                               QStringLiteral("2024030"), QStringLiteral("20240301/../x")}) {
        EXPECT_FALSE(page->OpenDay(key)) << key.toStdString();
        EXPECT_EQ(page->CurrentDay(), QStringLiteral("20240301"));
    }
    EXPECT_EQ(boxes_.requests().size(), 4u);
    EXPECT_EQ(page->Store().Index().ListedDays(), std::vector<std::string>{"20240301"});
}

TEST_F(DiaryPageTest, PicturesAreShownOnlyFromTrustedFolders)
{
    std::filesystem::create_directories(user_ / "Res/WeatherIcons");
    QImage(4, 4, QImage::Format_RGB32)
        .save(QString::fromStdString((user_ / "Res/WeatherIcons/0.png").string()));
    QImage(4, 4, QImage::Format_RGB32).save(QString::fromStdString((user_ / "outside.png").string()));
    std::filesystem::create_symlink(user_ / "outside.png", user_ / "Res/WeatherIcons/1.png");
    auto page = NewPage();
    DiaryHtmlEditor& editor = page->Editor();
    const auto url = [this](const char* name) {
        return QUrl::fromLocalFile(QString::fromStdString((user_ / name).string()));
    };
    EXPECT_TRUE(editor.IsTrustedPicture(url("Res/WeatherIcons/0.png")));
    EXPECT_FALSE(editor.IsTrustedPicture(url("outside.png")));
    EXPECT_FALSE(editor.IsTrustedPicture(url("Res/WeatherIcons/../../outside.png")));
    EXPECT_FALSE(editor.IsTrustedPicture(url("Res/WeatherIcons/1.png")));
    EXPECT_FALSE(editor.IsTrustedPicture(QUrl(QStringLiteral("http://example.com/a.png"))));
    EXPECT_FALSE(editor.IsTrustedPicture(QUrl(QStringLiteral("0.png"))));

    // The weather menu offers the numbered pictures there are; it inserts the weather text and the picture.
    ASSERT_EQ(page->WeatherMenu()->actions().size(), 2);
    ASSERT_TRUE(page->OpenDay(QStringLiteral("20240301")));
    page->WeatherMenu()->actions().first()->trigger();
    EXPECT_TRUE(editor.Text().contains(QStringLiteral("天气：雷雨")));
    EXPECT_TRUE(editor.Html().contains(QStringLiteral("0.png")));
    EXPECT_FALSE(editor.InsertImageFile(QString::fromStdString((user_ / "outside.png").string())));
    EXPECT_FALSE(editor.InsertImageFile(QStringLiteral("/no/such/picture.png")));
}

struct LeaveCase {
    const char* name;
    QMessageBox::StandardButton answer;
    bool leaves;
    bool kept; // the typed text is in the stored page
};

class DiaryLeaveTest : public DiaryPageTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(DiaryLeaveTest, UnsavedChangesAreAskedAboutWhenLeaving)
{
    auto page = NewPage();
    ASSERT_TRUE(page->OpenDay(QStringLiteral("20240301")));
    EXPECT_TRUE(page->CanLeave());
    EXPECT_TRUE(boxes_.requests().empty());

    Type(*page, QStringLiteral("未保存的文字"));
    boxes_.answer(GetParam().answer);
    EXPECT_EQ(page->CanLeave(), GetParam().leaves);
    ASSERT_EQ(boxes_.requests().size(), 1u);
    EXPECT_EQ(boxes_.requests()[0].text, QStringLiteral("当前日记已修改，是否保存?"));
    const std::optional<std::string> stored = page->Store().LoadPage("20240301");
    ASSERT_TRUE(stored);
    EXPECT_EQ(QString::fromStdString(*stored).contains(QStringLiteral("未保存的文字")), GetParam().kept);
    EXPECT_EQ(page->IsModified(), !GetParam().leaves);
}

const LeaveCase kLeaveCases[] = {
    {"Save", QMessageBox::Yes, true, true},
    {"Discard", QMessageBox::No, true, false},
    {"Stay", QMessageBox::Cancel, false, false},
};

INSTANTIATE_TEST_SUITE_P(Answers, DiaryLeaveTest, ::testing::ValuesIn(kLeaveCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DiaryPageTest, ACalendarDayWithoutAPageIsCreatedOnlyWhenTheUserAgrees)
{
    auto page = NewPage();
    ASSERT_TRUE(page->OpenDay(QStringLiteral("20240301")));
    page->Calendar().SetDate(EncodeDate(2024, 3, 9));
    boxes_.answer(QMessageBox::No);
    page->CalendarDayClicked();
    EXPECT_EQ(RequestTexts(), QStringList{QStringLiteral("您选择的这天日记尚未建立，是否建立?")});
    EXPECT_EQ(page->CurrentDay(), QStringLiteral("20240301"));
    EXPECT_FALSE(page->Store().LoadPage("20240309"));

    boxes_.answer(QMessageBox::Yes);
    page->CalendarDayClicked();
    EXPECT_EQ(page->CurrentDay(), QStringLiteral("20240309"));
    EXPECT_TRUE(page->Store().LoadPage("20240309"));

    // A day with a page opens without asking.
    page->Calendar().SetDate(EncodeDate(2024, 3, 1));
    page->CalendarDayClicked();
    EXPECT_EQ(page->CurrentDay(), QStringLiteral("20240301"));
    EXPECT_EQ(boxes_.requests().size(), 2u);
}

TEST(DiaryHtmlEditorTest, FontSizeItemsOutsideOneToSevenCountAsThree)
{
    EXPECT_EQ(DiaryHtmlEditor::FontSizePoints(0), DiaryHtmlEditor::FontSizePoints(3));
    EXPECT_EQ(DiaryHtmlEditor::FontSizePoints(8), DiaryHtmlEditor::FontSizePoints(3));
    EXPECT_LT(DiaryHtmlEditor::FontSizePoints(1), DiaryHtmlEditor::FontSizePoints(7));
}

TEST(DiaryHtmlEditorTest, InsertionsReplaceTheSelectionAndEmptyTablesInsertNothing)
{
    DiaryHtmlEditor editor;
    editor.setPlainText(QStringLiteral("甲乙丙"));
    QTextCursor cursor(editor.document());
    cursor.setPosition(1);
    cursor.setPosition(2, QTextCursor::KeepAnchor);
    editor.setTextCursor(cursor);
    editor.InsertHtmlAtSelection(QStringLiteral("<b>丁</b>"));
    EXPECT_EQ(editor.Text(), QStringLiteral("甲丁丙"));

    const QString before = editor.Html();
    editor.InsertTable(2, 0);
    editor.InsertTable(0, 2);
    EXPECT_EQ(editor.Html(), before);
    editor.InsertTable(2, 2);
    QTextCursor tableCursor = editor.textCursor();
    ASSERT_NE(tableCursor.currentTable(), nullptr);
    EXPECT_EQ(tableCursor.currentTable()->rows(), 2);
    EXPECT_EQ(tableCursor.currentTable()->columns(), 2);
}

TEST(DiaryHtmlEditorTest, ReadOnlyStopsEditingAndCanBeLifted)
{
    DiaryHtmlEditor editor;
    editor.SetHtml(QStringLiteral("<p>内容</p>"));
    editor.SetReadOnly(true);
    EXPECT_TRUE(editor.ReadOnly());
    editor.SetReadOnly(false);
    EXPECT_FALSE(editor.ReadOnly());
    EXPECT_EQ(editor.Text(), QStringLiteral("内容"));
    EXPECT_FALSE(editor.IsModified());
}

} // namespace
} // namespace almanest
