// Tests of the diary page and its editor: pages created, edited, saved and read back with Chinese text and
// formatting, deleted and searched; exported and imported; printed, searched in, linked and given pictures;
// hostile day keys, links and pictures refused; pages under another key kept; unsaved changes asked about;
// old pages converted through LibreOffice.
#include "ui/diary/DiaryPage.h"

#include "foundation/calendar/DateTime.h"
#include "foundation/text/TextEncoding.h"
#include "foundation/text/WebPageText.h"
#include "platform/processes/FakeCommandRunner.h"
#include "store/diary/DiaryError.h"
#include "store/diary/DiaryFolder.h"
#include "store/diary/DiaryPageFile.h"
#include "support/TestData.h"
#include "ui/DialogScript.h"
#include "ui/diary/DiaryFindDialog.h"
#include "ui/diary/DiaryHtmlEditor.h"
#include "ui/diary/OldDiaryConversion.h"
#include "ui/monthcalendar/MonthCalendar.h"
#include "ui/services/ScriptedFileDialogService.h"
#include "ui/services/ScriptedMessageBoxService.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace almanest {
namespace {

class DiaryPageTest : public ::testing::Test {
protected:
    // The clock is fixed at 15 March 2024, 9:30, so a test that opens today's page can expect the
    // key 20240315.
    DiaryPageTest() : clock_(EncodeDateTime(2024, 3, 15, 9, 30, 0, 0)) {}

    // Pages made by the same test share one user folder, so a second page reads what the first one
    // saved.
    std::unique_ptr<DiaryPage> NewPage() { return std::make_unique<DiaryPage>(user_.path(), user_ / "Res"); }

    void Type(DiaryPage& page, const QString& text)
    {
        // A cursor of its own puts the text at the end of the document, wherever the editor's
        // cursor stands. Editing through a cursor also works on a read-only editor, so this
        // doesn't test whether typing is allowed.
        QTextCursor cursor(page.Editor().document());
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(text);
    }

    QStringList RequestTexts() const
    {
        // The list grows over the whole test and isn't reset between steps; tests therefore check
        // its size or its last entry after a later step.
        QStringList texts;
        for (const MessageRequest& request : boxes_.requests())
            texts << request.text;
        return texts;
    }

    QString PathOf(const char* name) const { return QString::fromStdString((user_ / name).string()); }

    // A red picture of 20 x 20 pixels.
    void MakePicture(const char* name) const
    {
        // The name may contain folders, as in "photos/rain.png", and saving an image doesn't
        // create them.
        std::filesystem::create_directories((user_ / name).parent_path());
        QImage image(20, 20, QImage::Format_RGB32);
        image.fill(Qt::red);
        ASSERT_TRUE(image.save(PathOf(name)));
    }

    // Declared first and so destroyed last: the folder remains while the other members are torn
    // down.
    test::ScratchDir user_;
    ClockOverride clock_;
    ScriptedMessageBoxService boxes_;
    // The override refers to boxes_, so it has to be declared after it; members are destroyed in
    // reverse order, which ends the override while its target still exists. The same holds for the
    // file dialogs below.
    MessageBoxServiceOverride boxOverride_{boxes_};
    ScriptedFileDialogService files_;
    FileDialogServiceOverride fileOverride_{files_};
};

// Whether any pixel of the document, drawn as the editor draws it, is pure red.
bool DrawsRed(QTextDocument& document)
{
    // The canvas must be large enough to hold the picture under test, since whatever falls outside
    // 400 x 300 isn't seen. The 20 x 20 test pictures near the top of a page fit easily.
    QImage canvas(400, 300, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    {
        // The inner scope ends the painter before the pixels are read.
        QPainter painter(&canvas);
        document.drawContents(&painter);
    }
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            // An RGB32 image reports its pixels as fully opaque, and qRgb also sets full opacity,
            // so plain equality works. Blended edges or other shades of red don't count.
            if (canvas.pixel(x, y) == qRgb(255, 0, 0))
                return true;
        }
    }
    return false;
}

