// The serial number of the machine's first disk, a machine identifier where no network card address is
// found. Linux tells it in sysfs, so no privileged drive request is needed.
#pragma once

#include <filesystem>
#include <string>

namespace almanest {

// The serial of the first disk (by name) in `blockRoot` that is a real device (it has a "device" link):
// its "serial" file, its device's "serial" file, or the unit serial number page "vpd_pg80" of its device.
// Blanks around it are removed and a zero byte ends it. Empty when no disk tells its serial.
std::string GetHardDiskSerial(const std::filesystem::path& blockRoot = "/sys/block");

} // namespace almanest
