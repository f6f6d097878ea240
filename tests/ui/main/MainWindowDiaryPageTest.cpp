// Tests of the session's diary page in the main window: embedded at log-on in the diary slot, refreshed when
// shown, kept shown when the user chooses to stay with unsaved changes, and taken down at log-off.
#include "platform/processes/FakeCommandRunner.h"
#include "store/diary/DiaryFolder.h"
#include "ui/ProgramFixture.h"
#include "ui/diary/DiaryHtmlEditor.h"
#include "ui/diary/DiaryPage.h"
#include "ui/diary/OldDiaryConversion.h"

#include <QAction>
#include <QComboBox>
#include <QFontDatabase>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTextCursor>
#include <QTextDocument>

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
