// The preferences dialog's weather page on the real dialog: the plug-in list with descriptions and code
// types, the city suggestions and codes of the three city-code lists, the city guessed when none is set,
// and what OK writes and hands on.
#include "foundation/crypto/CipherPassPhrases.h"
#include "foundation/settings/IniKeys.h"
#include "foundation/text/TextEncoding.h"
#include "support/AppPathsSandbox.h"
#include "support/FileCipherWriter.h"
#include "ui/TypeText.h"
#include "ui/preferences/PreferencesDialog.h"
#include "weather/WeatherCityCode.h"
#include "weather/plugins/WeatherPlugin.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace almanest {
namespace {

namespace fs = std::filesystem;

// Drives the preferences dialog against a plug-in folder, two city lists and ini files built
// afresh for a test. The constructor lays out the files, and Context() turns them into what the
// dialog is built from. Choose() and Type() act as the user would, and the Weather() pair writes
// and reads the stored settings. Settings a test needs beforehand have to be written before it
// builds its dialog. What accept() hands on arrives in chosen_ through the callback.
class PreferencesWeatherPageTest : public ::testing::Test {
protected:
    PreferencesWeatherPageTest()
    {
        // An output stream creates a file but no folder, so the folder must exist before AddPlugin
        // writes into it.
        fs::create_directories(WeatherPluginFolder());
        // The <#C_CR> mark in the description is what the label test expects back as a line break.
        AddPlugin("Weathercomcn", "中国天气网", "weathercomcn", "城市页面<#C_CR>三天预报");
        AddPlugin("WeatherCom", "WeatherCom XML", "WeatherCom", "XML 数据源");
        AddPlugin("MyCity", "自定义", "CustomCity", "自己输入代码");
        // Three of the four names contain 州, which gives the suggestion test several hits and one
        // miss. Binary mode keeps the \r\n as written.
        std::ofstream(CityCodeListFolder() + kWeatherCityCodeIni, std::ios::binary) << Utf8ToGb18030(
            "[stations]\r\n杭州=101210101\r\n广州=101280101\r\n郑州=101180101\r\n北京=101010100\r\n");
        // This list is enciphered and has no section line. It repeats 杭州 with another code, so a
        // lookup in the wrong list shows up.
        test::WriteEncipheredFile(CityCodeListFolder() + kWeatherComCityCodeDat,
                                  "Beijing=CHXX0008\r\n杭州=CHXX0044\r\n", CipherPassPhrases().CityCodeList);
        files_ = {(paths_.folder() / "Setting.ini").string(),
                  (paths_.folder() / "Almanest.ini").string(),
                  {paths_.folder() / "autostart", "/opt/almanest/almanest"}};
    }

    static void AddPlugin(const std::string& name, const std::string& caption, const std::string& codeType,
                          const std::string& desc)
    {
        std::ofstream(WeatherPluginFolder() + name + ".dsf") << "{}";
        // The whole text is converted, captions and descriptions included. The temporary stream
        // closes at the end of the statement, so the file is complete before a dialog reads it.
        std::ofstream(WeatherPluginFolder() + name + ".ini", std::ios::binary) << Utf8ToGb18030(
            "[system]\r\nCaption=" + caption + "\r\nCodeType=" + codeType + "\r\nDesc=" + desc + "\r\n");
    }

    PreferencesContext Context()
    {
        PreferencesContext context;
        context.files = files_;
        context.weatherPluginFolder = QString::fromStdString(WeatherPluginFolder());
        context.page = 5;
        // The callback holds the fixture's address, which is fine because the dialogs are locals
        // of the test bodies and end before the fixture.
        context.weatherChosen = [this](const TWeatherSettings& weather) { chosen_.push_back(weather); };
        return context;
    }

    void Weather(const char* key, const char* value) const
    {
        IniWriteString("WeatherInfo", key, value, files_.programIniFile);
    }
    std::string Weather(const char* key) const
    {
        return IniReadString("WeatherInfo", key, "<none>", files_.programIniFile);
    }

    // Setting the index in code does not emit activated(), which Qt keeps for user choices, so the
    // signal is emitted by hand. A caption not in the list would give index -1.
    static void Choose(TFrmPreference& dialog, const QString& caption)
    {
        QComboBox* combo = dialog.WeatherPluginCombo();
        combo->setCurrentIndex(combo->findText(caption));
        emit combo->activated(combo->currentIndex());
    }

    static void Type(TFrmPreference& dialog, const QString& text)
    {
        // Clearing first makes the text replace a guessed or stored city instead of joining it.
        dialog.CityEdit()->clear();
        test::TypeText(dialog.CityEdit(), text);
    }

