// Tests of the city-code look-ups: each list by its look-up name, blank names, missing and undecipherable
// lists, the list lines the preferences suggest from, and the lists the program ships.
#include "weather/WeatherCityCode.h"

#include "foundation/crypto/CipherPassPhrases.h"
#include "foundation/text/TextEncoding.h"
#include "support/AppPathsSandbox.h"
#include "support/FileCipherWriter.h"
#include "weather/update/WeatherPackageFolders.h"

#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace almanest {
namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;

// Writes a small list for each of the three sources: one plain and two enciphered. 北京 has a
// different code in the plain list and in the WeatherCom list, so a returned code shows which list
// was read.
class CityCodeListsTest : public testing::Test {
protected:
    CityCodeListsTest()
    {
        // The folder has to exist first, because an ofstream does not create it and would fail
        // without a word.
        fs::create_directories(CityCodeListFolder());
        // 北京 comes first in a section that must be ignored, so a search that disregards sections
        // returns "wrong". The unnamed stream closes at the end of the statement, so the file is
        // complete before a test reads it.
        std::ofstream(CityCodeListFolder() + kWeatherCityCodeIni, std::ios::binary)
            << Utf8ToGb18030("[other]\r\n北京=wrong\r\n[stations]\r\n北京=101010100\r\n潍坊=101120601\r\n");
        test::WriteEncipheredFile(CityCodeListFolder() + kWeatherComCityCodeDat,
                                  "北京=CHXX0008\r\nShanghai=CHXX0116\r\n", CipherPassPhrases().CityCodeList);
        // This list ends its lines with a bare line feed and the one above with CR LF, so the
        // reader has to accept both.
        test::WriteEncipheredFile(CityCodeListFolder() + kQQCityCodeDat, "上海=QQ0201\n广州=QQ2801\n",
                                  CipherPassPhrases().CityCodeList);
    }

    test::AppPathsSandbox paths_;
};

struct LookUpCase {
    const char* source;
    const char* city;
    const char* code;
};

class GetCityCodeTest : public CityCodeListsTest, public testing::WithParamInterface<LookUpCase> {};

TEST_P(GetCityCodeTest, FindsTheCodeInTheListOfTheSource)
{
    EXPECT_EQ(GetCityCode(GetParam().city, GetParam().source), GetParam().code);
}

INSTANTIATE_TEST_SUITE_P(
    Sources, GetCityCodeTest,
    testing::Values(LookUpCase{"WeatherOnline", "潍坊", "101120601"},
                    LookUpCase{"WeatherOnline", "北京", "101010100"}, // [stations] only
                    LookUpCase{"weathercomcn", "潍坊", "101120601"},  // any other name: the plain list
                    LookUpCase{"WeatherCom", "北京", "CHXX0008"},
                    LookUpCase{"WeatherCom", "shanghai", "CHXX0116"}, // names without regard to case
                    LookUpCase{"QQ", "广州", "QQ2801"}, LookUpCase{"QQ", "北京", ""},
                    LookUpCase{"WeatherOnline", "杭州", ""}, LookUpCase{"WeatherOnline", " ", ""},
                    LookUpCase{"WeatherCom", "", ""}));

TEST_F(CityCodeListsTest, AListOfTheDownloadedPackageTakesThePlaceOfTheShippedOne)
{
    // The package keeps its lists in a Plugins folder of its own, which takes precedence list by
    // list.
    const std::string packageLists = WeatherPackageFolder() + "Plugins/";
    fs::create_directories(packageLists);
    std::ofstream(packageLists + kWeatherCityCodeIni, std::ios::binary)
        << Utf8ToGb18030("[stations]\r\n潍坊=newcode\r\n");
    EXPECT_EQ(GetCityCode("潍坊", "WeatherOnline"), "newcode");
    // The lists are not merged: the package's file lacks 北京, and the shipped file is not asked
    // although it has the city.
    EXPECT_EQ(GetCityCode("北京", "WeatherOnline"), "");
    // The package has no list for this source, so the shipped one still answers.
    EXPECT_EQ(GetCityCode("北京", "WeatherCom"), "CHXX0008");
}