TEST_F(DiaryPageTest, FirstVisitListsAndOpensTodaysTitledPage)
{
    auto page = NewPage();
    // The user folder starts empty, so listing a day here means that the refresh created today's
    // page, file included, and opened it for editing.
    page->Refresh();
    EXPECT_EQ(page->Store().Index().ListedDays(), std::vector<std::string>{"20240315"});
    EXPECT_EQ(page->CurrentDay(), QStringLiteral("20240315"));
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
        // Whatever a new page starts with is selected first, so that the inserted text replaces
        // it.
        page->Editor().selectAll();
        page->Editor().InsertHtmlAtSelection(QStringLiteral("<p>今天天气很好 😀</p>"));
        // The insertion replaced the earlier selection, so the new text is selected again for the
        // bold command to apply to it.
        page->Editor().selectAll();
        page->Editor().ToggleBold();
        page->SetTitle(QStringLiteral("春天的日记"));
        ASSERT_TRUE(page->Save());
        EXPECT_FALSE(page->IsModified());
    }
    // The first page object is gone by now, so the title, text and weight checked below can only
    // come from the files.
    auto page = NewPage();
    ASSERT_TRUE(page->OpenDay(QStringLiteral("20240310")));
    EXPECT_EQ(page->Title(), QStringLiteral("春天的日记"));
    EXPECT_TRUE(page->Editor().Text().contains(QStringLiteral("今天天气很好 😀")));
    QTextCursor cursor(page->Editor().document());
    // charFormat describes the character before the cursor, so position 2 reads the format of the
    // second character, 天.
    cursor.setPosition(2);
    EXPECT_EQ(cursor.charFormat().fontWeight(), QFont::Bold);
}

TEST_F(DiaryPageTest, SwitchingDaysSavesThePageWithItsTypedTitle)
{
    auto page = NewPage();
    ASSERT_TRUE(page->OpenDay(QStringLiteral("20240301")));
    Type(*page, QStringLiteral("第一天"));
    page->SetTitle(QStringLiteral("开始"));
    // Opening another day saves the text and the typed title without a call to Save. The empty
    // request list at the end shows that it does so without asking, unlike CanLeave.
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
    // No day has been opened yet, so there is nothing to save into: Save reports failure and shows
    // a single message.
    EXPECT_FALSE(page->Save());
    EXPECT_EQ(RequestTexts(), QStringList{QStringLiteral("当前没有相应的日记，请先创建日记！")});
}

TEST_F(DiaryPageTest, DeletingAsksThenRemovesThePageAndShowsTheLastDay)
{
    auto page = NewPage();
    // Opening a day that has no page creates it, which is how the three pages come into being.
    for (const char* day : {"20240301", "20240305", "20240320"})
        ASSERT_TRUE(page->OpenDay(QString::fromLatin1(day)));
    // Going back to the middle day makes the outcome telling: after the deletion the page must
    // move to 20240320, the last remaining day, rather than stay on a missing one.
    ASSERT_TRUE(page->OpenDay(QStringLiteral("20240305")));

    // Each answer is set before the call that raises the box, because the box is answered during
    // that call.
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
    // This switch also saves the text typed on the third day, so the search can find it in the
    // stored page. It leaves a day without the word on show, so the later jump to 20240303 is the
    // work of the search.
    ASSERT_TRUE(page->OpenDay(QStringLiteral("20240302")));

    EXPECT_EQ(page->Search(QStringLiteral("公园")),
              (QStringList{QStringLiteral("20240301"), QStringLiteral("20240303")}));
    EXPECT_EQ(page->CurrentDay(), QStringLiteral("20240303"));
    EXPECT_EQ(page->Editor().textCursor().selectedText(), QStringLiteral("公园"));
    // The tree nests days in months and months in years, so this is March 2024. Its rows 0, 1 and
    // 2 are the 1st, 2nd and 3rd, and the hits on the 1st and 3rd are the bold ones.
    const QTreeWidgetItem* month = page->Tree().topLevelItem(0)->child(0);
    ASSERT_EQ(month->childCount(), 3);
    EXPECT_TRUE(month->child(0)->font(0).bold());
    EXPECT_FALSE(month->child(1)->font(0).bold());
    EXPECT_TRUE(month->child(2)->font(0).bold());

    // A search without hits returns an empty list and leaves the shown day where it was.
    EXPECT_TRUE(page->Search(QStringLiteral("没有的词")).isEmpty());
    EXPECT_EQ(page->CurrentDay(), QStringLiteral("20240303"));
}

TEST_F(DiaryPageTest, AHostileDayKeyIsRefusedAndTheShownPageStays)
{
    auto page = NewPage();
    ASSERT_TRUE(page->OpenDay(QStringLiteral("20240301")));
    // The keys fail in different ways: a path, a date that doesn't exist (February 2024 ends on
    // the 29th), seven digits instead of eight, and a valid day followed by a path. Checking the
    // first eight characters alone would let the last one through.
    for (const QString& key : {QStringLiteral("../../etc/passwd"), QStringLiteral("20240231"),
                               QStringLiteral("2024030"), QStringLiteral("20240301/../x")}) {
        EXPECT_FALSE(page->OpenDay(key)) << key.toStdString();
        EXPECT_EQ(page->CurrentDay(), QStringLiteral("20240301"));
    }
    // Four keys, four messages: each refusal is reported once. The index below still lists a
    // single day, so no refused key created a page.
    EXPECT_EQ(boxes_.requests().size(), 4u);
    EXPECT_EQ(page->Store().Index().ListedDays(), std::vector<std::string>{"20240301"});
}

