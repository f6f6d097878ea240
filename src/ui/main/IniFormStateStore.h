// The [FormState] section of a real settings file (the user's Setting.ini), for the window-state routines.
#pragma once

#include "ui/main/FormStateStore.h"

#include <string>

namespace almanest {

class IniFormStateStore : public FormStateStore {
public:
    explicit IniFormStateStore(std::string settingsFile) : settingsFile_(std::move(settingsFile)) {}

    int readInteger(const std::string& key, int defaultValue) const override;
    bool readBool(const std::string& key, bool defaultValue) const override;
    void writeInteger(const std::string& key, int value) override;
    void writeBool(const std::string& key, bool value) override;

private:
    std::string settingsFile_;
};

} // namespace almanest
