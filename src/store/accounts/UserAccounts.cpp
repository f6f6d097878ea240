// User accounts and data folders.
#include "store/accounts/UserAccounts.h"

#include "foundation/crypto/CipherPassPhrases.h"
#include "foundation/crypto/TextCipher.h"
#include "foundation/settings/AppPaths.h"
#include "foundation/settings/AtomicFile.h"
#include "foundation/settings/IniKeys.h"
#include "foundation/settings/PrivateFiles.h"
#include "foundation/text/StringRoutines.h"
#include "store/accounts/UserSettings.h"
#include "store/reminders/RemindDBFile.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace almanest {
namespace {

constexpr char kSystemSection[] = "system";
constexpr char kDataPathSection[] = "DataPath";
constexpr char kUserBlank[] = "用户名不能为空！";
constexpr char kUserNameBadCharacters[] = "用户名不能含有 /、\\、: 或控制字符，也不能是 . 或 ..！";
constexpr char kUserFileUnwritable[] = "无法保存用户文件：";
// The password a change is re-keying the database to; user.dat holds it beside the old one until the
// database has its new key, so that an end of the program at any point leaves one password that opens both.
constexpr char kNewPasswordKey[] = "NewPwd";
// What a folder of a deleted account is renamed to before it is removed: no user may be called so.
constexpr char kDeletingSuffix[] = ":deleting";

void RequireValidUserName(const std::string& name)
{
    const std::string message = CheckUserName(name);
    if (!message.empty()) {
        throw EInvalidUserName(message);
    }
}

// Stored folders may be written with "\".
std::string WithForwardSlashes(std::string path)
{
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

// Whether the password is the key of the folder's database, exactly (an unencrypted database opens with the
// empty password only).
bool DatabaseKeyIs(const std::filesystem::path& folder, const std::string& password)
{
    try {
        const SqlConnection db(RemindDBPath(folder), password, SqlOpenMode::ReadOnly);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// A password change that ended before its last step: user.dat takes the password that opens the database.
void FinishPasswordChange(const std::filesystem::path& folder, StringList& lines)
{
    const auto pending = IndexOfName(lines, kNewPasswordKey);
    if (!pending) {
        return;
    }
    const std::string newPassword = GetPairValue(lines.Text(*pending));
    lines.Delete(*pending);
    if (DatabaseKeyIs(folder, newPassword)) {
        SetUserFileValue(lines, "Pwd", newPassword);
    }
    SaveUserFile(folder, lines);
}

} // namespace

std::string UserFileValue(const StringList& lines, std::string_view name)
{
    const auto index = IndexOfName(lines, name);
    return index ? GetPairValue(lines.Text(*index)) : std::string();
}

void SetUserFileValue(StringList& lines, std::string_view name, const std::string& value)
{
    std::string line = std::string(name) + "=" + value;
    if (const auto index = IndexOfName(lines, name)) {
        lines[*index].Text = std::move(line);
    } else {
        lines.Add(std::move(line));
    }
}

std::string CheckUserName(const std::string& name)
{
    const bool blank = std::all_of(name.begin(), name.end(), [](char c) { return c == ' ' || c == '\t'; });
    if (blank) {
        return kUserBlank;
    }
    const bool badCharacter = std::any_of(name.begin(), name.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x20 || c == 0x7f || c == '/' || c == '\\' || c == ':';
    });
    if (badCharacter || name == "." || name == "..") {
        return kUserNameBadCharacters;
    }
    return {};
}

StringList UserFileLines(const TUserAccount& account)
{
    return {"Pwd=" + account.Password, "isAutoLogin=" + BoolToStr01(account.AutoLogin),
            "isPwdPrompt=" + BoolToStr01(account.PwdPrompt), "PwdPrompt=" + account.Prompt,
            "PwdPromptAnswer=" + account.Answer};
}

void LoadUserFile(const std::filesystem::path& folder, StringList& lines)
{
    const std::filesystem::path file = folder / kUserFileName;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw ElkError(std::string(SFileNotFound) + " " + file.string());
    }
    const std::string enciphered((std::istreambuf_iterator<char>(in)), {});
    std::string text = DecryptString(enciphered, CipherPassPhrases().Text);
    std::erase(text, '\r');
    StrToStringList(text, "\n", lines);
    FinishPasswordChange(folder, lines);
}

void SaveUserFile(const std::filesystem::path& folder, const StringList& lines)
{
    if (lines.Empty()) {
        return;
    }
    // The text as a string list writes it: every line ends with CR LF.
    std::string text;
    for (const auto& line : lines) {
        text += line.Text + "\r\n";
    }
    const std::filesystem::path file = folder / kUserFileName;
    if (!WriteFileAtomically(file, EncryptString(text, CipherPassPhrases().Text), FileAccess::OwnerOnly)) {
        throw ElkError(kUserFileUnwritable + file.string());
    }
}

void ListUsers(const std::filesystem::path& folder, StringList& list)
{
    if (folder.empty()) {
        return;
    }
    list.Clear();
    std::vector<std::string> users;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        std::error_code ignored;
        const bool account = CheckUserName(entry.path().filename().string()).empty();
        if (account && entry.is_directory(ignored) &&
            std::filesystem::exists(entry.path() / kUserFileName, ignored)) {
            users.push_back(entry.path().filename().string());
        }
    }
    std::sort(users.begin(), users.end());
    for (auto& user : users) {
        list.Add(std::move(user));
    }
}

