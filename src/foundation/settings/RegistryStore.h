// The program's stand-in for the Windows registry values it uses (installed version, web address): an INI
// file whose sections are the root and key path ("HKEY_CURRENT_USER\Software\..."). Reading never creates
// a key or the file.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace almanest {

enum class RegistryRoot { CurrentUser, LocalMachine };

class RegistryStore {
public:
    explicit RegistryStore(std::filesystem::path file) : file_(std::move(file)) {}

    // The value, or nullopt when the key or the value does not exist.
    std::optional<std::string> ReadString(RegistryRoot root, std::string_view key,
                                          std::string_view valueName) const;
    // Creates the file and the key when missing; false when the value could not be stored.
    bool WriteString(RegistryRoot root, std::string_view key, std::string_view valueName,
                     std::string_view value);
    // Removes the value; false when it did not exist or the file could not be written.
    bool DeleteValue(RegistryRoot root, std::string_view key, std::string_view valueName);

    // The section that holds a key: the root's name, "\" and the key path without leading or trailing
    // separators, "/" read as "\".
    static std::string SectionName(RegistryRoot root, std::string_view key);

private:
    std::filesystem::path file_;
};

} // namespace almanest
