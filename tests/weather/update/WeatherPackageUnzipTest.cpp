// Unpacking the weather plug-in package: a good package replaces the installed one as a whole, in folders
// and with Windows separators read; a package with an entry that could leave its folder, a link, damaged or
// truncated data is refused and leaves the installed plug-ins as they were.
#include "weather/update/WeatherPackageUnzip.h"

#include "foundation/net/HttpFetch.h"
#include "support/AppPathsSandbox.h"
#include "support/TestData.h"
#include "support/ZipFixture.h"
#include "weather/plugins/WeatherPlugin.h"
#include "weather/update/WeatherPackageFolders.h"

#include <fstream>
#include <gtest/gtest.h>

namespace almanest {
namespace {

namespace fs = std::filesystem;
using test::ReadFileBytes;
using test::ZipEntry;

// The files below a folder, relative to it, with their content.
std::map<std::string, std::string> FilesBelow(const fs::path& folder)
{
    std::map<std::string, std::string> files;
    if (!fs::exists(folder))
        return files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file())
            files[entry.path().lexically_relative(folder).generic_string()] = ReadFileBytes(entry.path());
    }
    return files;
}

class WeatherPackageUnzipTest : public ::testing::Test {
protected:
    WeatherPackageUnzipTest()
    {
        fs::create_directories(WeatherPackageFolder() + "Plugins/Weather");
        std::ofstream(WeatherPackageFolder() + "Plugins/Weather/Old.dsf") << "old script";
        std::ofstream(WeatherPackageFolder() + "Plugins/Weather/Old.ini") << "[system]\nCaption=old\n";
        installed_ = FilesBelow(WeatherPackageFolder());
    }

    static std::string ZipFile() { return WeatherWriteFolder() + "weather.zip"; }

    // The installed package is as before, and nothing is left of the attempt.
    void ExpectInstalledUntouched() const
    {
        EXPECT_EQ(FilesBelow(WeatherPackageFolder()), installed_);
        EXPECT_FALSE(fs::exists(WeatherPackageStagingFolder()));
    }

    test::AppPathsSandbox sandbox_;
    std::map<std::string, std::string> installed_;
};

TEST_F(WeatherPackageUnzipTest, AGoodPackageReplacesTheInstalledOneAsAWhole)
{
    test::WriteZip(ZipFile(), {{"Plugins/", "", ZipEntry::Folder},
                               {"Plugins/Weather/New.dsf", "{ new script }"},
                               {"Plugins\\Weather\\New.ini", "[system]\nCaption=new\n"},
                               {"Plugins/./WeatherCityCode.ini", "[stations]\n北京=101010100\n"}});

    const TUnzipResult result = UnzipToAppFolder(ZipFile());

    ASSERT_TRUE(result.installed) << result.error;
    EXPECT_EQ(FilesBelow(WeatherPackageFolder()),
              (std::map<std::string, std::string>{
                  {"Plugins/Weather/New.dsf", "{ new script }"},
                  {"Plugins/Weather/New.ini", "[system]\nCaption=new\n"},
                  {"Plugins/WeatherCityCode.ini", "[stations]\n北京=101010100\n"}}));
    EXPECT_FALSE(fs::exists(WeatherPackageStagingFolder())) << "the old package goes with the staging folder";
}

TEST_F(WeatherPackageUnzipTest, TheInstalledPackageComesBeforeTheShippedPlugins)
{
    fs::create_directories(WeatherPluginFolder());
    std::ofstream(WeatherPluginFolder() + "Old.dsf") << "shipped script";
    std::ofstream(WeatherPluginFolder() + "Shipped.dsf") << "shipped only";

    EXPECT_EQ(FindWeatherScript("Old"), fs::path(WeatherPackageFolder() + "Plugins/Weather/Old.dsf"));
    EXPECT_EQ(FindWeatherScript("Shipped"), fs::path(WeatherPluginFolder() + "Shipped.dsf"));
    TWeatherPlugin plugin;
    ASSERT_TRUE(LoadWeatherPluginInfo("Old", plugin));
    EXPECT_EQ(plugin.Caption, "old");
}

