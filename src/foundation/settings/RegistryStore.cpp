// The program's stand-in for the Windows registry values it uses (installed version, web address): an INI
// file whose sections are the root and key path ("HKEY_CURRENT_USER\Software\..."). Reading never creates
// a key or the file.
#include "foundation/settings/RegistryStore.h"

#include "foundation/settings/IniFile.h"

#include <algorithm>

namespace almanest {

std::string RegistryStore::SectionName(RegistryRoot root, std::string_view key)
{
    std::string path(key);
    std::replace(path.begin(), path.end(), '/', '\\');
    const std::size_t first = path.find_first_not_of('\\');
    const std::size_t last = path.find_last_not_of('\\');
    path = first == std::string::npos ? std::string() : path.substr(first, last - first + 1);
    const std::string rootName =
        root == RegistryRoot::LocalMachine ? "HKEY_LOCAL_MACHINE" : "HKEY_CURRENT_USER";
    return path.empty() ? rootName : rootName + "\\" + path;
}

std::optional<std::string> RegistryStore::ReadString(RegistryRoot root, std::string_view key,
                                                     std::string_view valueName) const
{
    return IniFile(file_).Read(SectionName(root, key), valueName);
}

bool RegistryStore::WriteString(RegistryRoot root, std::string_view key, std::string_view valueName,
                                std::string_view value)
{
    IniFile ini(file_);
    return ini.WriteString(SectionName(root, key), valueName, value) && ini.Save();
}

bool RegistryStore::DeleteValue(RegistryRoot root, std::string_view key, std::string_view valueName)
{
    IniFile ini(file_);
    return ini.EraseKey(SectionName(root, key), valueName) && ini.Save();
}

} // namespace almanest