TEST_F(DiaryPageTest, AnExportedPageImportsAsTheSamePageAndDeclaresItsCharset)
{
    MakePicture("photos/rain.png");
    auto page = NewPage();
    ASSERT_TRUE(page->OpenDay(QStringLiteral("20240301")));
    DiaryHtmlEditor& editor = page->Editor();
    editor.selectAll();
    editor.InsertHtmlAtSelection(QStringLiteral("<p>今天下雨 😀 </p>"));
    // The file dialog's answer has to be in place before the action is triggered, since the action
    // asks for the file while it runs.
    files_.answer(PathOf("photos/rain.png"));
    page->action(QStringLiteral("Act_InsertImage"))->trigger();
    // The address mixes a Chinese character with an ampersand, both of which must come through
    // HTML escaping and the change of charset unaltered.
    ASSERT_TRUE(editor.InsertLink(QStringLiteral("https://example.com/雨?a=1&b=2")));
    // This body is the yardstick for both round trips below: export and import, then save and
    // reopen. Each must give back exactly the same string.
    const QString before = editor.Html();
    EXPECT_TRUE(before.startsWith(QStringLiteral("<body"))) << before.toStdString();
    EXPECT_TRUE(before.endsWith(QStringLiteral("</body>")));
    // The picture is a copy in the diary's picture folder, which the page refers to.
    const QString copy = QString::fromStdString((page->Store().ImageFolder() / "rain.png").string());
    EXPECT_TRUE(QFileInfo::exists(copy));
    EXPECT_TRUE(before.contains(QUrl::fromLocalFile(copy).toString())) << before.toStdString();
    EXPECT_TRUE(DrawsRed(*editor.document()));

    files_.answer(PathOf("exported.htm"));
    page->action(QStringLiteral("act_output"))->trigger();
    const std::string bytes = test::ReadFileBytes(user_ / "exported.htm");
    EXPECT_EQ(DeclaredCharset(bytes, ""), "gbk");
    // The charset gbk has no code for the emoji U+1F600, so it's exported as the numeric reference
    // 128512, its decimal value. The Chinese characters are written as their own bytes.
    EXPECT_NE(bytes.find(Utf8ToGb18030("今天下雨 &#128512;")), std::string::npos);
    EXPECT_TRUE(bytes.starts_with("<html><head>"));

    // The editor is emptied first, so the matching text afterwards must have come from the
    // exported file.
    editor.New();
    files_.answer(PathOf("exported.htm"));
    page->action(QStringLiteral("act_input"))->trigger();
    EXPECT_EQ(editor.Html(), before);
    // An import counts as an unsaved change; the page reaches the diary with the Save that
    // follows.
    EXPECT_TRUE(editor.IsModified());
    ASSERT_TRUE(page->Save());
    // Visiting another day and returning makes the page read the file again, instead of comparing
    // the editor with itself.
    ASSERT_TRUE(page->OpenDay(QStringLiteral("20240302")));
    ASSERT_TRUE(page->OpenDay(QStringLiteral("20240301")));
    EXPECT_EQ(editor.Html(), before);
    EXPECT_TRUE(boxes_.requests().empty());
}

TEST_F(DiaryPageTest, APageInTheFormerWholeDocumentFormIsReadAndSavedAsItsBody)
{
    // The two spaces between the words matter. HTML normally collapses them to one, and here the
    // style rule in the head preserves them, so they must not get lost when the page is reduced to
    // its body.
    const std::string former = "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0//EN\">\n<html><head><meta "
                               "charset=\"utf-8\" /><style type=\"text/css\">\np, li { white-space: "
                               "pre-wrap; }\n</style></head><body>\n<p>今天  下雨</p></body></html>";
    std::filesystem::create_directories(user_ / "Daybook");
    SaveEncryptedFile(DaybookFolder(user_.path()) / "20240301.html", former, "tovelp");
    auto page = NewPage();
    ASSERT_TRUE(page->OpenDay(QStringLiteral("20240301")));
    EXPECT_EQ(page->Editor().Text(), QStringLiteral("今天  下雨"));
    ASSERT_TRUE(page->Save());
    const std::string stored = page->Store().LoadPage("20240301").value();
    EXPECT_TRUE(stored.starts_with("<body")) << stored;
    // A second page object reads the new form, which lacks the old head; the two spaces must
    // survive this as well.
    auto again = NewPage();
    ASSERT_TRUE(again->OpenDay(QStringLiteral("20240301")));
    EXPECT_EQ(again->Editor().Text(), QStringLiteral("今天  下雨"));
}

