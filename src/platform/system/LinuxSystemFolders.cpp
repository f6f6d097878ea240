// The Linux temporary folder ($TMPDIR, else /tmp) and the folder of the system's programs (/usr/bin).
#include "platform/system/LinuxSystemFolders.h"

#include <cstdlib>
#include <utility>

namespace almanest {

namespace {

std::string WithoutTrailingSlashes(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

} // namespace

LinuxSystemFolders::LinuxSystemFolders(Environment environment) : environment_(std::move(environment)) {}

std::optional<std::string> LinuxSystemFolders::ProcessEnvironment(const std::string& name)
{
    const char* value = std::getenv(name.c_str());
    if (value == nullptr)
        return std::nullopt;
    return std::string(value);
}

std::string LinuxSystemFolders::tempDir() const
{
    // Like the C library's own rule: an absolute $TMPDIR, otherwise /tmp.
    const auto configured = environment_("TMPDIR");
    if (configured && !configured->empty() && configured->front() == '/')
        return WithoutTrailingSlashes(*configured);
    return "/tmp";
}

std::string LinuxSystemFolders::systemDir() const
{
    return "/usr/bin";
}

} // namespace almanest
