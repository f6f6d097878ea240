// The [FormState] section of a settings file, as the window-state routines read and write it.
#pragma once

#include <string>

namespace almanest {

class FormStateStore {
public:
    virtual ~FormStateStore() = default;

    virtual int readInteger(const std::string& key, int defaultValue) const = 0;
    virtual bool readBool(const std::string& key, bool defaultValue) const = 0;
    // Writes may throw std::exception when the file cannot be written.
    virtual void writeInteger(const std::string& key, int value) = 0;
    virtual void writeBool(const std::string& key, bool value) = 0;
};

} // namespace almanest