TEST_F(DiaryPageTest, APageUnderAnotherKeyOpensEmptyAndReadOnlyAndIsNeverWrittenOver)
{
    std::filesystem::create_directories(user_ / "Daybook");
    const std::filesystem::path file = DaybookFolder(user_.path()) / "20240301.html";
    SaveEncryptedFile(file, "<body><p>写于另一个密钥</p></body>", "another");
    // The bytes are taken before the page is opened and compared at the very end, after a save, an
    // import and a change of day have each had a chance to write over the file.
    const std::string bytes = test::ReadFileBytes(file);
    auto page = NewPage();
    ASSERT_TRUE(page->OpenDay(QStringLiteral("20240301")));
    EXPECT_TRUE(page->IsPageLocked());
    EXPECT_TRUE(page->Editor().isReadOnly());
    EXPECT_TRUE(page->Editor().Text().isEmpty());
    ASSERT_EQ(RequestTexts().size(), 1);
    EXPECT_EQ(RequestTexts()[0].toStdString(),
              std::string(SDiaryWrongKey) + "20240301\n此页以只读方式打开，不会被保存。");

    // The empty editor must not pass for a change by the user, or leaving the day could store an
    // empty page in place of the unreadable one.
    EXPECT_FALSE(page->IsModified());
    EXPECT_FALSE(page->Save());
    // Importing is another way to put text into the editor, so it has to be refused on a locked
    // page too.
    files_.answer(PathOf("some.html"));
    std::ofstream(user_ / "some.html") << "<p>imported</p>";
    page->action(QStringLiteral("act_input"))->trigger();
    EXPECT_FALSE(page->Editor().Text().contains(QStringLiteral("imported")));
    // The lock belongs to the day and not to the editor: the next day can be edited again.
    ASSERT_TRUE(page->OpenDay(QStringLiteral("20240302")));
    EXPECT_FALSE(page->IsPageLocked());
    EXPECT_FALSE(page->Editor().isReadOnly());
    EXPECT_EQ(test::ReadFileBytes(file), bytes);
}

TEST_F(DiaryPageTest, AnOutsidePictureIsNeverDrawnWhateverBringsItIn)
{
    MakePicture("outside.png");
    // This picture lies in the diary's own folder and serves as the counter-check at the end.
    // Without a picture that does get drawn, finding no red would prove nothing.
    MakePicture("Daybook/image/inside.png");
    MakePicture("outside.css.png");
    // If the linked style sheet were loaded, the imported paragraph would turn red, so the same
    // pixel check covers style sheets as well as pictures.
    std::ofstream(user_ / "red.css") << "p { color: #ff0000; background-color: #ff0000; }";
    auto page = NewPage();
    ASSERT_TRUE(page->OpenDay(QStringLiteral("20240301")));
    DiaryHtmlEditor& editor = page->Editor();
    const QString outside = PathOf("outside.png");
    // The same file is named as a plain path, as a file URL and relative to the diary folder; the
    // last source is a web address.
    const QString sources[] = {outside, QUrl::fromLocalFile(outside).toString(),
                               QStringLiteral("../outside.png"), QStringLiteral("http://127.0.0.1:1/a.png")};
    for (const QString& source : sources) {
        editor.SetHtml(QStringLiteral("<body><p><img src=\"%1\"></p></body>").arg(source));
        EXPECT_FALSE(DrawsRed(*editor.document())) << source.toStdString();
    }
    // An imported file, with a linked style sheet and a background picture.
    std::ofstream(user_ / "import.html")
        << "<html><head><link rel=\"stylesheet\" href=\"" << (user_ / "red.css").string()
        << "\"></head><body background=\"" << (user_ / "outside.css.png").string()
        << "\"><p style=\"background-image: url(" << outside.toStdString() << ")\">ab</p><img src=\""
        << outside.toStdString() << "\"></body></html>";
    files_.answer(PathOf("import.html"));
    page->action(QStringLiteral("act_input"))->trigger();
    // The text must have arrived, otherwise the missing red might merely mean that nothing was
    // imported. The pasted page is checked in the same way.
    EXPECT_TRUE(editor.Text().contains(QStringLiteral("ab")));
    EXPECT_FALSE(DrawsRed(*editor.document()));
    // A pasted page.
    editor.SetHtml({});
    auto* pasted = new QMimeData;
    pasted->setHtml(QStringLiteral("<p>粘贴<img src=\"%1\"></p>").arg(outside));
    // The clipboard takes ownership of the data, so the test must not delete it.
    QApplication::clipboard()->setMimeData(pasted);
    editor.paste();
    EXPECT_TRUE(editor.Text().contains(QStringLiteral("粘贴")));
    EXPECT_FALSE(DrawsRed(*editor.document()));
    // The diary's own picture folder is drawn.
    editor.SetHtml(QStringLiteral("<body><p><img src=\"%1\"></p></body>")
                       .arg(QUrl::fromLocalFile(PathOf("Daybook/image/inside.png")).toString()));
    EXPECT_TRUE(DrawsRed(*editor.document()));
}

