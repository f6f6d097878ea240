// The [FormState] section of a real settings file (the user's Setting.ini), for the window-state routines.
#include "ui/main/IniFormStateStore.h"

#include "foundation/settings/IniKeys.h"

#include <stdexcept>

namespace almanest {
namespace {

// Passes the window-state reads and writes to the shared INI functions with one fixed section and
// the store's own file. Reads hand the caller's default through. A write reported as failed
// becomes a std::runtime_error that names the file, so callers learn of it by exception and not by
// a return value.
constexpr const char* kSection = "FormState";

void ThrowUnlessWritten(bool written, const std::string& file)
{
    if (!written) {
        throw std::runtime_error("cannot write the window state to " + file);
    }
}

} // namespace

int IniFormStateStore::readInteger(const std::string& key, int defaultValue) const
{
    return IniReadInteger(kSection, key, defaultValue, settingsFile_);
}

bool IniFormStateStore::readBool(const std::string& key, bool defaultValue) const
{
    return IniReadBool(kSection, key, defaultValue, settingsFile_);
}

void IniFormStateStore::writeInteger(const std::string& key, int value)
{
    ThrowUnlessWritten(IniWriteInteger(kSection, key, value, settingsFile_), settingsFile_);
}

void IniFormStateStore::writeBool(const std::string& key, bool value)
{
    ThrowUnlessWritten(IniWriteBool(kSection, key, value, settingsFile_), settingsFile_);
}

} // namespace almanest
