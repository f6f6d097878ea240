// Tests of the import, export and web transfer commands on a real encrypted store: their file dialogs and
// questions, the reports, the Quillmoss import, and the web service's pages handed to the browser.
#include "ui/importexport/ReminderTransferCommands.h"

#include "foundation/reminders/ReminderExportLine.h"
#include "foundation/settings/IniKeys.h"
#include "store/accounts/SessionPaths.h"
#include "store/importexport/QuillmossImport.h"
#include "store/importexport/ReminderTextFile.h"
#include "support/AppPathsSandbox.h"
#include "support/FileCipherWriter.h"
#include "ui/ListPageFixture.h"
#include "ui/importexport/WebServiceAddress.h"
#include "ui/services/FileDialogService.h"
#include "ui/services/ScriptedFileDialogService.h"

#include <QPushButton>
#include <QUrl>
#include <fstream>

namespace almanest::test {
namespace {

// Runs the transfer commands against a real store while scripted services stand in for the file
// dialogs and message boxes. Each test queues the answers first, calls the command, then checks
// the recorded requests, the store and the written files. WebTransferTest builds on this with a
// service address in the settings and an opener that records addresses instead of starting a
// browser, so no test reaches the network.
class ReminderTransferTest : public ::testing::Test, public EncryptedStore {
protected:
    QString Path(const std::string& name) const
    {
        return QString::fromStdString((dir.path() / name).string());
    }

    // Reads the reminders back from the store, so a test sees what was really saved and not what
    // the command reported.
    std::vector<std::string> CaptionsOf(int32_t group)
    {
        std::vector<std::string> captions;
        for (int32_t id : GroupReminderIds(db, group)) {
            TScheduleInfo info;
            db.Reminders().ReadReminderById(id, info);
            captions.push_back(info.Caption);
        }
        return captions;
    }

    // The check for an empty list is needed because back() is undefined when no box was shown.
    QString LastMessage() const
    {
        return boxes.requests().empty() ? QString() : boxes.requests().back().text;
    }