TEST_F(DiaryPageTest, PicturesAreShownOnlyFromTrustedFolders)
{
    std::filesystem::create_directories(user_ / "Res/WeatherIcons");
    // The pixels are left unset, since this test looks at where a picture lies and not at what it
    // shows.
    QImage(4, 4, QImage::Format_RGB32)
        .save(QString::fromStdString((user_ / "Res/WeatherIcons/0.png").string()));
    QImage(4, 4, QImage::Format_RGB32).save(QString::fromStdString((user_ / "outside.png").string()));
    // The link stands inside the weather folder but leads to a picture outside it, so judging by
    // the folder of the name alone would accept it.
    std::filesystem::create_symlink(user_ / "outside.png", user_ / "Res/WeatherIcons/1.png");
    auto page = NewPage();
    DiaryHtmlEditor& editor = page->Editor();
    const auto url = [this](const char* name) {
        return QUrl::fromLocalFile(QString::fromStdString((user_ / name).string()));
    };
    EXPECT_TRUE(editor.IsTrustedPicture(url("Res/WeatherIcons/0.png")));
    EXPECT_FALSE(editor.IsTrustedPicture(url("outside.png")));
    // This path begins with the permitted folder and still ends outside it once the two ".." are
    // resolved. A simple comparison of prefixes would let it pass.
    EXPECT_FALSE(editor.IsTrustedPicture(url("Res/WeatherIcons/../../outside.png")));
    EXPECT_FALSE(editor.IsTrustedPicture(url("Res/WeatherIcons/1.png")));
    EXPECT_FALSE(editor.IsTrustedPicture(QUrl(QStringLiteral("http://example.com/a.png"))));
    EXPECT_FALSE(editor.IsTrustedPicture(QUrl(QStringLiteral("0.png"))));

    // The weather menu offers the numbered pictures there are; it inserts the weather text and the picture.
    ASSERT_EQ(page->WeatherMenu()->actions().size(), 2);
    ASSERT_TRUE(page->OpenDay(QStringLiteral("20240301")));
    // The first entry belongs to 0.png, and its text is the one for a thunderstorm.
    page->WeatherMenu()->actions().first()->trigger();
    EXPECT_TRUE(editor.Text().contains(QStringLiteral("天气：雷雨")));
    EXPECT_TRUE(editor.Html().contains(QStringLiteral("0.png")));
    // Inserting a file directly refuses a picture from outside, while the picture command in the
    // export test succeeds because the page then refers to a copy in the diary's picture folder.
    EXPECT_FALSE(editor.InsertImageFile(QString::fromStdString((user_ / "outside.png").string())));
    EXPECT_FALSE(editor.InsertImageFile(QStringLiteral("/no/such/picture.png")));
}

struct LeaveCase {
    const char* name;
    QMessageBox::StandardButton answer;
    // The result expected of CanLeave. It also decides the modified flag: once leaving is allowed,
    // the page no longer counts as changed, even if the text was discarded.
    bool leaves;
    bool kept; // the typed text is in the stored page
};

class DiaryLeaveTest : public DiaryPageTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(DiaryLeaveTest, UnsavedChangesAreAskedAboutWhenLeaving)
{
    auto page = NewPage();
    ASSERT_TRUE(page->OpenDay(QStringLiteral("20240301")));
    // An unchanged page may be left at once and no question appears; the single request counted
    // later therefore belongs to the typed text.
    EXPECT_TRUE(page->CanLeave());
    EXPECT_TRUE(boxes_.requests().empty());

    Type(*page, QStringLiteral("未保存的文字"));
    boxes_.answer(GetParam().answer);
    EXPECT_EQ(page->CanLeave(), GetParam().leaves);
    ASSERT_EQ(boxes_.requests().size(), 1u);
    EXPECT_EQ(boxes_.requests()[0].text, QStringLiteral("当前日记已修改，是否保存?"));
    // The stored page is read and not the editor, which could still hold the text after it was
    // discarded.
    const std::optional<std::string> stored = page->Store().LoadPage("20240301");
    ASSERT_TRUE(stored);
    EXPECT_EQ(QString::fromStdString(*stored).contains(QStringLiteral("未保存的文字")), GetParam().kept);
    EXPECT_EQ(page->IsModified(), !GetParam().leaves);
}

