// A [FormState] section kept in memory for tests; it can be told to fail every write.
#pragma once

#include "ui/main/FormStateStore.h"

#include <map>
#include <stdexcept>

namespace almanest {

class FakeFormStateStore : public FormStateStore {
public:
    std::map<std::string, int> values;
    bool failWrites = false;

    int readInteger(const std::string& key, int defaultValue) const override
    {
        const auto found = values.find(key);
        return found == values.end() ? defaultValue : found->second;
    }
    bool readBool(const std::string& key, bool defaultValue) const override
    {
        return readInteger(key, defaultValue ? 1 : 0) != 0;
    }
    void writeInteger(const std::string& key, int value) override
    {
        if (failWrites)
            throw std::runtime_error("settings file not writable");
        values[key] = value;
    }
    void writeBool(const std::string& key, bool value) override { writeInteger(key, value ? 1 : 0); }
};

} // namespace almanest