    AppPathsSandbox sandbox;
    ScriptedMessageBoxService boxes;
    MessageBoxServiceOverride boxOverride{boxes};
    ScriptedFileDialogService files;
    FileDialogServiceOverride fileOverride{files};
};

TEST_F(ReminderTransferTest, ImportAsksForTheFileAndWhetherToOverwriteThenReports)
{
    const TScheduleInfo kept = Add("原有提醒", 3, EncodeDateTime(2026, 12, 20, 9, 0, 0, 0));
    // The incoming record equals the stored one but for its caption, so the two modes can be told
    // apart: appending leaves the original in group 3 and adds to group 4, while overwriting
    // leaves group 3 empty.
    TScheduleInfo incoming = kept;
    incoming.Caption = "导入的提醒";
    SaveReminderTextFile(dir.path() / "in.txt", {ScheduleInfoToLine(incoming), "坏行"});

    files.answer(Path("in.txt"));
    // The answers are used in the order given: first the overwrite question, then the report.
    boxes.answer(QMessageBox::No); // append
    boxes.answer(QMessageBox::Ok);
    EXPECT_TRUE(ImportRemindersFromFile(nullptr, db, 4));
    ASSERT_EQ(files.requests().size(), 1u);
    EXPECT_EQ(files.requests()[0].kind, FileDialogKind::OpenFile);
    EXPECT_EQ(files.requests()[0].defaultSuffix, "txt");
    ASSERT_EQ(boxes.requests().size(), 2u);
    EXPECT_EQ(boxes.requests()[0].title, "询问");
    EXPECT_EQ(boxes.requests()[0].buttons, QMessageBox::Yes | QMessageBox::No);
    // Lines are counted from 1, so the bad line after the good one is reported as 2. It does not
    // stop the good one from being imported.
    EXPECT_EQ(LastMessage(), "共导入1条提醒记录，导入失败：1条\n无法读取的行：2");
    EXPECT_EQ(CaptionsOf(3), std::vector<std::string>{"原有提醒"});
    EXPECT_EQ(CaptionsOf(4), std::vector<std::string>{"导入的提醒"});

    files.answer(Path("in.txt"));
    boxes.answer(QMessageBox::Yes); // overwrite
    boxes.answer(QMessageBox::Ok);
    EXPECT_TRUE(ImportRemindersFromFile(nullptr, db, 0));
    EXPECT_TRUE(CaptionsOf(3).empty());
    EXPECT_EQ(CaptionsOf(0), std::vector<std::string>{"导入的提醒"});

    // A null path plays a cancelled file dialog. The command then returns false before it asks
    // about overwriting, so the number of boxes stays the same.
    files.answer(QString()); // cancelled
    const std::size_t asked = boxes.requests().size();
    EXPECT_FALSE(ImportRemindersFromFile(nullptr, db, 3));
    EXPECT_EQ(boxes.requests().size(), asked);
}

TEST_F(ReminderTransferTest, AnUnreadableFileIsReportedAndChangesNothing)
{
    Add("原有提醒", 3, EncodeDateTime(2026, 12, 20, 9, 0, 0, 0));
    // No file of this name was written, so reading it fails and the stored reminder must remain.
    files.answer(Path("missing.txt"));
    boxes.answer(QMessageBox::Ok);
    EXPECT_FALSE(ImportRemindersFromFile(nullptr, db, 3));
    EXPECT_TRUE(LastMessage().startsWith("无法读取提醒记录文件")) << LastMessage().toStdString();
    EXPECT_EQ(CaptionsOf(3).size(), 1u);
}

TEST_F(ReminderTransferTest, ExportWritesTheChosenRemindersAndLeavesOutRefusedProtectedOnes)
{
    EXPECT_FALSE(ExportReminders(nullptr, db, {}));
    EXPECT_EQ(LastMessage(), "请选择要导出的提醒记录！");

    const TScheduleInfo open = Add("公开", 3, EncodeDateTime(2026, 12, 20, 9, 0, 0, 0));
    TScheduleInfo locked = Add("私密", 3, EncodeDateTime(2026, 12, 21, 9, 0, 0, 0));
    locked.isSecurity = true;
    locked.Password = "pw";
    // ExportReminders gets only IDs, so the protection has to be in the store before the call.
    db.Reminders().SaveReminder(false, locked);
    files.answer(Path("out.txt"));
    // The callback refuses everything it is asked about, yet the open reminder is exported, so
    // only protected ones depend on it. One refusal does not make the export fail.
    EXPECT_TRUE(
        ExportReminders(nullptr, db, {locked.ID, open.ID}, [](const TScheduleInfo&) { return false; }));
    EXPECT_EQ(files.requests().back().kind, FileDialogKind::SaveFile);
    const std::vector<std::string> lines = LoadReminderTextFile(dir.path() / "out.txt");
    ASSERT_EQ(lines.size(), 1u);
    TScheduleInfo read;
    LineToScheduleInfo(lines[0], read);
    EXPECT_EQ(read.Caption, "公开");
}

TEST_F(ReminderTransferTest, QuillmossImportReportsADamagedFile)
{
    // The temporary stream closes at the end of this statement, so the content is on disk before
    // the import reads it.
    std::ofstream(dir.path() / "bad.dat", std::ios::binary) << "damaged";
    files.answer(Path("bad.dat"));
    boxes.answer(QMessageBox::Ok);
    EXPECT_EQ(ImportQuillmossFromFile(nullptr, db), 0);
    EXPECT_EQ(files.requests()[0].title, "请选择要导入的LumenkaiQuillmoss记录文件");
    EXPECT_TRUE(LastMessage().startsWith("无法读取LumenkaiQuillmoss记录文件")) << LastMessage().toStdString();

    // The text is enciphered with the File phrase of a default TCipherPassPhrases, which the
    // import must use as well to read it.
    WriteEncipheredFile(
        dir.path() / "good.dat",
        "<Data><Remind><R1><Caption>甲</Caption><StartTime>46373</StartTime></R1></Remind></Data>",
        TCipherPassPhrases{}.File);
    files.answer(Path("good.dat"));
    EXPECT_EQ(ImportQuillmossFromFile(nullptr, db), 1);
    EXPECT_EQ(CaptionsOf(db.Groups().GroupIdByCaption(kQuillmossGroupCaption)),
              std::vector<std::string>{"甲"});
}

TEST_F(ReminderTransferTest, QuillmossImportReportsTheRecordsItRefused)
{
    // Some number parsers accept "nan" as a value, but it is no point in time, so the second
    // record must be refused. The function returns the 1 imported record; the failure appears only
    // in the message.
    WriteEncipheredFile(dir.path() / "mixed.dat",
                        "<Data><Remind><R1><Caption>甲</Caption><StartTime>46373</StartTime></R1>"
                        "<R2><Caption>乙</Caption><StartTime>nan</StartTime></R2></Remind></Data>",
                        TCipherPassPhrases{}.File);
    files.answer(Path("mixed.dat"));
    boxes.answer(QMessageBox::Ok);
    EXPECT_EQ(ImportQuillmossFromFile(nullptr, db), 1);
    EXPECT_EQ(LastMessage(), "共导入1条提醒记录，导入失败：1条\n无法读取的行：2");
    EXPECT_EQ(CaptionsOf(db.Groups().GroupIdByCaption(kQuillmossGroupCaption)),
              std::vector<std::string>{"甲"});
}

class WebTransferTest : public ReminderTransferTest {
protected:
    // The account contains a space and Chinese characters, so the addresses are right only if it
    // is percent-encoded.
    void Configure(const std::string& base)
    {
        IniWriteString(kWebServiceSection, kWebServiceUrlKey, base);
        IniWriteString(kWebServiceSection, kWebServiceAccountKey, "家用 账号");
    }