// Yes stores the text and leaves, No leaves without storing it, and Cancel does neither, so the
// page stays modified.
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
    // Setting the date moves the calendar without opening anything; the click is simulated by the
    // separate call.
    page->Calendar().SetDate(EncodeDate(2024, 3, 9));
    boxes_.answer(QMessageBox::No);
    page->CalendarDayClicked();
    EXPECT_EQ(RequestTexts(), QStringList{QStringLiteral("您选择的这天日记尚未建立，是否建立?")});
    EXPECT_EQ(page->CurrentDay(), QStringLiteral("20240301"));
    // A refusal must leave no page behind, so the store is asked as well as the shown day.
    EXPECT_FALSE(page->Store().LoadPage("20240309"));

    // The calendar still stands on the 9th, so the same click asks the same question again, this
    // time with consent.
    boxes_.answer(QMessageBox::Yes);
    page->CalendarDayClicked();
    EXPECT_EQ(page->CurrentDay(), QStringLiteral("20240309"));
    EXPECT_TRUE(page->Store().LoadPage("20240309"));

    // A day with a page opens without asking.
    page->Calendar().SetDate(EncodeDate(2024, 3, 1));
    page->CalendarDayClicked();
    EXPECT_EQ(page->CurrentDay(), QStringLiteral("20240301"));
    // Three clicks but two questions: the last click went to a day that already had a page.
    EXPECT_EQ(boxes_.requests().size(), 2u);
}

TEST_F(DiaryPageTest, TheCommandsStandOnTheToolBarAndTheQuickMenu)
{
    auto page = NewPage();
    const auto* quick = page->findChild<QToolButton*>(QStringLiteral("RzMenuButton1"));
    ASSERT_NE(quick, nullptr);
    QStringList items;
    // Separators become "-" so that the comparison covers the grouping and the order of the menu
    // along with its texts.
    for (const QAction* item : quick->menu()->actions())
        items << (item->isSeparator() ? QStringLiteral("-") : item->text());
    EXPECT_EQ(items, (QStringList{"插入日期", "插入图片", "插入表情", "插入分隔符", "插入天气图标",
                                  "插入超级链接", "-", "当前查找", "导入日记", "导出日记"}));
    const QList<QAction*> bar = page->findChild<QToolBar*>()->actions();
    // The tool bar must hold the very same action objects that the page returns by name, not
    // lookalikes with the same text.
    for (const char* name : {"Act_Print", "Act_PrintPreview", "Act_InsertImage"})
        EXPECT_TRUE(bar.contains(page->action(QString::fromLatin1(name)))) << name;
    EXPECT_EQ(page->action(QStringLiteral("Act_Print"))->shortcut(), QKeySequence(QKeySequence::Print));
}

TEST_F(DiaryPageTest, PrintPreviewShowsThePage)
{
    auto page = NewPage();
    ASSERT_TRUE(page->OpenDay(QStringLiteral("20240301")));
    Type(*page, QStringLiteral("打印的日记"));
    page->action(QStringLiteral("Act_PrintPreview"))->trigger();
    // The trigger has to return while the preview is still open, or the code from here on would
    // never see it. The preview is found as a child of the page, so it must have the page among
    // its parents.
    auto* preview = page->findChild<QPrintPreviewDialog*>();
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->isVisible());
    EXPECT_EQ(preview->windowModality(), Qt::WindowModal);
    auto* pages = preview->findChild<QPrintPreviewWidget*>();
    ASSERT_NE(pages, nullptr);
    EXPECT_GE(pages->pageCount(), 1);
    preview->close();
}

TEST_F(DiaryPageTest, FindGoesFromOneOccurrenceToTheNextAndSaysWhenThereIsNone)
{
    auto page = NewPage();
    ASSERT_TRUE(page->OpenDay(QStringLiteral("20240301")));
    page->Editor().SetHtml(QStringLiteral("<body><p>雨前 雨中</p><p>雨后</p></body>"));
    page->action(QStringLiteral("act_Find"))->trigger();
    DiaryFindDialog* find = page->FindDialog();
    ASSERT_NE(find, nullptr);
    EXPECT_TRUE(find->isVisible());
    find->FindText().setText(QStringLiteral("雨"));
    QStringList found;
    // There are three occurrences and four rounds, so the last search has to wrap round to the
    // start.
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(find->FindNext());
        QTextCursor selection = page->Editor().textCursor();
        found << selection.selectedText() + QString::number(selection.selectionStart());
    }
    // Positions count characters plus one for the paragraph break: the first paragraph fills 0 to
    // 4, the break is 5, and the second paragraph begins at 6. The fourth result is the first
    // occurrence again.
    EXPECT_EQ(found, (QStringList{"雨0", "雨3", "雨6", "雨0"}));
    find->FindText().setText(QStringLiteral("雪"));
    EXPECT_FALSE(find->FindNext());
    EXPECT_EQ(find->Result(), QStringLiteral("找不到“雪”。"));
}