    // Declared first, so it exists before the constructor body asks for the folders and is
    // destroyed after the other members.
    test::AppPathsSandbox paths_;
    PreferenceFiles files_;
    std::vector<TWeatherSettings> chosen_;
};

TEST_F(PreferencesWeatherPageTest, ListsThePluginsWithTheirDescriptions)
{
    TFrmPreference dialog(Context());
    QComboBox* combo = dialog.WeatherPluginCombo();
    ASSERT_EQ(combo->count(), 3);
    // The combo shows captions but carries the plug-in's file name as data; that name is what gets
    // stored.
    EXPECT_EQ(combo->currentData().toString(), "Weathercomcn") << "the default plug-in";
    EXPECT_EQ(dialog.PluginInfoLabel()->text(), QString::fromUtf8("城市页面\n\r三天预报"));
    Choose(dialog, "WeatherCom XML");
    EXPECT_EQ(dialog.PluginInfoLabel()->text(), QString::fromUtf8("XML 数据源"));
    // The code label follows the chosen plug-in: enabled for WeatherCom, disabled for the one
    // whose code type is CustomCity.
    EXPECT_TRUE(dialog.CityCodeLabel()->isEnabled());
    Choose(dialog, QString::fromUtf8("自定义"));
    EXPECT_FALSE(dialog.CityCodeLabel()->isEnabled());
}

TEST_F(PreferencesWeatherPageTest, TypingOffersTheListsNamesAndFillsTheCode)
{
    TFrmPreference dialog(Context());
    // The character is the second one in each expected name, so suggestions match inside a name,
    // and they keep the order of the list file.
    Type(dialog, QString::fromUtf8("州"));
    EXPECT_EQ(dialog.CitySuggestions(),
              (QStringList{QString::fromUtf8("杭州"), QString::fromUtf8("广州"), QString::fromUtf8("郑州")}));
    EXPECT_EQ(dialog.CityCodeEdit()->text(), "") << "no city of that name";
    Type(dialog, QString::fromUtf8("杭州"));
    EXPECT_EQ(dialog.CitySuggestions(), QStringList{QString::fromUtf8("杭州")});
    EXPECT_EQ(dialog.CityCodeEdit()->text(), "101210101");

    // The typed city stays while the list changes, so 杭州 goes from 101210101 to CHXX0044 without
    // further typing.
    Choose(dialog, "WeatherCom XML");
    EXPECT_EQ(dialog.CityCodeEdit()->text(), "CHXX0044") << "the city looked up in the plug-in's list";
    Type(dialog, "BEI");
    EXPECT_EQ(dialog.CitySuggestions(), QStringList{"Beijing"}) << "letter case ignored";
    // The code lookup needs the whole name but, like the suggestions, ignores letter case.
    Type(dialog, "beijing");
    EXPECT_EQ(dialog.CityCodeEdit()->text(), "CHXX0008");
}

TEST_F(PreferencesWeatherPageTest, WithoutACityTheForecastsCityIsShownWithItsCode)
{
    PreferencesContext context = Context();
    context.forecastCity = "广州";
    TFrmPreference dialog(context);
    EXPECT_EQ(dialog.CityEdit()->text(), QString::fromUtf8("广州"));
    EXPECT_EQ(dialog.CityCodeEdit()->text(), "101280101");

    // The same context still offers 广州, so the second dialog shows which source wins.
    Weather("NetWeatherCityName", "北京");
    TFrmPreference named(context);
    EXPECT_EQ(named.CityEdit()->text(), QString::fromUtf8("北京")) << "the settings' city comes first";
    EXPECT_EQ(named.CityCodeEdit()->text(), "101010100");
}

TEST_F(PreferencesWeatherPageTest, AStoredCodeIsKeptWhereTheListCannotHelp)
{
    Weather("NetWeatherPlugins", "MyCity");
    Weather("NetWeatherCityName", "某地");
    Weather("NetWeatherCityCode", "X-42");
    TFrmPreference dialog(Context());
    EXPECT_EQ(dialog.CityCodeEdit()->text(), "X-42");
    // The name changes from 某地 to 某地方, and this must not clear or replace the code.
    Type(dialog, QString::fromUtf8("某地方"));
    EXPECT_EQ(dialog.CityCodeEdit()->text(), "X-42") << "the user types the code";
    dialog.accept();
    EXPECT_EQ(Weather("NetWeatherCityCode"), "X-42");
    // The code type was not preset, so this value comes from the plug-in's ini file by way of OK.
    EXPECT_EQ(Weather("NetWeatherCodeType"), "CustomCity");
}

TEST_F(PreferencesWeatherPageTest, OkWritesTheChoiceAndHandsItOn)
{
    TFrmPreference dialog(Context());
    Choose(dialog, "WeatherCom XML");
    Type(dialog, QString::fromUtf8("杭州"));
    dialog.accept();
    EXPECT_EQ(Weather("NetWeatherPlugins"), "WeatherCom");
    EXPECT_EQ(Weather("NetWeatherCodeType"), "WeatherCom");
    EXPECT_EQ(Weather("NetWeatherCityName"), "杭州");
    EXPECT_EQ(Weather("NetWeatherCityCode"), "CHXX0044");
    // An assertion that stops the test, since the next lines index the first element.
    ASSERT_EQ(chosen_.size(), 1u);
    EXPECT_EQ(chosen_[0].PluginName, "WeatherCom");
    EXPECT_EQ(chosen_[0].CityCode, "CHXX0044");
}

TEST_F(PreferencesWeatherPageTest, WithoutAPluginNoPluginIsWritten)
{
    // The folder has to go before the dialog is built, as the combo is expected to be empty from
    // the start.
    fs::remove_all(WeatherPluginFolder());
    Weather("NetWeatherCityName", "杭州");
    TFrmPreference dialog(Context());
    EXPECT_EQ(dialog.WeatherPluginCombo()->count(), 0);
    dialog.accept();
    EXPECT_EQ(Weather("NetWeatherPlugins"), "<none>");
    EXPECT_EQ(Weather("NetWeatherCityName"), "杭州");
    // This key was not preset, so its value proves that OK still wrote the rest of the page.
    EXPECT_EQ(Weather("OnlyShowOneDayNetWeather"), "0");
}

} // namespace
} // namespace almanest
