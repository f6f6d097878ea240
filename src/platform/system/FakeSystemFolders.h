// System folders for tests: the paths they were given.
#pragma once

#include "platform/system/SystemFolders.h"

#include <utility>

namespace almanest {

class FakeSystemFolders : public SystemFolders {
public:
    FakeSystemFolders(std::string temp, std::string system)
        : temp_(std::move(temp)), system_(std::move(system))
    {
    }

    std::string tempDir() const override { return temp_; }
    std::string systemDir() const override { return system_; }

private:
    std::string temp_;
    std::string system_;
};

} // namespace almanest
