// Reads the network adapters' hardware addresses from /sys/class/net.
#pragma once

#include "platform/machine/NetworkAdapters.h"

#include <filesystem>

namespace almanest {

class SysfsNetworkAdapters : public NetworkAdapters {
public:
    // The folder holding one sub-folder per interface; tests pass a folder of their own.
    explicit SysfsNetworkAdapters(std::filesystem::path root = "/sys/class/net");

    // Physical Ethernet-type interfaces (Wi-Fi included: a device behind them) with a non-zero address, in
    // the order of their names. The loopback and tunnels have another type, bridges and veth pairs no
    // device, and are left out.
    std::vector<HardwareAddress> hardwareAddresses() const override;

private:
    std::filesystem::path root_;
};

} // namespace almanest
