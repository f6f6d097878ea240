// Tests of the session's diary page in the main window: embedded at log-on in the diary slot, refreshed when
// shown (today's page open on the first visit), days picked in the tree, kept shown when the user chooses to
// stay with unsaved changes, and taken down at log-off.
#include "platform/processes/FakeCommandRunner.h"
#include "store/diary/DiaryFolder.h"
#include "ui/ProgramFixture.h"
#include "ui/TypeText.h"
#include "ui/diary/DiaryHtmlEditor.h"
#include "ui/diary/DiaryPage.h"
#include "ui/diary/OldDiaryConversion.h"

#include <QAction>
#include <QComboBox>
#include <QFontDatabase>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTreeWidget>
#include <functional>

namespace almanest {
namespace {

class MainWindowDiaryPageTest : public test::ProgramTest {
protected:
    ClockOverride clock_{EncodeDateTime(2026, 12, 16, 10, 0, 0, 0)};
};

TEST_F(MainWindowDiaryPageTest, ThePageIsEmbeddedAndLeavingItWithChangesAsks)
{
    TFrmAlmanest3& window = LogIn();
    QPointer<DiaryPage> page = window.DaybookPage();
    ASSERT_NE(page, nullptr);
    window.ShowPage(mpDiary);
    EXPECT_TRUE(page->isVisibleTo(&window));
    EXPECT_EQ(page->Store().Index().ListedDays(), std::vector<std::string>{"20261216"});

    ASSERT_TRUE(page->OpenDay(QStringLiteral("20261216")));
    QTextCursor(page->Editor().document()).insertText(QStringLiteral("今天下雪了"));
    messages_.answer(QMessageBox::Cancel);
    window.ShowPage(mpRemindList);
    EXPECT_EQ(window.ActivePage(), mpDiary);

    messages_.answer(QMessageBox::Yes);
    window.ShowPage(mpRemindList);
    EXPECT_EQ(window.ActivePage(), mpRemindList);
    const std::optional<std::string> stored = page->Store().LoadPage("20261216");
    ASSERT_TRUE(stored);
    EXPECT_TRUE(QString::fromStdString(*stored).contains(QStringLiteral("今天下雪了")));

    window.CloseUserData();
    EXPECT_EQ(window.DaybookPage(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(page.isNull());
}

// The view command "日记列表" shows the diary with today's page open, so a title typed at once is saved.
TEST_F(MainWindowDiaryPageTest, TheFirstVisitOpensTodaysPageAndKeepsATypedTitle)
{
    TFrmAlmanest3& window = LogIn();
    window.show();
    window.Action(QStringLiteral("actGrp_Note"))->trigger();
    DiaryPage& page = *window.DaybookPage();
    EXPECT_EQ(page.CurrentDay(), QStringLiteral("20261216"));
    EXPECT_FALSE(page.Editor().isReadOnly());

    auto* title = page.findChild<QLineEdit*>(QStringLiteral("RzDaybookTitle"));
    ASSERT_NE(title, nullptr);
    title->selectAll();
    test::TypeText(title, QStringLiteral("初雪"));
    page.action(QStringLiteral("Act_Save"))->trigger();
    EXPECT_EQ(page.Store().ReadTitle("20261216.html"), "初雪");
}

// Another day of the tree, reached by a click on its row or an arrow key, opens its page; the tree is
// rebuilt on the way, so the row the user picked is gone by then.
TEST_F(MainWindowDiaryPageTest, ClickingOrArrowingToAnotherDayOpensItsPage)
{
    const std::vector<std::function<void(QTreeWidget&, QTreeWidgetItem&)>> gestures = {
        [](QTreeWidget& tree, QTreeWidgetItem& item) {
            QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualItemRect(&item).center());
        },
        [](QTreeWidget& tree, QTreeWidgetItem&) { QTest::keyClick(&tree, Qt::Key_Up); },
    };
    AddAccount("甲", "", true);
    TDiaryStore diary(std::filesystem::path(g_DefaultDataPath) / "甲");
    diary.EnsureFolders();
    diary.AddDay(2026, 12, 14);
    TFrmAlmanest3& window = StartProgram();
    window.show();
    window.Action(QStringLiteral("actGrp_Note"))->trigger();
    DiaryPage& page = *window.DaybookPage();
    QTreeWidget& tree = page.Tree();
    for (const auto& gesture : gestures) {
        ASSERT_TRUE(page.OpenDay(QStringLiteral("20261216")));
        const QList<QTreeWidgetItem*> found =
            tree.findItems(QStringLiteral("14日"), Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(found.size(), 1);
        gesture(tree, *found.front());
        EXPECT_EQ(page.CurrentDay(), QStringLiteral("20261214"));
        EXPECT_EQ(tree.currentItem()->text(0), QStringLiteral("14日"));
    }
}

TEST_F(MainWindowDiaryPageTest, TheFontChoiceStartsAtAChineseFontOfTheSystem)
{
    TFrmAlmanest3& window = LogIn();
    window.ShowPage(mpDiary);
    const auto* fontName = window.DaybookPage()->findChild<QComboBox*>(QStringLiteral("cbbFontName"));
    ASSERT_NE(fontName, nullptr);
    const QString family = fontName->currentText();
    EXPECT_TRUE(QFontDatabase::writingSystems(family).contains(QFontDatabase::SimplifiedChinese))
        << family.toStdString();
    EXPECT_EQ(family, QStringLiteral("Noto Sans CJK SC"))
        << "the preferred family (fonts-noto-cjk), not the first of the list";
}

TEST_F(MainWindowDiaryPageTest, TheFileMenuConvertsTheOldDiaryAndSaysWhatToInstallWithoutLibreOffice)
{
    TFrmAlmanest3& window = LogIn();
    QAction* convert = window.Action(QStringLiteral("actFile_ConvertOldDaybook"));
    ASSERT_NE(convert, nullptr);
    EXPECT_EQ(convert->text(), QStringLiteral("老版本日记列表导入"));
    EXPECT_TRUE(window.menuBar()->actions().first()->menu()->actions().contains(convert));

    auto commands = std::make_unique<FakeCommandRunner>();
    const FakeCommandRunner& runner = *commands;
    window.DaybookPage()->SetCommandRunner(std::move(commands));
    const std::size_t before = messages_.requests().size();
    messages_.answer(QMessageBox::Yes);
    convert->trigger();
    EXPECT_TRUE(runner.Runs().empty());
    ASSERT_EQ(messages_.requests().size(), before + 2);
    EXPECT_EQ(messages_.requests().back().text, QString::fromUtf8(kOldDiaryConverterMissing));
}

} // namespace
} // namespace almanest