TEST_F(CityCodeListsTest, AMissingListGivesNoCode)
{
    // One enciphered list and the plain one are removed, so both ways of reading meet a missing
    // file.
    fs::remove(CityCodeListFolder() + kQQCityCodeDat);
    fs::remove(CityCodeListFolder() + kWeatherCityCodeIni);
    EXPECT_EQ(GetCityCode("上海", "QQ"), "");
    EXPECT_EQ(GetCityCode("潍坊", "WeatherOnline"), "");
    EXPECT_TRUE(CityCodeListLines("QQ").empty());
    EXPECT_TRUE(CityCodeListLines("WeatherOnline").empty());
}

TEST_F(CityCodeListsTest, AListUnderAnotherPassPhraseGivesNoCode)
{
    // The entry is the same as in the fixture's list, so only the other pass phrase can explain
    // the empty answer.
    test::WriteEncipheredFile(CityCodeListFolder() + kQQCityCodeDat, "上海=QQ0201\n", "another phrase");
    EXPECT_EQ(GetCityCode("上海", "QQ"), "");
    EXPECT_EQ(GetCityCodeFromDat("上海", CityCodeListFolder() + "nothing.dat"), "");
}

TEST_F(CityCodeListsTest, ListLinesAreTheNameCodePairs)
{
    // Lines come in the order of the file, and the entry from [other] is left out.
    EXPECT_THAT(CityCodeListLines("WeatherOnline"), ElementsAre("北京=101010100", "潍坊=101120601"));
    EXPECT_THAT(CityCodeListLines("QQ"), ElementsAre("上海=QQ0201", "广州=QQ2801"));
    EXPECT_THAT(CityCodeListLines("WeatherCom"), ElementsAre("北京=CHXX0008", "Shanghai=CHXX0116"));
}

TEST_F(CityCodeListsTest, TheReportActionLooksUpTheSameWay)
{
    // CityNameToID takes the path of a list instead of a source name; an empty path gives an empty
    // code.
    EXPECT_EQ(CityNameToID("潍坊", CityCodeListFolder() + kWeatherCityCodeIni), "101120601");
    EXPECT_EQ(CityNameToID("潍坊", ""), "");
}

// The lists the program ships read with the default pass phrase and cover the province capitals.
class ShippedCityCodeListsTest : public testing::Test {
protected:
    ShippedCityCodeListsTest()
    {
        // The look-ups read from CityCodeListFolder(), so the shipped lists are copied there. This
        // fixture does not build on CityCodeListsTest, whose handwritten lists would otherwise mix
        // in.
        fs::copy(test::ShippedAssetPath("Plugins"), CityCodeListFolder(),
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
    test::AppPathsSandbox paths_;
};

TEST_F(ShippedCityCodeListsTest, CapitalsHaveCodesInEveryList)
{
    for (const char* city : {"北京", "上海", "广州", "乌鲁木齐", "拉萨", "哈尔滨"}) {
        // Codes in the plain list have nine characters, such as 101010100. For the other two
        // sources the test only asks that there is a code.
        EXPECT_EQ(GetCityCode(city, "WeatherOnline").size(), 9u) << city;
        EXPECT_FALSE(GetCityCode(city, "WeatherCom").empty()) << city;
        EXPECT_FALSE(GetCityCode(city, "QQ").empty()) << city;
    }
    EXPECT_EQ(GetCityCode("潍坊", "WeatherOnline"), "101120601");
    EXPECT_EQ(GetCityCode("北京", "WeatherCom"), "CHXX0008");
    // A lower bound, so that adding stations does not break the test.
    EXPECT_GT(CityCodeListLines("WeatherOnline").size(), 330u);
}

TEST_F(ShippedCityCodeListsTest, TheReportActionsListHasTheSameStations)
{
    const std::string reportList = test::ShippedAssetPath("Res/WeatherCode.ini").string();
    EXPECT_EQ(CityNameToID("潍坊", reportList), "101120601");
    // Compared with the other list instead of a fixed code, so the two files have to agree with
    // each other.
    EXPECT_EQ(CityNameToID("昆明", reportList), GetCityCode("昆明", "WeatherOnline"));
}

} // namespace
} // namespace almanest
