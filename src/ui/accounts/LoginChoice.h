// Where a login starts, decided without any window: the data folders offered, the folder and user chosen
// first and that user's account, so that an automatic login needs no dialog.
#pragma once

#include "foundation/text/StringList.h"

#include <string>
#include <vector>

namespace almanest {

class TUserAccounts;

// Stores the data folders a login offered; those without users are dropped. A failure is logged.
void StoreDataFolders(TUserAccounts& accounts, const std::vector<std::string>& folders);

// The account file of a user of a data folder (ending in "/"); empty, with the failure logged, when it
// cannot be read, and for a blank folder or user.
StringList LoadAccountLines(const std::string& folderWithSlash, const std::string& user);

class TLoginChoice {
public:
    explicit TLoginChoice(const TUserAccounts& accounts);

    // The known data folders, the one beside the executable where an older build kept its accounts and the
    // folder of the last login, sorted, each once; the default data folder when there is none of these.
    const std::vector<std::string>& Folders() const { return folders_; }
    // The folder of the last login, else the first of the folders, else the default data folder.
    const std::string& Folder() const { return folder_; }
    // The user of the last login when the folder holds that account; else empty.
    const std::string& User() const { return user_; }
    const StringList& AccountLines() const { return accountLines_; }
    // The account logs in without the dialog.
    bool IsAutoLogin() const;

private:
    std::vector<std::string> folders_;
    std::string folder_;
    std::string user_;
    StringList accountLines_;
};

} // namespace almanest
