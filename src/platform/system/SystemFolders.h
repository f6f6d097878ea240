// The system's temporary folder and the folder of its own programs, as an interface so tests can set them.
#pragma once

#include <string>

namespace almanest {

class SystemFolders {
public:
    virtual ~SystemFolders() = default;

    // The temporary folder, without a trailing "/".
    virtual std::string tempDir() const = 0;
    // The folder of the system's own programs, without a trailing "/".
    virtual std::string systemDir() const = 0;
};

} // namespace almanest
