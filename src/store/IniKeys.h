// Reading and writing single keys of one settings text: the store's view of the schema file and of the
// program-wide settings file.
#pragma once

#include <string>

namespace almanest {

class IIniReader {
public:
    virtual ~IIniReader() = default;
    virtual std::string ReadString(const std::string& section, const std::string& key,
                                   const std::string& defaultValue) const = 0;
    virtual int ReadInteger(const std::string& section, const std::string& key, int defaultValue) const = 0;
};

class IIniKeys : public IIniReader {
public:
    virtual void WriteString(const std::string& section, const std::string& key,
                             const std::string& value) = 0;
    virtual void WriteInteger(const std::string& section, const std::string& key, int value) = 0;
};

} // namespace almanest