TEST_F(DiaryPageTest, ALinkIsAskedForAndOnlyWebAndMailAddressesAreLinked)
{
    auto page = NewPage();
    ASSERT_TRUE(page->OpenDay(QStringLiteral("20240301")));
    page->Editor().SetHtml(QStringLiteral("<body><p>主页</p></body>"));
    // With text selected, the link is laid over it. The text therefore stays the same afterwards
    // and the address isn't inserted as new text.
    page->Editor().selectAll();
    test::DialogScript script;
    // The handler is queued before the action, which waits for the input dialog to be closed.
    script.Then<QInputDialog>([](QInputDialog& dialog) {
        dialog.setTextValue(QStringLiteral("https://example.com/"));
        dialog.accept();
    });
    page->action(QStringLiteral("Act_InsertLink"))->trigger();
    EXPECT_EQ(script.Remaining(), 0u);
    EXPECT_TRUE(page->Editor().Html().contains(QStringLiteral("<a href=\"https://example.com/\">")));
    EXPECT_EQ(page->Editor().Text(), QStringLiteral("主页"));

    // A refused address must leave the page without it and be named in a message; the accepted
    // address raised none, so this is the first request.
    script.Then<QInputDialog>([](QInputDialog& dialog) {
        dialog.setTextValue(QStringLiteral("javascript:alert(1)"));
        dialog.accept();
    });
    page->action(QStringLiteral("Act_InsertLink"))->trigger();
    EXPECT_FALSE(page->Editor().Html().contains(QStringLiteral("javascript")));
    ASSERT_EQ(RequestTexts().size(), 1);
    EXPECT_TRUE(RequestTexts()[0].contains(QStringLiteral("javascript:alert(1)")));
}

TEST(DiaryHtmlEditorTest, LinksAreMadeOnlyToWebAndMailAddresses)
{
    // The accepted schemes match in upper case too. A scheme with nothing after it, an address
    // without a scheme and an empty string are all refused.
    const std::pair<const char*, bool> cases[] = {
        {"http://example.com", true},
        {"https://example.com/a?b=1", true},
        {"mailto:a@example.com", true},
        {"HTTPS://EXAMPLE.COM", true},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"ftp://example.com", false},
        {"http://", false},
        {"mailto:", false},
        {"example.com", false},
        {"", false},
        {"data:text/html,x", false},
    };
    for (const auto& [address, linked] : cases) {
        // A new editor for each case keeps a link made by an earlier address from counting for a
        // later one.
        DiaryHtmlEditor editor;
        editor.SetHtml(QStringLiteral("<body><p>x</p></body>"));
        EXPECT_EQ(editor.InsertLink(QString::fromLatin1(address)), linked) << address;
        // The return value and the page must agree: a refusal that still left a link behind would
        // fail here.
        EXPECT_EQ(editor.Html().contains(QStringLiteral("<a ")), linked) << address;
    }
}

// LibreOffice as the fake sees it: every page handed over comes out as a Word document in the output folder.
class FakeLibreOffice : public FakeCommandRunner {
public:
    // Registers the program so that a lookup finds the converter; the plain FakeCommandRunner in
    // the test below has none and plays a computer without LibreOffice.
    FakeLibreOffice() { AddProgram("soffice", "/usr/bin/soffice"); }

    CommandOutcome Run(const CommandRun& run) override
    {
        const auto outdir = std::find(run.arguments.begin(), run.arguments.end(), "--outdir");
        // Covers two cases at once: the distance to the end is 0 when the option is absent and 1
        // when no folder follows it. Either way there is nothing to convert.
        if (run.arguments.end() - outdir < 2)
            return FakeCommandRunner::Run(run);
        const std::filesystem::path folder = *(outdir + 1);
        // Everything after the output folder is taken for a page, so options placed behind it
        // would be read as files.
        for (auto it = outdir + 2; it != run.arguments.end(); ++it) {
            // The content is read during the run because the plain pages are deleted after it. The
            // document keeps the page's name: 20240301.html becomes 20240301.doc.
            pages.push_back(test::ReadFileBytes(*it));
            std::ofstream(folder / std::filesystem::path(*it).filename().replace_extension(".doc")) << "doc";
        }
        // The base class still gets the run, so Runs() lists it for the test.
        return FakeCommandRunner::Run(run);
    }

    std::vector<std::string> pages; // the plain pages the converter was given
};

