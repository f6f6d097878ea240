// Network adapters for tests: the hardware addresses they were given.
#pragma once

#include "platform/machine/NetworkAdapters.h"

#include <utility>

namespace almanest {

class FakeNetworkAdapters : public NetworkAdapters {
public:
    explicit FakeNetworkAdapters(std::vector<HardwareAddress> addresses = {})
        : addresses_(std::move(addresses))
    {
    }

    std::vector<HardwareAddress> hardwareAddresses() const override { return addresses_; }

private:
    std::vector<HardwareAddress> addresses_;
};

} // namespace almanest