    // The address is recorded before the answer, so a refused one can be checked too.
    // browserAnswers is read at each call, so a test can change it between commands.
    UrlOpener Opener()
    {
        return [this](const std::string& url) {
            opened.push_back(url);
            return browserAnswers;
        };
    }

    // The address the browser was given, as the service receives it.
    std::string OpenedAddress(std::size_t index) const
    {
        return QUrl(QString::fromStdString(opened.at(index))).toEncoded().toStdString();
    }

    std::vector<std::string> opened;
    bool browserAnswers = true;
    ScratchDir desktop;
};

TEST_F(WebTransferTest, WithoutAServiceAddressTheCommandsSaySoAndWriteNothing)
{
    boxes.answer(QMessageBox::Ok);
    EXPECT_FALSE(UploadReminders(nullptr, db, desktop.path().string(), Opener()));
    EXPECT_TRUE(LastMessage().startsWith("网上数据服务尚未设置")) << LastMessage().toStdString();
    // A file address counts as no address at all; otherwise the browser would be sent to a local
    // path.
    Configure("file:///etc/");
    EXPECT_FALSE(DownloadReminders(nullptr, "00-1A", Opener()));
    EXPECT_TRUE(LastMessage().startsWith("网上数据服务尚未设置"));
    // The upload has to check the address before it writes its dump, or a file would be left on
    // the desktop.
    EXPECT_TRUE(std::filesystem::is_empty(desktop.path()));
    EXPECT_TRUE(opened.empty());
}

// The service's pages need forms and scripts: they go to the desktop's browser, not the built-in viewer.
TEST_F(WebTransferTest, UploadDumpsEveryReminderOnTheDesktopAndOpensTheServicePageInTheBrowser)
{
    Add("一", 3, EncodeDateTime(2026, 12, 20, 9, 0, 0, 0));
    Add("二", kRecycleBinGroupId, EncodeDateTime(2026, 12, 21, 9, 0, 0, 0));
    Configure("http://svc.example/svc");
    const std::string saved = g_DefaultUser;
    // An unescaped ampersand would end the parameter early, so it has to arrive as %26.
    g_DefaultUser = "小明&co";

    const bool opens = UploadReminders(nullptr, db, desktop.path().string(), Opener());
    // Restored right after the call, because a failing ASSERT returns from the test and would
    // leave the changed name to later tests.
    g_DefaultUser = saved;
    EXPECT_TRUE(opens);
    // Both reminders are dumped, including the one in the recycle bin. The same file name must
    // appear in the sm parameter below, where the page tells the user which file to pick.
    EXPECT_EQ(LoadReminderTextFile(desktop.path() / "20261216100000.txt").size(), 2u);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(
        OpenedAddress(0),
        "http://svc.example/svc/upload_file.pr.pr_upload_file.do?UPLOAD_FILE/ZCYH="
        "%E5%AE%B6%E7%94%A8%20%E8%B4%A6%E5%8F%B7&UPLOAD_FILE/DLYH=%E5%B0%8F%E6%98%8E%26co&sm=" +
            QUrl::toPercentEncoding(QStringLiteral("数据备份文件20261216100000.txt已经放在桌面，请你选择它"))
                .toStdString());
    EXPECT_TRUE(boxes.requests().empty());
}

TEST_F(WebTransferTest, DownloadOpensThePageOfThisMachineAndSaysWhenNoBrowserTookIt)
{
    // This base ends with a slash and the one in the upload test does not; the joined address must
    // have a single slash in both cases.
    Configure("http://svc.example/");
    EXPECT_TRUE(DownloadReminders(nullptr, "00-1A-2B-3C-4D-5E", Opener()));
    ASSERT_EQ(opened.size(), 1u);
    const std::string page = "http://svc.example/fbrole/main/upload_file.pr.pr_downlod_file.do?ZCRY="
                             "%E5%AE%B6%E7%94%A8%20%E8%B4%A6%E5%8F%B7&MAC_ADDRESS=00-1A-2B-3C-4D-5E";
    EXPECT_EQ(OpenedAddress(0), page);

    browserAnswers = false;
    boxes.answer(QMessageBox::Ok);
    EXPECT_FALSE(DownloadReminders(nullptr, "00-1A-2B-3C-4D-5E", Opener()));
    EXPECT_TRUE(LastMessage().startsWith(QStringLiteral("无法打开浏览器")));
    // The message includes the address, so the user can still open the page by hand.
    EXPECT_TRUE(LastMessage().contains(QString::fromStdString(opened.back())));
}

} // namespace
} // namespace almanest::test