TEST_F(DiaryPageTest, OldPagesAreConvertedByLibreOfficeWhenItIsInstalled)
{
    auto page = NewPage();
    ASSERT_TRUE(page->OpenDay(QStringLiteral("20240301")));
    Type(*page, QStringLiteral("旧日记"));
    // Opening the next day saves the typed text and creates the second page, which makes two pages
    // to convert.
    ASSERT_TRUE(page->OpenDay(QStringLiteral("20240302")));
    std::filesystem::create_directories(user_ / "Daybook/doc");
    // A leftover page in the output folder must not be converted along with the diary; the count
    // of two pages below would then be three.
    std::ofstream(user_ / "Daybook/doc/earlier.html") << "made by an earlier run";

    auto missing = std::make_unique<FakeCommandRunner>();
    // The reference is taken before ownership passes to the page. It must not be used once another
    // runner has been set, since the page may have destroyed this one by then.
    const FakeCommandRunner& none = *missing;
    page->SetCommandRunner(std::move(missing));
    boxes_.answer(QMessageBox::Yes);
    page->ConvertOldDiary();
    EXPECT_TRUE(none.Runs().empty());
    // The question comes first and the message about the missing converter second, so both texts
    // are expected in this order although nothing was run.
    EXPECT_EQ(RequestTexts(), (QStringList{QStringLiteral("此功能慎用，仅针对V4.2版本之前的日记列表导入?"),
                                           QString::fromUtf8(kOldDiaryConverterMissing)}));

    auto office = std::make_unique<FakeLibreOffice>();
    const FakeLibreOffice& converter = *office;
    page->SetCommandRunner(std::move(office));
    // With a converter present, declining the question must still keep it from being started.
    boxes_.answer(QMessageBox::No);
    page->ConvertOldDiary();
    EXPECT_TRUE(converter.Runs().empty());

    boxes_.answer(QMessageBox::Yes);
    page->ConvertOldDiary();
    ASSERT_EQ(converter.Runs().size(), 1u);
    const CommandRun& run = converter.Runs()[0];
    EXPECT_EQ(run.program, "/usr/bin/soffice");
    // Argument 0 isn't compared. Arguments 1 to 6 are the fixed options, ending with the output
    // folder, and the pages start at 7, where the loop below picks them up.
    const std::vector<std::string> options(run.arguments.begin() + 1, run.arguments.begin() + 7);
    EXPECT_EQ(options,
              (std::vector<std::string>{"--headless", "--infilter=HTML (StarWriter)", "--convert-to",
                                        "doc:MS Word 97", "--outdir", (user_ / "Daybook/doc").string()}));
    ASSERT_EQ(converter.pages.size(), 2u);
    // The first page handed over is the earlier day, the one with the typed text. It arrives
    // decrypted, in the charset it declares.
    EXPECT_NE(converter.pages[0].find(Utf8ToGb18030("旧日记")), std::string::npos);
    EXPECT_EQ(DeclaredCharset(converter.pages[0], ""), "gbk");
    // The plain copies are gone; the documents stand in the folder "doc".
    for (auto it = run.arguments.begin() + 7; it != run.arguments.end(); ++it)
        EXPECT_FALSE(std::filesystem::exists(*it)) << *it;
    EXPECT_TRUE(std::filesystem::exists(user_ / "Daybook/doc/20240301.doc"));
    EXPECT_TRUE(std::filesystem::exists(user_ / "Daybook/doc/20240302.doc"));
    EXPECT_TRUE(RequestTexts().last().startsWith(QStringLiteral("已转换 2 篇日记")));
}

TEST(DiaryHtmlEditorTest, FontSizeItemsOutsideOneToSevenCountAsThree)
{
    // Items 0 and 8 lie just outside the range and fall back to the size of item 3. Sizes are
    // compared with each other, so no particular point value is demanded.
    EXPECT_EQ(DiaryHtmlEditor::FontSizePoints(0), DiaryHtmlEditor::FontSizePoints(3));
    EXPECT_EQ(DiaryHtmlEditor::FontSizePoints(8), DiaryHtmlEditor::FontSizePoints(3));
    EXPECT_LT(DiaryHtmlEditor::FontSizePoints(1), DiaryHtmlEditor::FontSizePoints(7));
}

TEST(DiaryHtmlEditorTest, InsertionsReplaceTheSelectionAndEmptyTablesInsertNothing)
{
    DiaryHtmlEditor editor;
    editor.setPlainText(QStringLiteral("甲乙丙"));
    QTextCursor cursor(editor.document());
    // Positions lie between characters, so 1 to 2 selects the middle character, which alone is
    // replaced.
    cursor.setPosition(1);
    cursor.setPosition(2, QTextCursor::KeepAnchor);
    editor.setTextCursor(cursor);
    editor.InsertHtmlAtSelection(QStringLiteral("<b>丁</b>"));
    EXPECT_EQ(editor.Text(), QStringLiteral("甲丁丙"));

    const QString before = editor.Html();
    // A table without columns or without rows must leave the page exactly as it was, with not even
    // an empty paragraph added.
    editor.InsertTable(2, 0);
    editor.InsertTable(0, 2);
    EXPECT_EQ(editor.Html(), before);
    editor.InsertTable(2, 2);
    // After the insertion the editor's cursor has to stand inside the new table; currentTable
    // returns null anywhere else.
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
    // Switching read-only on and off changes how the editor behaves, not its document, so it must
    // not count as an edit that needs saving.
    EXPECT_FALSE(editor.IsModified());
}

} // namespace
} // namespace almanest
