// Where a login starts, decided without any window.
#include "ui/accounts/LoginChoice.h"

#include "foundation/settings/AppPaths.h"
#include "store/accounts/SessionPaths.h"
#include "store/accounts/UserAccounts.h"

#include <algorithm>
#include <exception>

namespace almanest {
namespace {

// Turns the stored data folders, a folder of the program and the last login into the starting
// point of a login. TLoginChoice gathers the folders first, settles on one, keeps the last user
// only if that folder lists it, and then reads that user's lines, so the order of these steps
// matters. StoreDataFolders and LoadAccountLines log a standard exception instead of passing it
// on.
std::vector<std::string> KnownFolders(const TUserAccounts& accounts, const std::string& lastFolder)
{
    StringList stored;
    accounts.LoadDataPaths(stored);
    std::vector<std::string> folders;
    for (const auto& line : stored)
        folders.push_back(line.Text);
    folders.push_back(ProgramFolderDataPathWithUsers());
    folders.push_back(lastFolder);
    std::erase(folders, std::string());
    // std::unique removes only neighbouring repeats, so the sort must come first: b/, a/, b/
    // becomes a/, b/, b/ and then a/, b/.
    std::sort(folders.begin(), folders.end());
    folders.erase(std::unique(folders.begin(), folders.end()), folders.end());
    return folders;
}

bool HoldsUser(const std::string& folder, const std::string& user)
{
    StringList users;
    ListUsers(folder, users);
    return std::any_of(users.begin(), users.end(), [&user](const auto& line) { return line.Text == user; });
}

} // namespace

void StoreDataFolders(TUserAccounts& accounts, const std::vector<std::string>& folders)
{
    StringList list;
    for (const std::string& folder : folders)
        list.Add(folder);
    // ~TFrmUserLogin calls this function, and an exception leaving a destructor would end the
    // program.
    try {
        accounts.SaveDataPaths(list);
    } catch (const std::exception& error) {
        WriteLog(std::string("Save data folders failed: ") + error.what(), llError);
    }
}

StringList LoadAccountLines(const std::string& folderWithSlash, const std::string& user)
{
    StringList lines;
    if (folderWithSlash.empty() || user.empty())
        return lines;
    try {
        LoadUserFile(folderWithSlash + user, lines);
    } catch (const std::exception& error) {
        WriteLog(std::string("Load account failed: ") + error.what(), llError);
        // Drops lines read before the failure, so an empty list reliably means no usable account.
        lines.Clear();
    }
    return lines;
}

TLoginChoice::TLoginChoice(const TUserAccounts& accounts)
{
    const std::string lastFolder = WithSlash(accounts.GetDefaultPath());
    folders_ = KnownFolders(accounts, lastFolder);
    // Guarantees at least one entry, which front() below needs.
    if (folders_.empty())
        folders_.push_back(g_DefaultDataPath);
    folder_ = !lastFolder.empty() ? lastFolder : folders_.front();
    const std::string lastUser = accounts.GetDefaultUser();
    if (!lastUser.empty() && HoldsUser(folder_, lastUser))
        user_ = lastUser;
    accountLines_ = LoadAccountLines(WithSlash(folder_), user_);
}

bool TLoginChoice::IsAutoLogin() const
{
    return UserFileValue(accountLines_, "isAutoLogin") == "1";
}

} // namespace almanest