void RemoveDeletedAccountFolders(const std::filesystem::path& dataPath)
{
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(dataPath, error)) {
        if (entry.path().filename().string().ends_with(kDeletingSuffix)) {
            std::error_code ignored;
            std::filesystem::remove_all(entry.path(), ignored);
        }
    }
}

std::string ProgramFolderDataPathWithUsers()
{
    StringList users;
    ListUsers(g_ProgramDataPath, users);
    return users.Count() > 0 ? g_ProgramDataPath : std::string();
}

std::string GetCurrentUserPassword(const std::filesystem::path& userFolder)
{
    StringList lines;
    LoadUserFile(userFolder, lines);
    return UserFileValue(lines, "pwd");
}

std::string GetUserPassword(const std::filesystem::path& dataPath, const std::string& name)
{
    return GetCurrentUserPassword(dataPath / name);
}

TUserAccounts::TUserAccounts(std::string settingsFile, SchemaLoader schemaLoader)
    : settingsFile_(std::move(settingsFile)), schemaLoader_(std::move(schemaLoader))
{
}

std::string TUserAccounts::GetDefaultUser() const
{
    return IniReadString(kSystemSection, "DefaultUser", "", settingsFile_);
}

std::string TUserAccounts::GetDefaultPath() const
{
    return IniReadString(kSystemSection, "DefaultPath", "", settingsFile_);
}

void TUserAccounts::SaveDefaultUserAndPath(const std::string& user, const std::string& path)
{
    IniWriteString(kSystemSection, "DefaultUser", user, settingsFile_);
    IniWriteString(kSystemSection, "DefaultPath", path, settingsFile_);
}

void TUserAccounts::RememberAutoLogin(const std::string& name, const TUserAccount& account)
{
    if (account.AutoLogin) {
        IniWriteString(kSystemSection, "DefaultUser", name, settingsFile_);
    }
}

bool TUserAccounts::CreateUser(const std::string& name, const std::filesystem::path& dataPath,
                               const TUserAccount& account)
{
    RequireValidUserName(name);
    const std::filesystem::path folder = dataPath / name;
    // The user's folder is the owner's alone before anything is written into it.
    std::filesystem::create_directories(folder);
    std::filesystem::permissions(folder, kPrivateFolderPermissions);
    // A database object of its own, so the open session's database stays as it is.
    TRemindDB db(schemaLoader_);
    db.SetPassword(account.Password);
    db.CreateNew(folder);
    CreateUserSettingsFile(folder);
    SaveUserFile(folder, UserFileLines(account));
    RememberAutoLogin(name, account);
    return true;
}

