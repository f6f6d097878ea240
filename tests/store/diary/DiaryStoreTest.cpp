// Tests of the diary store: the sorted index of days, titles, enciphered pages in pure GBK, the full-text
// search, refused day keys and damaged files.
#include "store/diary/DiaryStore.h"

#include "foundation/crypto/AES.h"
#include "foundation/settings/IniFile.h"
#include "foundation/text/HtmlText.h"
#include "foundation/text/StringRoutines.h"
#include "foundation/text/TextEncoding.h"
#include "foundation/text/WebPageText.h"
#include "store/StoreFixture.h"
#include "store/diary/DiaryError.h"
#include "store/diary/DiaryFolder.h"
#include "store/diary/DiaryPageFile.h"
#include "store/diary/DiaryPageHtml.h"
#include "support/TestData.h"

#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace almanest {
namespace {

using ::testing::ElementsAre;

// Drives the diary store on a real folder and compares both what it returns and what it leaves on
// disk. The store keeps an index of days in book.ini, titles by day key, and one enciphered file
// per day. The helpers read and write those files directly, past the store, so a test can plant an
// unsorted index or a damaged page and check that a refused call changed nothing. Saving a page
// does not list its day; that takes a separate AddDay, and the search depends on it. Later tests
// cover HTML export and import, pictures and the calendar of the reminder database.
class DiaryStoreTest : public ::testing::Test {
protected:
    // Creates the Daybook folder and its image folder before each test. Without them writing an
    // index, a title or a page raises EDiaryError.
    DiaryStoreTest() { store.EnsureFolders(); }

    std::string IndexValue(const std::string& year, const std::string& month) const
    {
        return IniFile(store.Folder() / "book.ini").ReadString(year, month, "<none>");
    }
    void WriteIndex(const std::string& text) const
    {
        // Binary mode keeps the CR LF line ends exactly as the test gives them.
        std::ofstream(store.Folder() / "book.ini", std::ios::binary) << text;
    }
    // Stores the content as it stands, with no enciphering, which is how the tests plant damaged
    // pages and pages in the older form.
    void WritePageFile(const std::string& dayKey, const std::string& content) const
    {
        std::ofstream(store.Folder() / (dayKey + ".html"), std::ios::binary) << content;
    }
    std::string PageFile(const std::string& dayKey) const
    {
        return test::ReadFileBytes(store.Folder() / (dayKey + ".html"));
    }

