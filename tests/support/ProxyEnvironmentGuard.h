// Keeps the environment's proxy settings away from a test and puts them back afterwards, so that requests
// to loopback servers go direct whatever the machine's environment says.
#pragma once

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace almanest::test {

class ProxyEnvironmentGuard {
public:
    ProxyEnvironmentGuard()
    {
        for (const char* name : kNames) {
            if (const char* value = std::getenv(name)) {
                saved_.emplace_back(name, value);
            }
            unsetenv(name);
        }
    }
    ~ProxyEnvironmentGuard()
    {
        for (const char* name : kNames) {
            unsetenv(name);
        }
        for (const auto& [name, value] : saved_) {
            setenv(name.c_str(), value.c_str(), 1);
        }
    }
    ProxyEnvironmentGuard(const ProxyEnvironmentGuard&) = delete;
    ProxyEnvironmentGuard& operator=(const ProxyEnvironmentGuard&) = delete;

private:
    static constexpr const char* kNames[] = {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY",
                                             "no_proxy",   "NO_PROXY",   "all_proxy",   "ALL_PROXY"};
    std::vector<std::pair<std::string, std::string>> saved_;
};

} // namespace almanest::test