bool TUserAccounts::RenameUser(const std::string& oldName, const std::string& newName,
                               const std::filesystem::path& dataPath, const TUserAccount& account)
{
    RequireValidUserName(oldName);
    RequireValidUserName(newName);
    const std::filesystem::path oldFolder = dataPath / oldName;
    const std::filesystem::path newFolder = dataPath / newName;
    StringList original;
    try {
        LoadUserFile(oldFolder, original);
    } catch (const std::exception&) {
        return false;
    }
    const std::string oldPassword = UserFileValue(original, "pwd");
    std::error_code error;
    const bool renaming = oldName != newName;
    // A rename would silently replace an empty folder of the new name.
    if (renaming && std::filesystem::exists(newFolder, error)) {
        return false;
    }
    // Each step below leaves the account whole: user.dat names the new password beside the old one until
    // the database has its new key (see FinishPasswordChange), and a folder's rename is one step.
    const bool rekeying = account.Password != oldPassword;
    const auto restoreUserFile = [&](const std::filesystem::path& folder) {
        try {
            SaveUserFile(folder, original);
        } catch (const std::exception&) {
            // The pending password is resolved at the next read.
        }
    };
    if (rekeying) {
        StringList pending;
        for (const StringList::Line& line : original) {
            pending.Add(line.Text);
        }
        SetUserFileValue(pending, kNewPasswordKey, account.Password);
        try {
            SaveUserFile(oldFolder, pending);
        } catch (const std::exception&) {
            return false;
        }
    }
    if (renaming) {
        std::filesystem::rename(oldFolder, newFolder, error);
        if (error) {
            if (rekeying) {
                restoreUserFile(oldFolder);
            }
            return false;
        }
    }
    const auto undoRename = [&] {
        if (renaming) {
            std::filesystem::rename(newFolder, oldFolder, error);
        }
    };
    TRemindDB db(schemaLoader_);
    if (rekeying && !db.ChangePassword(oldPassword, account.Password, newFolder)) {
        undoRename();
        restoreUserFile(renaming && !error ? oldFolder : newFolder);
        return false;
    }
    try {
        SaveUserFile(newFolder, UserFileLines(account));
    } catch (const std::exception&) {
        // user.dat still holds the old password: the data goes back under it.
        if (rekeying) {
            db.ChangePassword(account.Password, oldPassword, newFolder);
        }
        undoRename();
        return false;
    }
    RememberAutoLogin(newName, account);
    return true;
}

bool TUserAccounts::DeleteUser(const std::filesystem::path& dataPath, const std::string& name)
{
    RequireValidUserName(name);
    // The account goes in one step (a rename to a name no user has), its files after it: an end of the
    // program in between leaves no half account behind, and the next delete in the data folder clears it.
    RemoveDeletedAccountFolders(dataPath);
    const std::filesystem::path deleting = dataPath / (name + kDeletingSuffix);
    std::error_code error;
    std::filesystem::rename(dataPath / name, deleting, error);
    if (error) {
        return false;
    }
    std::filesystem::remove_all(deleting, error);
    return !error;
}

void TUserAccounts::LoadDataPaths(StringList& list) const
{
    list.Clear();
    const int count = IniReadInteger(kDataPathSection, "PathCount", 0, settingsFile_);
    for (int i = 0; i < count; ++i) {
        list.Add(WithForwardSlashes(
            IniReadString(kDataPathSection, "Path" + std::to_string(i), "", settingsFile_)));
    }
}

void TUserAccounts::SaveDataPaths(StringList& list)
{
    StringList kept;
    for (const auto& line : list) {
        StringList users;
        ListUsers(line.Text, users);
        if (!line.Text.empty() && !users.Empty()) {
            kept.Add(line.Text);
        }
    }
    list.Clear();
    for (const auto& line : kept) {
        list.Add(line.Text);
    }
    IniWriteInteger(kDataPathSection, "PathCount", static_cast<int>(list.Count()), settingsFile_);
    for (std::size_t i = 0; i < list.Count(); ++i) {
        IniWriteString(kDataPathSection, "Path" + std::to_string(i), list.Text(i), settingsFile_);
    }
}

} // namespace almanest
