// libFuzzer entry point: settings files. Any file reads without a fault; a value written reads back as
// written (trimmed, as the profile-file rules give it), and saving after a write keeps the bytes of every
// line the write did not touch.
#include "FuzzSupport.h"
#include "foundation/settings/IniFile.h"
#include "foundation/text/TextEncoding.h"

using namespace almanest;

namespace {

// The file's lines as they were read, each followed by CR LF.
std::string LinesWithCrLf(std::string_view bytes)
{
    std::string joined;
    for (const Gb18030Line& line : Gb18030ToUtf8Lines(bytes)) {
        joined += line.bytes + "\r\n";
    }
    return joined;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The bytes of a file, read and written as IniFile reads and saves files (without the disk, which would
    // slow the run down a hundredfold).
    const std::string_view input = fuzz::AsText(data, size);
    IniFile ini = IniFile::FromBytes(input);
    for (const std::string& section : ini.Sections()) {
        for (const std::string& key : ini.Keys(section)) {
            ini.ReadString(section, key, "");
            ini.ReadInteger(section, key, 0);
        }
    }
    // A key of a section the file does not have goes to the end, after every line of the file.
    if (ini.SectionExists("FuzzWritten")) {
        return 0;
    }
    fuzz::Check(ini.WriteString("FuzzWritten", "Value", "中文 € \uE78D 😀"), "a plain value is written");
    fuzz::Check(ini.ReadString("FuzzWritten", "Value", "") == "中文 € \uE78D 😀", "a value reads back");
    const std::string saved = ini.Bytes();
    const std::string kept = LinesWithCrLf(input);
    fuzz::Check(saved.compare(0, kept.size(), kept) == 0, "lines the write did not touch keep their bytes");
    fuzz::Check(IniFile::FromBytes(saved).ReadString("FuzzWritten", "Value", "") == "中文 € \uE78D 😀",
                "a saved value reads back");
    return 0;
}
