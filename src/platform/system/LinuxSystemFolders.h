// The Linux temporary folder ($TMPDIR, else /tmp) and the folder of the system's programs (/usr/bin).
#pragma once

#include "platform/system/SystemFolders.h"

#include <functional>
#include <optional>

namespace almanest {

class LinuxSystemFolders : public SystemFolders {
public:
    using Environment = std::function<std::optional<std::string>(const std::string& name)>;

    // Reads the process environment; tests pass an environment of their own.
    explicit LinuxSystemFolders(Environment environment = ProcessEnvironment);

    std::string tempDir() const override;
    std::string systemDir() const override;

    static std::optional<std::string> ProcessEnvironment(const std::string& name);

private:
    Environment environment_;
};

} // namespace almanest
