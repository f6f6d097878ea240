// The main window's commands that move reminders in and out of the user's database.
#include "ui/importexport/ReminderTransferCommands.h"

#include "foundation/calendar/DateTime.h"
#include "foundation/text/LibraryError.h"
#include "platform/machine/HardDiskSerial.h"
#include "platform/machine/MachineId.h"
#include "platform/machine/SysfsNetworkAdapters.h"
#include "platform/processes/DesktopUrlOpener.h"
#include "platform/system/DesktopFolder.h"
#include "store/accounts/SessionPaths.h"
#include "store/importexport/QuillmossImport.h"
#include "store/importexport/ReminderTextFile.h"
#include "ui/accounts/PasswordPrompt.h"
#include "ui/importexport/WebServiceAddress.h"
#include "ui/services/FileDialogService.h"
#include "ui/services/MessageBoxService.h"
#include "ui/services/PlainMessage.h"

#include <exception>
#include <filesystem>

namespace almanest {

namespace {

// Runs the commands that carry reminders in and out of the database. Each file command takes a
// path from the dialog service, hands the work to the store's import and export functions, and
// turns the outcome into a message and a return value. The web commands first check the settings,
// then pass a page address to an opener. Standard exceptions from the store calls end in a warning
// box and a failure result. The shorter overloads fill in the password gate, desktop folder,
// machine id or browser opener and delegate to the longer ones.
QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

FileDialogRequest TextFileRequest(QWidget* parent, FileDialogKind kind)
{
    FileDialogRequest request;
    request.kind = kind;
    request.owner = parent;
    // Only the open dialog gets a title here; a save request carries a null string.
    request.title = kind == FileDialogKind::OpenFile ? QStringLiteral("请选择导出的文件") : QString();
    request.filter = QStringLiteral("文本文件 (*.txt)");
    request.defaultSuffix = QStringLiteral("txt");
    return request;
}

void ShowError(QWidget* parent, const std::exception& error)
{
    MessageBoxes().show({parent, QStringLiteral("警告"), Q(error.what()), QMessageBox::Warning});
}

TImportMode AskImportMode(QWidget* parent)
{
    const auto answer = MessageBoxes().show(
        {parent, QStringLiteral("询问"),
         QStringLiteral("是否覆盖本机原有数据?覆盖点【是】，点【否】则在原有数据基础上追加。"),
         QMessageBox::Warning, QMessageBox::Yes | QMessageBox::No, QMessageBox::No});
    // Overwriting takes an explicit Yes: No is the default button, and every other answer maps to
    // Append.
    return answer == QMessageBox::Yes ? TImportMode::Overwrite : TImportMode::Append;
}

bool FileExists(const std::string& fileName)
{
    std::error_code error;
    // The error_code overload reports a failed lookup as false instead of throwing. Directories
    // also give false.
    return std::filesystem::is_regular_file(fileName, error);
}

bool ServiceConfigured(QWidget* parent, const WebServiceSettings& settings)
{
    if (IsWebServiceConfigured(settings)) {
        return true;
    }
    ShowPlainMessage(parent, QStringLiteral("网上数据服务尚未设置（程序设置文件 [Network] WebServiceUrl），"
                                            "无法上传或下载提醒记录。"));
    return false;
}

// The service's pages carry forms and scripts, which only the desktop's browser runs.
bool OpenServicePage(QWidget* parent, const std::string& address, const UrlOpener& opener)
{
    // When the opener refuses, the message carries the full address so that the user can still
    // reach the page by hand.
    if (opener(address)) {
        return true;
    }
    ShowPlainMessage(parent, QStringLiteral("无法打开浏览器，请在浏览器中访问：\n") + Q(address));
    return false;
}

} // namespace

bool ImportRemindersFromFile(QWidget* parent, TRemindDB& db, int32_t group)
{
    const QString fileName = FileDialogs().choose(TextFileRequest(parent, FileDialogKind::OpenFile));
    if (fileName.isEmpty()) {
        return false;
    }
    try {
        const std::vector<std::string> lines = LoadReminderTextFile(fileName.toStdString());
        // An empty result ends the command silently, before the user is asked about overwriting.
        if (lines.empty()) {
            return false;
        }
        // Parsing comes before the question, so a file that makes it throw never reaches the
        // import and leaves the reminders as they were.
        const TParsedReminderFile parsed = ParseReminderLines(lines);
        const TImportMode mode = AskImportMode(parent);
        const TReminderImportResult result = ImportReminderFile(db, parsed, group, mode);
        ShowPlainMessage(parent, Q(ImportReportText(result)));
        // The report is shown either way, but the result is true only if something was stored: 0
        // imported with 3 failed lines shows the report and returns false.
        return result.Imported > 0;
    } catch (const std::exception& error) {
        ShowError(parent, error);
        return false;
    }
}

bool AskReminderPassword(QWidget* parent, const TScheduleInfo& info)
{
    return CheckPassword(Q(info.Password), QStringLiteral("请输入提醒的密码："), Q(info.Caption), parent);
}

bool ExportReminders(QWidget* parent, TRemindDB& db, const std::vector<int32_t>& ids,
                     const ProtectedReminderGate& mayExport)
{
    // Checked before the file dialog, so nobody picks a file name for an export with no reminders
    // in it.
    if (ids.empty()) {
        ShowPlainMessage(parent, QStringLiteral("请选择要导出的提醒记录！"));
        return false;
    }
    const QString fileName = FileDialogs().choose(TextFileRequest(parent, FileDialogKind::SaveFile));
    if (fileName.isEmpty()) {
        return false;
    }
    try {
        // The lines are built, with mayExport as the gate, before the save function starts. An
        // exception while building them therefore means that nothing is written to the chosen
        // path.
        SaveReminderTextFile(fileName.toStdString(), ExportReminderLines(db.Reminders(), ids, mayExport));
        return true;
    } catch (const std::exception& error) {
        ShowError(parent, error);
        return false;
    }
}

bool ExportReminders(QWidget* parent, TRemindDB& db, const std::vector<int32_t>& ids)
{
    // The gate captures parent by value, so each password prompt gets the same owner as the
    // export's other dialogs.
    return ExportReminders(parent, db, ids,
                           [parent](const TScheduleInfo& info) { return AskReminderPassword(parent, info); });
}

int ImportQuillmossFromFile(QWidget* parent, TRemindDB& db)
{
    FileDialogRequest request;
    request.kind = FileDialogKind::OpenFile;
    request.owner = parent;
    request.title = QStringLiteral("请选择要导入的LumenkaiQuillmoss记录文件");
    request.filter = QStringLiteral("LumenkaiQuillmoss记录文件 (*.dat)");
    request.defaultSuffix = QStringLiteral("dat");
    const QString fileName = FileDialogs().choose(request);
    if (fileName.isEmpty()) {
        return 0;
    }
    try {
        // FileExists is handed over as the importer's way to test whether a file is there.
        const TReminderImportResult result = ImportQuillmossFile(db, fileName.toStdString(), 0, FileExists);
        // Success without failures is silent and the caller only gets the count: 5 stored and 0
        // failed returns 5 with no message.
        if (!result.Failed.empty()) {
            ShowPlainMessage(parent, Q(ImportReportText(result)));
        }
        return result.Imported;
    } catch (const std::exception& error) {
        ShowError(parent, error);
        return 0;
    }
}

bool UploadReminders(QWidget* parent, TRemindDB& db, const std::string& desktopFolder,
                     const UrlOpener& opener)
{
    const WebServiceSettings settings = ReadWebServiceSettings();
    if (!ServiceConfigured(parent, settings)) {
        return false;
    }
    // Both preconditions, a configured service and a known desktop folder, are tested before
    // anything is written.
    if (desktopFolder.empty()) {
        ShowPlainMessage(parent, QStringLiteral("找不到桌面文件夹，无法保存数据备份文件。"));
        return false;
    }
    // The one name serves both the file on the desktop and the note in the upload address, so the
    // page names exactly the file just written.
    const std::string fileName = GetTimeStampText() + ".txt";
    try {
        // The dump has to finish before the page opens, because the user picks this file there. If
        // the browser then fails to open, the file stays on the desktop.
        DumpAllReminders(db, std::filesystem::path(desktopFolder) / fileName);
    } catch (const std::exception& error) {
        ShowError(parent, error);
        return false;
    }
    return OpenServicePage(parent, UploadPageUrl(settings, g_DefaultUser, fileName), opener);
}

bool UploadReminders(QWidget* parent, TRemindDB& db)
{
    return UploadReminders(parent, db, GetDesktopFolder(), OpenUrlOnDesktop);
}

bool DownloadReminders(QWidget* parent, const std::string& machineId, const UrlOpener& opener)
{
    const WebServiceSettings settings = ReadWebServiceSettings();
    if (!ServiceConfigured(parent, settings)) {
        return false;
    }
    return OpenServicePage(parent, DownloadPageUrl(settings, machineId), opener);
}

bool DownloadReminders(QWidget* parent)
{
    std::string machineId;
    try {
        machineId = GetLocalMacAddress(SysfsNetworkAdapters());
    } catch (const std::exception&) {
        // A failed adapter lookup is treated like a missing address: the id stays empty and the
        // disk serial is used instead.
        machineId.clear();
    }
    if (machineId.empty()) {
        machineId = GetHardDiskSerial();
    }
    return DownloadReminders(parent, machineId, OpenUrlOnDesktop);
}

} // namespace almanest
