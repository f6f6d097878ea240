// What the login asks of the main window: load the chosen user's settings, place the program's icon and
// open the user's data.
#pragma once

#include <filesystem>
#include <string>

namespace almanest {

class IUserSession {
public:
    virtual ~IUserSession() = default;
    virtual void LoadUserSettings(const std::filesystem::path& dataFolder, const std::string& userName) = 0;
    virtual void ApplyIconPosition() = 0;
    // False when the data could not be opened (the user was told); the program then ends.
    virtual bool OpenUserData() = 0;
};

} // namespace almanest
