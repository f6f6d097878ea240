// What the login and the account list ask of the main window: load the chosen user's settings, place the
// program's icon, open and close the user's data, and log off.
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
    virtual void CloseUserData() = 0;
    // Ends the session and runs the login again (the logged-on account was deleted).
    virtual void LogOff() = 0;
};

} // namespace almanest