    // Declared before the store, which takes its path on construction.
    test::ScratchDir user;
    TDiaryStore store{user.path(), "tovelp"};
};

TEST_F(DiaryStoreTest, TheDiaryLivesInTheUsersDaybookFolder)
{
    EXPECT_EQ(store.Folder(), user.path() / "Daybook");
    EXPECT_TRUE(std::filesystem::is_directory(user.path() / "Daybook" / "image"));
    EXPECT_EQ(DaybookFolder(user.path()), store.Folder());
}

struct AddDayCase {
    const char* name;
    const char* listed; // nullptr: the month has no key
    int day;
    const char* result;
};

class DiaryAddDayTest : public DiaryStoreTest, public ::testing::WithParamInterface<AddDayCase> {};

TEST_P(DiaryAddDayTest, ListsTheDayInItsPlace)
{
    // For nullptr no index is written at all, so AddDay has to make the section and the key
    // itself.
    if (GetParam().listed != nullptr) {
        WriteIndex(std::string("[2004]\r\n03=") + GetParam().listed + "\r\n");
    }
    store.AddDay(2004, 3, GetParam().day);
    EXPECT_EQ(IndexValue("2004", "03"), GetParam().result);
}

// Days are stored with two digits and kept in order: adding 5 to "03,12" gives "03,05,12". A day
// that is already listed is not repeated.
INSTANTIATE_TEST_SUITE_P(Cases, DiaryAddDayTest,
                         ::testing::Values(AddDayCase{"Between", "03,12", 5, "03,05,12"},
                                           AddDayCase{"AfterTheLast", "03,12", 30, "03,12,30"},
                                           AddDayCase{"BeforeTheFirst", "03,12", 1, "01,03,12"},
                                           AddDayCase{"AlreadyListed", "03,12", 12, "03,12"},
                                           AddDayCase{"FirstOfTheMonth", nullptr, 25, "25"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DiaryStoreTest, RemovingTheLastDaysRemovesTheMonthAndTheYearAndTheTitle)
{
    // March holds one day and April two. Removing 5 March empties the month, so its key goes;
    // removing 1 April leaves "02"; removing 2 April leaves 2004 without months, so the section
    // goes and only 2005 remains.
    WriteIndex("[2004]\r\n03=05\r\n04=01,02\r\n[2005]\r\n01=07\r\n");
    store.WriteTitle("20040305", "春游");
    store.RemoveDay(2004, 3, 5);
    EXPECT_EQ(IndexValue("2004", "03"), "<none>");
    EXPECT_EQ(store.ReadTitle("20040305"), "");
    store.RemoveDay(2004, 4, 1);
    EXPECT_EQ(IndexValue("2004", "04"), "02");
    store.RemoveDay(2004, 4, 2);
    const IniFile index(store.Folder() / "book.ini");
    EXPECT_THAT(index.Sections(), ElementsAre("2005"));
}

TEST_F(DiaryStoreTest, SortingPutsYearsAndMonthsInOrderAndRemovesTheScratchFile)
{
    // Both the years and the months within 2005 are out of order here, while the days within a
    // month are already sorted.
    WriteIndex("[2005]\r\n11=02,09\r\n02=14\r\n[2004]\r\n12=31\r\n");
    store.SortIndex();
    const IniFile index(store.Folder() / "book.ini");
    EXPECT_THAT(index.Sections(), ElementsAre("2004", "2005"));
    EXPECT_THAT(index.Keys("2005"), ElementsAre("02", "11"));
    EXPECT_EQ(index.ReadString("2005", "11", ""), "02,09");
    // Sorting works through a second file, which must not stay behind.
    EXPECT_FALSE(std::filesystem::exists(store.Folder() / "tempbook.ini"));
    // Each key joins year, month and day, so section 2005, month 11 and day 02 give "20051102".
    EXPECT_THAT(store.Index().ListedDays(), ElementsAre("20041231", "20050214", "20051102", "20051109"));
}

TEST_F(DiaryStoreTest, EntriesThatAreNoDaysAreNotListed)
{
    // Only 05 and 30 of March 2024 count. "../../x" is no number, "7" and the month "2" lack their
    // second digit, and "../.." and "2024x" are no years.
    WriteIndex("[2024]\r\n03=05,../../x,7,30\r\n[../..]\r\n01=01\r\n[2024x]\r\n01=01\r\n[2023]\r\n2=01\r\n");
    EXPECT_THAT(store.Index().ListedDays(), ElementsAre("20240305", "20240330"));
}

TEST_F(DiaryStoreTest, ADayThatDoesNotExistIsRefusedAndTheIndexStays)
{
    WriteIndex("[2024]\r\n02=01\r\n");
    // The date is checked against the calendar: 2024 is a leap year, yet February ends at 29.
    // Month 13 is refused on removal as well.
    EXPECT_THROW(store.AddDay(2024, 2, 30), EDiaryError);
    EXPECT_THROW(store.RemoveDay(2024, 13, 1), EDiaryError);
    EXPECT_EQ(IndexValue("2024", "02"), "01");
}

TEST_F(DiaryStoreTest, FilesThatCannotBeWrittenGiveAnError)
{
    // EnsureFolders is not called for this store, so its folder does not exist. Writing must raise
    // and must not create the folder on the way.
    TDiaryStore withoutFolder(user / "nobody", "tovelp");
    EXPECT_THROW(withoutFolder.AddDay(2024, 2, 1), EDiaryError);
    EXPECT_THROW(withoutFolder.WriteTitle("20240201", "x"), EDiaryError);
    EXPECT_THROW(withoutFolder.SavePage("20240201", "<p>x</p>"), EDiaryError);
    EXPECT_FALSE(std::filesystem::exists(user / "nobody"));
}

TEST_F(DiaryStoreTest, TitlesAreKeptByTheDayKeyOfTheName)
{
    // An empty title is replaced by the day key followed by 日记, and the ".html" ending is cut from
    // the name, so both spellings reach the same entry. A day without an entry reads as an empty
    // string.
    store.WriteTitle("20040325.html", "");
    EXPECT_EQ(store.ReadTitle("20040325"), "20040325日记");
    store.WriteTitle("20040325", "春游");
    EXPECT_EQ(store.ReadTitle("20040325.html"), "春游");
    EXPECT_EQ(store.ReadTitle("20040326"), "");
    EXPECT_THROW(store.WriteTitle("../etc/passwd", "x"), EDiaryError);
    // A title takes one line, so a line break in it is refused. The check below shows that the
    // refused call left the earlier title in place.
    EXPECT_THROW(store.WriteTitle("20040325", "two\nlines"), EDiaryError);
    EXPECT_EQ(store.ReadTitle("20040325"), "春游");
}

TEST_F(DiaryStoreTest, APageReadsBackAndItsFileIsPureGbkEncipheredAndTheOwnersAlone)
{
    const std::string page = "<p>今天 天气很好 \xF0\x9F\x98\x80</p>"; // the last character is not in GBK
    store.SavePage("20240301", page);
    // Compares the exact permission bits, so access for the group or others fails the test just as
    // a missing owner bit does.
    EXPECT_EQ(std::filesystem::status(store.Folder() / "20240301.html").permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

    const std::string content = PageFile("20240301");
    // The file holds nothing but upper-case hex digits.
    EXPECT_EQ(content.find_first_not_of("0123456789ABCDEF"), std::string::npos);
    // The enciphered text is the check value, then the page in GBK. The emoji U+1F600 has no GBK
    // form and is written as the decimal reference &#128512;, since 0x1F600 is 128512.
    const std::string plain = kDiaryPageCheck + Utf8ToGb18030("<p>今天 天气很好 ") + "&#128512;</p>";
    EXPECT_EQ(DecryptStringAES(content, "tovelp"), plain);
    // The first two hex digits are the low byte of the plain text's length, stored ahead of the
    // enciphered blocks.
    EXPECT_EQ(content.substr(0, 2), BytesToHex(std::string(1, static_cast<char>(plain.size()))));

    const std::optional<std::string> read = store.LoadPage("20240301");
    ASSERT_TRUE(read);
    // Loading returns the reference as it was stored; only HtmlBodyText turns it back into the
    // character.
    EXPECT_EQ(*read, "<p>今天 天气很好 &#128512;</p>");
    EXPECT_EQ(HtmlBodyText(*read), "今天 天气很好 \xF0\x9F\x98\x80");
}

TEST_F(DiaryStoreTest, APageUnderAnotherKeyIsReportedAndNeverWrittenOver)
{
    store.SavePage("20240301", "<body><p>secret</p></body>");
    const std::string before = PageFile("20240301");
    // A second store on the same folder, differing in its key alone.
    TDiaryStore otherKey(user.path(), "another");
    try {
        otherKey.LoadPage("20240301");
        FAIL() << "no error";
    } catch (const EDiaryWrongKey& error) {
        EXPECT_EQ(std::string(error.what()), SDiaryWrongKey + std::string("20240301"));
    }
    // Saving over an existing page is refused when that page cannot be read with this store's key,
    // because the owner's text would be lost. The same holds for the damaged file below.
    EXPECT_THROW(otherKey.SavePage("20240301", "<p>garbage</p>"), EDiaryError);
    EXPECT_EQ(PageFile("20240301"), before);
    EXPECT_EQ(store.LoadPage("20240301"), "<body><p>secret</p></body>");

    WritePageFile("20240302", "damaged");
    EXPECT_THROW(store.SavePage("20240302", "<p>x</p>"), EDiaryError);
    EXPECT_EQ(PageFile("20240302"), "damaged");
}

// Pages written before the check value: the stored length and the zero padding tell a wrong key.
class DiaryPageWithoutCheckTest : public DiaryStoreTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(DiaryPageWithoutCheckTest, OpensUnderItsKeyAndIsRefusedUnderAnother)
{
    const std::string html = GetParam();
    // Enciphers the page without the check value in front, so loading has to judge the key by
    // other signs.
    WritePageFile("20240301", EncryptStringAES(Utf8ToGb18030(html), "tovelp"));
    // Loading trims blanks around the page: the first case starts with a line break that does not
    // come back.
    EXPECT_EQ(store.LoadPage("20240301"), std::string(TrimBlanks(html)));
    EXPECT_THROW(TDiaryStore(user.path(), "another").LoadPage("20240301"), EDiaryWrongKey);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, DiaryPageWithoutCheckTest,
    ::testing::Values("\r\n<BODY><P>&nbsp;</P></BODY>", "<body><p>x</p></body>",
                      "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0//EN\">\n<html><head><meta "
                      "charset=\"utf-8\" /></head><body>\n<p>今天下雨</p></body></html>",
                      "<p>sixteen bytes.</p>" /* whole blocks: no padding to check */));

TEST_F(DiaryStoreTest, AMissingPageIsNothingAndDeletingTellsWhetherThereWasOne)
{
    // A missing page gives an empty optional and no error, so callers can tell a day without a
    // page from one that cannot be read.
    EXPECT_FALSE(store.LoadPage("20240301"));
    store.SavePage("20240301", "<p>x</p>");
    EXPECT_TRUE(store.DeletePage("20240301"));
    EXPECT_FALSE(store.DeletePage("20240301"));
    EXPECT_FALSE(store.LoadPage("20240301"));
}

class DiaryHostileDayKeyTest : public DiaryStoreTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(DiaryHostileDayKeyTest, IsRefusedAndNoFileIsMade)
{
    const std::string key = GetParam();
    // The key becomes part of a file name, so saving, loading and deleting each have to check it
    // before they touch the disk.
    EXPECT_THROW(store.SavePage(key, "<p>x</p>"), EDiaryError);
    EXPECT_THROW(store.LoadPage(key), EDiaryError);
    EXPECT_THROW(store.DeletePage(key), EDiaryError);
    EXPECT_TRUE(std::filesystem::is_empty(user.path() / "Daybook" / "image"));
    // The user folder holds only Daybook, so a count of one shows that no key reached a file
    // beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(user.path()), {}), 1);
}

// Besides paths, the list has keys one digit too short and one too long, an empty key, and 30
// February, which has the right length but is no date.
INSTANTIATE_TEST_SUITE_P(Keys, DiaryHostileDayKeyTest,
                         ::testing::Values("../../x", "../20240301", "2024/0301", "2024031", "202403011",
                                           "20240230", "", "/etc/passwd"));

class DiaryDamagedPageTest : public DiaryStoreTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(DiaryDamagedPageTest, GivesAnErrorNamingTheDayAndKeepsTheFile)
{
    WritePageFile("20240301", GetParam());
    try {
        store.LoadPage("20240301");
        // Reached only if the load raises nothing; without it the test would pass silently in that
        // case.
        FAIL() << "no error";
    } catch (const EDiaryError& error) {
        EXPECT_NE(std::string(error.what()).find("日记页面无法读取：20240301"), std::string::npos)
            << error.what();
    }
    // A failed load leaves the file byte for byte as it was, so the damaged content can still be
    // examined.
    EXPECT_EQ(PageFile("20240301"), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Contents, DiaryDamagedPageTest,
                         ::testing::Values("<html>plain</html>", "0000", "0100000000000000AB"));

class DiarySearchTest : public DiaryStoreTest {
protected:
    // The pages differ in what the search may see: one has a page file but no index entry, one has
    // an index entry but no page file, and one hides text in a script and holds a character as a
    // numeric reference.
    DiarySearchTest()
    {
        AddPage(2024, 3, 1, "<p>Hello ABC world</p>");
        AddPage(2024, 3, 2, "<p>今天去公园</p>");
        AddPage(2024, 2, 9, "<p>abc<script>var xyz;</script> &#128512;</p>");
        store.SavePage("20240304", "<p>abc, but not in the index</p>");
        store.AddDay(2024, 3, 5); // listed without a page file
    }

    void AddPage(int year, int month, int day, const std::string& html)
    {
        // A page is saved and then listed, since the search goes by the index and not by the files
        // in the folder.
        store.SavePage(DiaryDayKey(year, month, day), html);
        store.AddDay(year, month, day);
    }
};

TEST_F(DiarySearchTest, FindsTheListedPagesThatHoldTheText)
{
    // Case is ignored, so "abc" also finds "ABC". Each key ends with a semicolon, with CR LF
    // between entries but not after the last. March comes before February here, unlike in
    // ListedDays. The unlisted page of 4 March is left out, and the listed 5 March without a file
    // is passed over.
    EXPECT_EQ(store.SearchAllDaybooks("abc"), "20240301;\r\n20240209;");
    EXPECT_EQ(store.SearchAllDaybooks("ABC"), "20240301;\r\n20240209;");
    EXPECT_EQ(store.SearchAllDaybooks("公园"), "20240302;");
    // The page stores this character as &#128512;, so a match shows that the search compares
    // decoded text and not the stored markup.
    EXPECT_EQ(store.SearchAllDaybooks("\xF0\x9F\x98\x80"), "20240209;");
    EXPECT_EQ(store.SearchAllDaybooks("xyz"), "") << "scripts are no text";
    EXPECT_EQ(store.SearchAllDaybooks("<p>"), "") << "markup is no text";
    EXPECT_EQ(store.SearchAllDaybooks(""), "");
}

TEST_F(DiarySearchTest, StopsWithAnErrorAtADamagedPage)
{
    // Overwrites a listed page that does not hold "abc". The search must still raise, because it
    // cannot know whether an unreadable page would have matched.
    WritePageFile("20240302", "damaged");
    EXPECT_THROW(store.SearchAllDaybooks("abc"), EDiaryError);
    EXPECT_EQ(PageFile("20240302"), "damaged");
}

TEST_F(DiaryStoreTest, AnExportedPageIsACompleteGbkDocumentThatSaysSo)
{
    const std::filesystem::path exported = user / "page.html";
    // The input is a body element alone; export adds the surrounding html and head with the
    // charset, and keeps the attributes of the body.
    ExportHtmlFile(exported, "<body style=\"x\"><p>今天下雨\xF0\x9F\x98\x80</p></body>");
    const std::string bytes = test::ReadFileBytes(exported);
    EXPECT_EQ(bytes,
              "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=gbk\" /></head>"
              "<body style=\"x\">" +
                  Utf8ToGb18030("<p>今天下雨") + "&#128512;</p></body></html>");
    // The declared charset has to agree with the bytes, or a browser would show the Chinese text
    // wrongly.
    EXPECT_EQ(DeclaredCharset(bytes, ""), "gbk");
    EXPECT_EQ(PageBodyHtml(ImportHtmlFile(exported).value()),
              "<body style=\"x\"><p>今天下雨&#128512;</p></body>");
}

// The bytes are the file as it lies on disk, in whatever encoding the case needs; the html is the
// expected result in UTF-8.
struct ImportCase {
    const char* name;
    std::string bytes;
    std::string html;
};

class DiaryImportTest : public DiaryStoreTest, public ::testing::WithParamInterface<ImportCase> {};

TEST_P(DiaryImportTest, ReadsTheTextInTheCharsetTheFileDeclares)
{
    const std::filesystem::path file = user / "import.html";
    // Written in binary mode, because several cases depend on exact bytes such as the byte order
    // mark.
    std::ofstream(file, std::ios::binary) << GetParam().bytes;
    EXPECT_EQ(ImportHtmlFile(file), GetParam().html);
}

// Without a declaration the text is read as GBK. A declared UTF-8 is followed only if the bytes
// fit it, so GBK bytes under that declaration still come out right. A byte order mark settles on
// UTF-8 and is dropped; a damaged byte after it becomes U+FFFD instead of switching the whole file
// to GBK.
INSTANTIATE_TEST_SUITE_P(
    Files, DiaryImportTest,
    ::testing::Values(
        ImportCase{"Undeclared", Utf8ToGb18030("<p>日记</p>"), "<p>日记</p>"},
        ImportCase{"Utf8", "<meta charset=\"utf-8\"><p>日记</p>", "<meta charset=\"utf-8\"><p>日记</p>"},
        ImportCase{"GbkUnderAWrongUtf8Declaration", "<meta charset=\"utf-8\">" + Utf8ToGb18030("<p>日记</p>"),
                   "<meta charset=\"utf-8\"><p>日记</p>"},
        ImportCase{"BodyFragment", Utf8ToGb18030("<BODY><P>日记</P></BODY>"), "<BODY><P>日记</P></BODY>"},
        ImportCase{"Utf8WithAByteOrderMark", "\xEF\xBB\xBF<p>日记</p>", "<p>日记</p>"},
        ImportCase{"ByteOrderMarkAndADamagedByte", "\xEF\xBB\xBF<p>日记\xFF</p>", "<p>日记\uFFFD</p>"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DiaryStoreTest, AMissingImportFileIsNothing)
{
    EXPECT_FALSE(ImportHtmlFile(user / "none.html"));
}

TEST_F(DiaryStoreTest, APictureIsCopiedIntoThePictureFolderUnderAFreeName)
{
    // Makes a source picture outside the diary, with its parent folder, and returns its path. The
    // two sources share a file name but lie in different folders and differ in content.
    const auto picture = [this](const char* name, const char* bytes) {
        std::filesystem::create_directories((user / name).parent_path());
        std::ofstream(user / name, std::ios::binary) << bytes;
        return user / name;
    };
    const std::filesystem::path first = store.CopyPicture(picture("a/雨.png", "one"));
    EXPECT_EQ(first, store.ImageFolder() / "雨.png");
    // The picture folder already holds this name with the same content, so the existing path is
    // returned and no "-1" copy is made.
    EXPECT_EQ(store.CopyPicture(user / "a/雨.png"), first) << "the same picture is not copied twice";
    const std::filesystem::path second = store.CopyPicture(picture("b/雨.png", "two"));
    // The name is taken by other content, so a number goes in before the extension: 雨.png becomes
    // 雨-1.png, and the first picture stays as it was.
    EXPECT_EQ(second, store.ImageFolder() / "雨-1.png");
    EXPECT_EQ(test::ReadFileBytes(first), "one");
    EXPECT_EQ(test::ReadFileBytes(second), "two");
    EXPECT_THROW(store.CopyPicture(user / "none.png"), EDiaryError);
    // A folder is refused just like a missing file.
    EXPECT_THROW(store.CopyPicture(user / "a"), EDiaryError);
}

TEST(DiaryPageHtmlTest, TheBodyElementIsCutFromADocumentOrMadeForAFragment)
{
    // Each pair is a document and its expected body element. The tag is matched in either case and
    // keeps its attributes, "bodyguard" does not count as a body tag, a missing end tag is added,
    // and an empty document gives an empty body.
    const std::pair<std::string, std::string> cases[] = {
        {"<html><head><style>body{}</style></head><BODY class=a>\n<p>x</p></BODY></html>",
         "<BODY class=a>\n<p>x</p></BODY>"},
        {"<p>x</p>", "<body><p>x</p></body>"},
        {"<bodyguard>x</bodyguard>", "<body><bodyguard>x</bodyguard></body>"},
        {"<body><p>x</p>", "<body><p>x</p></body>"},
        {"", "<body></body>"},
    };
    for (const auto& [document, body] : cases)
        EXPECT_EQ(PageBodyHtml(document), body) << document;
}

// Uses the reminder database fixture instead of the diary one, because the calendar is read
// through the database.
class DiaryCalendarTest : public test::StoreFixture {};

TEST_F(DiaryCalendarTest, TheCalendarListsThePagesOfTheDiaryStore)
{
    // The diary is put in the folder where the database was opened, since that is where
    // MonthDaybooks looks for the pages.
    TDiaryStore diary(dir.path(), "tovelp");
    diary.EnsureFolders();
    diary.SavePage("20240510", "<p>x</p>");
    diary.WriteTitle("20240510", "端午");
    StringList lines;
    // The date selects the month, so 1 May brings in the page of 10 May.
    db.MonthDaybooks(lines, false, EncodeDate(2024, 5, 1));
    // The line starts with month and day without leading zeros, 5.10, followed by the title as the
    // caption and the day key in the link.
    EXPECT_THAT(lines.Texts(), ElementsAre("5.10=Caption=端午,Url=DAYBOOKID=20240510"));
}

} // namespace
} // namespace almanest
