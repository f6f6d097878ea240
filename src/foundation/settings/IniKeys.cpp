// One-call reads and writes of one key of a settings file; an empty file name means the program-wide
// settings file g_IniFile. Reads and writes go through the settings file cache, so a file is parsed again
// only when it changed on disk; a blank key reads the default without opening the file and writes nothing.
#include "foundation/settings/IniKeys.h"

#include "foundation/settings/AppPaths.h"
#include "foundation/settings/IniFile.h"
#include "foundation/settings/IniFileCache.h"
#include "foundation/text/StringRoutines.h"

#include <algorithm>
#include <mutex>

namespace almanest {
namespace {

// A write changes one key of the cached document and replaces the file; writes from several threads take
// turns so that no write loses another's change.
std::mutex g_IniWriteMutex;

const std::string& TargetFile(const std::string& fileName)
{
    return fileName.empty() ? g_IniFile : fileName;
}

template <typename Write> bool WriteOneKey(std::string_view key, const std::string& fileName, Write write)
{
    if (IsBlank(key)) {
        return false;
    }
    const std::lock_guard lock(g_IniWriteMutex);
    return SettingsFileCache().Update(TargetFile(fileName), write);
}

template <typename Read, typename Value>
Value ReadOneKey(std::string_view key, const std::string& fileName, Value defaultValue, Read read)
{
    if (IsBlank(key)) {
        return defaultValue;
    }
    return read(*SettingsFileCache().Get(TargetFile(fileName)));
}

} // namespace

std::string IniReadString(std::string_view section, std::string_view key, std::string_view defaultValue,
                          const std::string& fileName)
{
    return ReadOneKey(key, fileName, std::string(defaultValue),
                      [&](const IniFile& ini) { return ini.ReadString(section, key, defaultValue); });
}

int IniReadInteger(std::string_view section, std::string_view key, int defaultValue,
                   const std::string& fileName)
{
    return ReadOneKey(key, fileName, defaultValue,
                      [&](const IniFile& ini) { return ini.ReadInteger(section, key, defaultValue); });
}

bool IniReadBool(std::string_view section, std::string_view key, bool defaultValue,
                 const std::string& fileName)
{
    return ReadOneKey(key, fileName, defaultValue,
                      [&](const IniFile& ini) { return ini.ReadBool(section, key, defaultValue); });
}

bool IniWriteString(std::string_view section, std::string_view key, std::string_view value,
                    const std::string& fileName)
{
    return WriteOneKey(key, fileName, [&](IniFile& ini) { return ini.WriteString(section, key, value); });
}

bool IniWriteInteger(std::string_view section, std::string_view key, int value, const std::string& fileName)
{
    return WriteOneKey(key, fileName, [&](IniFile& ini) { return ini.WriteInteger(section, key, value); });
}

bool IniWriteBool(std::string_view section, std::string_view key, bool value, const std::string& fileName)
{
    return WriteOneKey(key, fileName, [&](IniFile& ini) { return ini.WriteBool(section, key, value); });
}

} // namespace almanest
