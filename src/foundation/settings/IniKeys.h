// One-call reads and writes of one key of a settings file; an empty file name means the program-wide
// settings file g_IniFile. A file is read once and kept until it changes on disk (IniFileCache.h); a blank
// key reads the default without opening the file and writes nothing.
#pragma once

#include <string>
#include <string_view>

namespace almanest {

std::string IniReadString(std::string_view section, std::string_view key, std::string_view defaultValue,
                          const std::string& fileName = "");
int IniReadInteger(std::string_view section, std::string_view key, int defaultValue,
                   const std::string& fileName = "");
bool IniReadBool(std::string_view section, std::string_view key, bool defaultValue,
                 const std::string& fileName = "");

// The writes create the file and the section when missing. False when nothing was stored (a blank or
// unwritable name, a line break in the value, a file that cannot be written); callers may ignore it.
bool IniWriteString(std::string_view section, std::string_view key, std::string_view value,
                    const std::string& fileName = "");
bool IniWriteInteger(std::string_view section, std::string_view key, int value,
                     const std::string& fileName = "");
bool IniWriteBool(std::string_view section, std::string_view key, bool value,
                  const std::string& fileName = "");

} // namespace almanest
