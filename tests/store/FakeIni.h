// Settings kept in memory for the store's tests: section and key names without regard to case.
#pragma once

#include "store/IniKeys.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <string>

namespace almanest::test {

// Stands in for the settings file with a map from a combined, lower-cased section and key to text.
// Reads, writes and Has build that key through Name, so they agree on what counts as the same
// entry. Numbers are stored as text, which lets a value written as an integer be read as a string
// and the other way round.
class FakeIni : public IIniKeys {
public:
    std::string ReadString(const std::string& section, const std::string& key,
                           const std::string& defaultValue) const override
    {
        const auto found = values_.find(Name(section, key));
        // A stored empty text is returned as it is; the default is for missing entries.
        return found == values_.end() ? defaultValue : found->second;
    }
    int ReadInteger(const std::string& section, const std::string& key, int defaultValue) const override
    {
        const std::string text = ReadString(section, key, "");
        try {
            // Missing, empty, non-numeric and too large values give the default, but stoi accepts
            // trailing text: "12px" reads as 12.
            return text.empty() ? defaultValue : std::stoi(text);
        } catch (const std::exception&) {
            return defaultValue;
        }
    }
    void WriteString(const std::string& section, const std::string& key, const std::string& value) override
    {
        values_[Name(section, key)] = value;
    }
    void WriteInteger(const std::string& section, const std::string& key, int value) override
    {
        WriteString(section, key, std::to_string(value));
    }
    bool Has(const std::string& section, const std::string& key) const
    {
        return values_.contains(Name(section, key));
    }

private:
    static std::string Name(const std::string& section, const std::string& key)
    {
        // The line break keeps the parts apart: without it, "ab" with "c" and "a" with "bc" would
        // share an entry.
        std::string name = section + "\n" + key;
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return name;
    }

    std::map<std::string, std::string> values_;
};

} // namespace almanest::test