struct RefusedPackageCase {
    const char* name;
    std::vector<ZipEntry> entries;
};

class RefusedPackageTest : public WeatherPackageUnzipTest,
                           public ::testing::WithParamInterface<RefusedPackageCase> {};

TEST_P(RefusedPackageTest, LeavesTheInstalledPluginsUntouched)
{
    std::vector<ZipEntry> entries{{"Plugins/Weather/New.dsf", "{ new script }"}};
    entries.insert(entries.end(), GetParam().entries.begin(), GetParam().entries.end());
    test::WriteZip(ZipFile(), entries);

    const TUnzipResult result = UnzipToAppFolder(ZipFile());

    EXPECT_FALSE(result.installed);
    EXPECT_FALSE(result.error.empty());
    ExpectInstalledUntouched();
    EXPECT_FALSE(fs::exists(WeatherWriteFolder() + "x"));
    EXPECT_FALSE(fs::exists(sandbox_.folder() / "x"));
}

INSTANTIATE_TEST_SUITE_P(
    Entries, RefusedPackageTest,
    ::testing::Values(RefusedPackageCase{"parent_folder", {{"../x", "escaped"}}},
                      RefusedPackageCase{"parent_folder_inside", {{"Plugins/../../x", "escaped"}}},
                      RefusedPackageCase{"parent_folder_windows", {{"Plugins\\..\\..\\x", "escaped"}}},
                      RefusedPackageCase{"absolute", {{"/tmp/almanest-escaped-x", "escaped"}}},
                      RefusedPackageCase{"drive", {{"C:\\x", "escaped"}}},
                      RefusedPackageCase{"symbolic_link", {{"Plugins/link", "/etc", ZipEntry::SymbolicLink}}},
                      RefusedPackageCase{"link_then_file_through_it",
                                         {{"x", "..", ZipEntry::SymbolicLink}, {"x/y", "escaped"}}},
                      RefusedPackageCase{"file_and_folder_of_one_name", {{"a", "file"}, {"a/b", "inside"}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WeatherPackageUnzipTest, TruncatedOrDamagedArchivesAreRefused)
{
    const std::string script(4096, 's');
    test::WriteZip(ZipFile(), {{"Plugins/Weather/New.dsf", script}, {"Plugins/Weather/New.ini", "[system]"}});
    const std::string good = ReadFileBytes(ZipFile());
    std::string damagedData = good;
    damagedData[damagedData.find(script) + 100] = 't'; // the CRC no longer matches
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {{"truncated", good.substr(0, good.size() / 2)},
                 {"end_cut_off", good.substr(0, good.size() - 10)},
                 {"damaged_data", damagedData},
                 {"no_zip", "<html>not found</html>"},
                 {"empty", ""}};
    for (const auto& damaged : cases) {
        SCOPED_TRACE(damaged.name);
        std::ofstream(ZipFile(), std::ios::binary | std::ios::trunc) << damaged.bytes;
        EXPECT_FALSE(UnzipToAppFolder(ZipFile()).installed);
        ExpectInstalledUntouched();
    }
    EXPECT_FALSE(UnzipToAppFolder(WeatherWriteFolder() + "missing.zip").installed);
    ExpectInstalledUntouched();
}

TEST_F(WeatherPackageUnzipTest, AFirstPackageIsInstalledWhereNoneWasBefore)
{
    fs::remove_all(WeatherPackageFolder());
    test::WriteZip(ZipFile(), {{"Plugins/Weather/New.dsf", "{ new script }"}});

    ASSERT_TRUE(UnzipToAppFolder(ZipFile()).installed);

    EXPECT_EQ(ReadFileBytes(WeatherPackageFolder() + "Plugins/Weather/New.dsf"), "{ new script }");
}

} // namespace
} // namespace almanest
