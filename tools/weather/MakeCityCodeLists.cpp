// Writes the shipped city-code lists from the table ChinaCityCodes.txt (see there where its data comes from):
// the plain lists Plugins/WeatherCityCode.ini and Res/WeatherCode.ini ("[stations]" name=station code), and
// the enciphered lists Plugins/QQCityCode.dat (name=station code) and Plugins/WeatherCOMCityCode.dat
// (name=feed location ID) under the default city-code list pass phrase.
#include "foundation/crypto/CipherPassPhrases.h"
#include "foundation/text/TextEncoding.h"
#include "support/FileCipherWriter.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

namespace {

struct CityLists {
    std::string stations;   // name=station code lines
    std::string weatherCom; // name=location ID lines
};

CityLists ReadTable(std::istream& table)
{
    CityLists lists;
    std::string line;
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string kind, code, name;
        fields >> kind >> code;
        if (kind == "station") {
            while (fields >> name)
                lists.stations += name + "=" + code + "\r\n";
        } else if (kind == "weathercom" && fields >> name) {
            lists.weatherCom += name + "=" + code + "\r\n";
        }
    }
    return lists;
}

void WriteIni(const std::filesystem::path& file, const std::string& lines)
{
    std::ofstream(file, std::ios::binary) << almanest::Utf8ToGb18030("[stations]\r\n" + lines);
}

void WriteDat(const std::filesystem::path& file, const std::string& lines)
{
    std::random_device random;
    almanest::test::TSalt salt;
    for (auto& byte : salt)
        byte = static_cast<std::uint8_t>(random());
    almanest::test::WriteEncipheredFile(file, lines, almanest::TCipherPassPhrases{}.CityCodeList, salt);
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: make-city-code-lists <ChinaCityCodes.txt> <assets folder>\n");
        return 2;
    }
    std::ifstream table(argv[1]);
    const CityLists lists = ReadTable(table);
    if (lists.stations.empty() || lists.weatherCom.empty()) {
        std::fprintf(stderr, "no cities in %s\n", argv[1]);
        return 1;
    }
    const std::filesystem::path assets(argv[2]);
    WriteIni(assets / "Plugins/WeatherCityCode.ini", lists.stations);
    WriteIni(assets / "Res/WeatherCode.ini", lists.stations);
    WriteDat(assets / "Plugins/QQCityCode.dat", lists.stations);
    WriteDat(assets / "Plugins/WeatherCOMCityCode.dat", lists.weatherCom);
    return 0;
}
