// Tests of the wind force scale and of the wind display texts through a direction table.
#include "weather/WindText.h"

#include "foundation/settings/IniFile.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

namespace almanest {
namespace {

// One row: a speed in miles per hour and the expected force from 0 to 12.
struct SpeedCase {
    int milesPerHour;
    int force;
};

class MilePerHourToWindLevelTest : public testing::TestWithParam<SpeedCase> {};

TEST_P(MilePerHourToWindLevelTest, GivesTheForceOfTheSpeedInKilometresPerHour)
{
    EXPECT_EQ(MilePerHourToWindLevel(GetParam().milesPerHour), GetParam().force);
}

// 1 mph = 1.6093 km/h: 3 -> 4.83, 4 -> 6.44, 7 -> 11.27, 8 -> 12.87, 12 -> 19.31, 13 -> 20.92, 73 -> 117.48,
// 74 -> 119.09.
INSTANTIATE_TEST_SUITE_P(Speeds, MilePerHourToWindLevelTest,
                         testing::Values(SpeedCase{-5, 0}, SpeedCase{0, 0}, SpeedCase{1, 1}, SpeedCase{3, 1},
                                         SpeedCase{4, 2}, SpeedCase{7, 2}, SpeedCase{8, 3}, SpeedCase{12, 3},
                                         SpeedCase{13, 4}, SpeedCase{73, 11}, SpeedCase{74, 12},
                                         SpeedCase{500, 12}));

class FormatWindTextTest : public testing::Test {
protected:
    // The table is written here and not in a constructor because a fatal assertion needs a void
    // function, and a failure in SetUp skips the test body.
    void SetUp() override
    {
        IniFile table(table_);
        table.WriteString("setting", "NNE", "东北偏北");
        table.WriteString("setting", "CALM", "无持续风向");
        ASSERT_TRUE(table.Save());
    }

    test::ScratchDir folder_;
    // Needs the folder above it to be constructed first.
    std::string table_ = (folder_ / "WeatherWindDesc.ini").string();
};

TEST_F(FormatWindTextTest, TranslatesTheDirectionAndAddsTheForce)
{
    // The translated direction comes first, then "风", the force and "级". An empty force leaves the
    // direction alone, key case does not matter, and a direction missing from the table is kept
    // untranslated with its force.
    EXPECT_EQ(FormatWindText("NNE", "3", table_), "东北偏北风3级");
    EXPECT_EQ(FormatWindText("nne", "", table_), "东北偏北");
    EXPECT_EQ(FormatWindText("WSW", "2", table_), "WSW风2级");
}

TEST_F(FormatWindTextTest, ABlankDirectionGivesNothingEvenWithAForce)
{
    // A blank direction wins over the force, so "风3级" never stands without a direction.
    EXPECT_EQ(FormatWindText(" ", "3", table_), "");
    EXPECT_EQ(FormatWindText("", "3", table_), "");
}

TEST_F(FormatWindTextTest, WithoutTheTableTheDirectionStandsAlone)
{
    // Unlike an unknown direction in an existing table, a missing table drops the force too.
    EXPECT_EQ(FormatWindText("NNE", "3", (folder_ / "missing.ini").string()), "NNE");
}

} // namespace
} // namespace almanest
