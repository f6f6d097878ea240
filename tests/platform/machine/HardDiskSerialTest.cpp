// Tests of reading the first disk's serial number from a sysfs-like folder.
#include "platform/machine/HardDiskSerial.h"

#include "support/TestData.h"

#include <fstream>
#include <gtest/gtest.h>

namespace almanest {
namespace {

namespace fs = std::filesystem;

class HardDiskSerialTest : public ::testing::Test {
protected:
    // A block device; `real` ones have a "device" folder, virtual ones (loop, zram) do not.
    fs::path AddDisk(const std::string& name, bool real)
    {
        const fs::path disk = root_ / name;
        // Creates the disk's folder and, for a real one, the "device" folder inside it in one
        // call.
        fs::create_directories(real ? disk / "device" : disk);
        return disk;
    }
    static void Write(const fs::path& file, const std::string& bytes)
    {
        // The temporary stream closes at the end of the statement, so the bytes are in the file
        // before the code under test reads it.
        std::ofstream(file, std::ios::binary) << bytes;
    }

    test::ScratchDir root_;
};

TEST_F(HardDiskSerialTest, ReadsTheFirstRealDiskAndSkipsVirtualOnes)
{
    // Comes first by name and has a serial, so it would win if virtual devices were not skipped.
    Write(AddDisk("loop0", false) / "serial", "LOOPSERIAL");
    // Created before sda, so that the result shows the order of names and not that of creation.
    Write(AddDisk("sdb", true) / "device" / "serial", "SECOND");
    // The spaces and the newline around the serial must be trimmed off.
    Write(AddDisk("sda", true) / "device" / "serial", "  WD-WCC4N1234567 \n");
    EXPECT_EQ(GetHardDiskSerial(root_.path()), "WD-WCC4N1234567");
}

TEST_F(HardDiskSerialTest, ReadsTheSerialFilesInTurnAndTheSerialNumberPage)
{
    const fs::path disk = AddDisk("sda", true);
    // A real disk without any serial file gives an empty text.
    EXPECT_EQ(GetHardDiskSerial(root_.path()), "");
    // The explicit length 4 keeps the zero bytes of the header. Its last two bytes give the text's
    // length, 0x000A = 10: two spaces and the eight characters of the serial.
    Write(disk / "device" / "vpd_pg80", std::string("\x00\x80\x00\x0A", 4) + "  S3Z9NB0K\0\0trailing");
    EXPECT_EQ(GetHardDiskSerial(root_.path()), "S3Z9NB0K");
    // The files are added from the last choice to the first, so each new one must win over those
    // already there.
    Write(disk / "device" / "serial", "DEVICE1");
    EXPECT_EQ(GetHardDiskSerial(root_.path()), "DEVICE1");
    Write(disk / "serial", "VIRTIO1");
    EXPECT_EQ(GetHardDiskSerial(root_.path()), "VIRTIO1");
}

TEST(HardDiskSerialMissingTest, IsEmptyWithoutDisks)
{
    // A missing folder counts as no disks and raises nothing.
    EXPECT_EQ(GetHardDiskSerial("/nonexistent/almanest-block"), "");
}

} // namespace
} // namespace almanest
