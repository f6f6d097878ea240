// User accounts and data folders: a data folder holds one sub-folder per user, named after the user, with
// the enciphered account file user.dat, the user's database and settings. The program-wide settings file
// keeps the known data folders and the last login.
#pragma once

#include "foundation/text/LibraryError.h"
#include "foundation/text/StringList.h"
#include "store/reminders/RemindDB.h"

#include <filesystem>
#include <string>

namespace almanest {

inline constexpr char kUserFileName[] = "user.dat";

// What user.dat holds about an account.
struct TUserAccount {
    std::string Password; // also the key of the user's database
    bool AutoLogin = false;
    bool PwdPrompt = false; // the account has a password reminder question
    std::string Prompt;
    std::string Answer;
};

// Raised for a user name that cannot be a folder name.
class EInvalidUserName : public ElkError {
public:
    using ElkError::ElkError;
};

// Empty when the name may be a user folder's name; otherwise the message that says why not (blank, holds
// "/", "\", ":" or a control character, or is "." or "..").
std::string CheckUserName(const std::string& name);

// The lines of user.dat in the order written: Pwd, isAutoLogin, isPwdPrompt, PwdPrompt, PwdPromptAnswer.
StringList UserFileLines(const TUserAccount& account);
// The value of a line of user.dat (names without regard to case; empty when missing), and setting it.
std::string UserFileValue(const StringList& lines, std::string_view name);
void SetUserFileValue(StringList& lines, std::string_view name, const std::string& value);
// Reads and deciphers folder/user.dat into the lines. A password change cut short is finished first: the
// file is left with the one password, old or new, that opens the database. Raises ElkError when the file is
// missing.
void LoadUserFile(const std::filesystem::path& folder, StringList& lines);
// Enciphers the lines and replaces folder/user.dat atomically; nothing when there are no lines. Raises
// ElkError when the file cannot be written.
void SaveUserFile(const std::filesystem::path& folder, const StringList& lines);

// The users of a data folder: the names of its sub-folders that hold a user.dat and may be user names,
// sorted. A blank folder leaves the list as it was.
void ListUsers(const std::filesystem::path& folder, StringList& list);
// Removes what deletes of accounts that were cut short left in the data folder.
void RemoveDeletedAccountFolders(const std::filesystem::path& dataPath);

// The data folder beside the executable (g_ProgramDataPath) when it holds users, else empty: an older build
// kept its accounts there, and login still offers them.
std::string ProgramFolderDataPathWithUsers();

// The password of the user of a folder (its user.dat's "pwd").
std::string GetCurrentUserPassword(const std::filesystem::path& userFolder);
std::string GetUserPassword(const std::filesystem::path& dataPath, const std::string& name);

class TUserAccounts {
public:
    // `settingsFile` is the program-wide settings file (empty: g_IniFile); new accounts' databases are
    // laid out by `schemaLoader`.
    TUserAccounts(std::string settingsFile, SchemaLoader schemaLoader);

    std::string GetDefaultUser() const;
    std::string GetDefaultPath() const;
    void SaveDefaultUserAndPath(const std::string& user, const std::string& path);

    // Creates the user's folder, its database (encrypted with the password when there is one) and then
    // user.dat. Raises EInvalidUserName, the errors of TRemindDB::CreateNew and ElkError when user.dat
    // cannot be written. An old database of the folder is replaced; its other files stay.
    bool CreateUser(const std::string& name, const std::filesystem::path& dataPath,
                    const TUserAccount& account);
    // Saves an edited account: renames its folder, re-keys its database when the password changed, then
    // writes user.dat; a failed step undoes the ones before it and the result is false. An end of the
    // program at any point leaves the account under one name and one password, old or new. The account's
    // database must not be open meanwhile. Raises EInvalidUserName.
    bool RenameUser(const std::string& oldName, const std::string& newName,
                    const std::filesystem::path& dataPath, const TUserAccount& account);
    // Deletes the user's folder with everything in it, the account first in one step; false when anything
    // fails. Raises EInvalidUserName.
    bool DeleteUser(const std::filesystem::path& dataPath, const std::string& name);

    // The known data folders ([DataPath] PathCount and Path0..).
    void LoadDataPaths(StringList& list) const;
    // Drops the folders without users from the list, then stores it.
    void SaveDataPaths(StringList& list);

private:
    void RememberAutoLogin(const std::string& name, const TUserAccount& account);

    std::string settingsFile_;
    SchemaLoader schemaLoader_;
};

} // namespace almanest
