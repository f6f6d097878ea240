// Tests of the machine identifier: the MAC text and reading the adapters from a sysfs-like folder.
#include "platform/machine/MachineId.h"

#include "platform/machine/FakeNetworkAdapters.h"
#include "platform/machine/SysfsNetworkAdapters.h"
#include "support/TestData.h"

#include <fstream>
#include <gtest/gtest.h>

namespace almanest {
namespace {

namespace fs = std::filesystem;

TEST(MachineId, FormatsBytesAsUpperCaseHexJoinedByDashes)
{
    const std::uint8_t bytes[] = {0x00, 0x1a, 0x2b, 0x3c, 0x4d, 0x5e};
    EXPECT_EQ(BytesToMacText(bytes, 6), "00-1A-2B-3C-4D-5E");
    // No bytes give an empty text, without a stray dash.
    EXPECT_EQ(BytesToMacText(bytes, 0), "");
}

TEST(MachineId, IsTheLastAdapterListedOrEmpty)
{
    EXPECT_EQ(GetMacAddress(FakeNetworkAdapters{}), "");
    // Of two adapters the last one counts, and both functions must agree on it.
    const FakeNetworkAdapters two({{{1, 2, 3, 4, 5, 6}}, {{0xaa, 0xbb, 0xcc, 0xdd, 0xee, 0xff}}});
    EXPECT_EQ(GetMacAddress(two), "AA-BB-CC-DD-EE-FF");
    EXPECT_EQ(GetLocalMacAddress(two), "AA-BB-CC-DD-EE-FF");
}

class SysfsNetworkAdaptersTest : public ::testing::Test {
protected:
    // A physical adapter is told by its "device" folder, which virtual interfaces lack. The three
    // files hold one value and a newline each, as in sysfs.
    void AddInterface(const std::string& name, int type, int index, const std::string& address,
                      bool physical = true)
    {
        const fs::path folder = root / name;
        fs::create_directories(physical ? folder / "device" : folder);
        std::ofstream(folder / "type") << type << "\n";
        std::ofstream(folder / "ifindex") << index << "\n";
        std::ofstream(folder / "address") << address << "\n";
    }

    test::ScratchDir root;
};

TEST_F(SysfsNetworkAdaptersTest, ListsPhysicalEthernetAdaptersByName)
{
    // Of these nine, eth0 and wlan0 remain. lo and tun0 are not of the Ethernet type 1; docker0,
    // veth3a1b and zbr0 have no device; dummy's address is all zeros, and broken's cannot be read.
    AddInterface("lo", 772, 1, "00:00:00:00:00:00", false);
    // Starts with the same bytes as docker0's address but is kept, since the device folder decides
    // and not the address.
    AddInterface("wlan0", 1, 2, "02:42:ac:11:00:02");
    AddInterface("eth0", 1, 3, "00:1a:2b:3c:4d:5e");
    AddInterface("docker0", 1, 9, "02:42:4f:00:00:01", false);
    AddInterface("veth3a1b", 1, 10, "7e:11:22:33:44:55", false);
    AddInterface("zbr0", 1, 11, "7e:11:22:33:44:66", false);
    AddInterface("dummy", 1, 4, "00:00:00:00:00:00");
    AddInterface("tun0", 65534, 5, "");
    AddInterface("broken", 1, 6, "not an address");
    const SysfsNetworkAdapters adapters(root.path());
    const auto addresses = adapters.hardwareAddresses();
    ASSERT_EQ(addresses.size(), 2u);
    // eth0 comes first although its ifindex 3 is higher than wlan0's 2: the order is by name.
    EXPECT_EQ(BytesToMacText(addresses[0].data(), 6), "00-1A-2B-3C-4D-5E");
    // The last by name is wlan0, and its address becomes the machine's.
    EXPECT_EQ(GetMacAddress(adapters), "02-42-AC-11-00-02");
}

TEST_F(SysfsNetworkAdaptersTest, AMachineWithoutAdaptersHasNoAddress)
{
    AddInterface("lo", 772, 1, "00:00:00:00:00:00", false);
    AddInterface("docker0", 1, 2, "02:42:4f:00:00:01", false);
    // Interfaces are there, but none is physical, so the result is the same as for the missing
    // folder below.
    EXPECT_EQ(GetMacAddress(SysfsNetworkAdapters(root.path())), "");
    EXPECT_EQ(GetMacAddress(SysfsNetworkAdapters(root / "missing")), "");
}

} // namespace
} // namespace almanest
