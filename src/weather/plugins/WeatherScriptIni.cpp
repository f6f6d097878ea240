// The INI file classes of weather plug-in scripts.
#include "weather/plugins/WeatherScriptIni.h"

#include "foundation/calendar/DateTime.h"
#include "foundation/script/ScriptBinding.h"
#include "foundation/script/ScriptStringList.h"
#include "foundation/settings/IniFile.h"
#include "foundation/text/TextEncoding.h"

namespace almanest {

using script::ClassMembers;
using script::ScriptStringList;

namespace {

// Holds one INI file in memory for a script: the constructor loads it through the script file
// access, the read and write methods work on that copy, and UpdateFile sends the whole text back
// through the same access. Writes and erasures end in Changed, which stores at once or leaves that
// to a later UpdateFile, depending on writeThrough_. Text passes In on its way to the INI engine
// and Out on its way back to the script. AddWeatherIniClasses binds the shared methods to the base
// class and gives the two derived classes a constructor each.
class ScriptIniFile : public script::ScriptObject {
public:
    ScriptIniFile(std::string fileName, std::shared_ptr<const script::ScriptFileAccess> files,
                  bool writeThrough)
        : fileName_(std::move(fileName)), files_(std::move(files)), writeThrough_(writeThrough)
    {
        // A missing file, a refused one and a null access look alike here: the object starts empty
        // and nothing is raised. A script notices a refusal at the first store.
        const auto bytes = files_ ? files_->ReadFile(fileName_) : std::nullopt;
        ini_ = IniFile::FromBytes(bytes ? *bytes : std::string());
    }

    const std::string& FileName() const { return fileName_; }
    std::string ReadString(const std::string& section, const std::string& key,
                           const std::string& fallback) const
    {
        // The fallback goes through In as well, because Out converts whatever comes back, be it
        // the stored value or the fallback.
        return Out(ini_.ReadString(In(section), In(key), In(fallback)));
    }
    int ReadInteger(const std::string& section, const std::string& key, int fallback) const
    {
        return ini_.ReadInteger(In(section), In(key), fallback);
    }
    bool ReadBool(const std::string& section, const std::string& key, bool fallback) const
    {
        return ini_.ReadBool(In(section), In(key), fallback);
    }
    double ReadFloat(const std::string& section, const std::string& key, double fallback) const
    {
        // The fallback is returned both for a missing key and for text that is no number.
        // ReadDateTime is bound to this method too, so a date is expected as a plain number whose
        // fraction is the time of day: .5 is noon.
        double value = 0;
        const auto text = ini_.Read(In(section), In(key));
        return text && script::TryTextToReal(*text, value) ? value : fallback;
    }
    void WriteString(const std::string& section, const std::string& key, const std::string& value)
    {
        ini_.WriteString(In(section), In(key), In(value));
        // Comes after the change in memory, since UpdateFile writes what ini_ holds now. When the
        // store fails the exception reaches the script, but the copy in memory keeps the new
        // value.
        Changed();
    }
    void WriteFloat(const std::string& section, const std::string& key, double value)
    {
        // Going through WriteString gives the number the same store rule as text.
        WriteString(section, key, FloatToText(value));
    }
    bool SectionExists(const std::string& section) const { return ini_.SectionExists(In(section)); }
    bool ValueExists(const std::string& section, const std::string& key) const
    {
        return ini_.KeyExists(In(section), In(key));
    }
    void ReadSection(const std::string& section, ScriptStringList& list) const
    {
        // The script's list is emptied first, so names from an earlier call do not mix with these.
        list.Clear();
        for (const std::string& key : ini_.Keys(In(section))) {
            list.Add(Out(key));
        }
    }
    void ReadSections(ScriptStringList& list) const
    {
        list.Clear();
        for (const std::string& section : ini_.Sections()) {
            list.Add(Out(section));
        }
    }
    void ReadSectionValues(const std::string& section, ScriptStringList& list) const
    {
        list.Clear();
        for (const std::string& key : ini_.Keys(In(section))) {
            // The key comes from ini_ and is UTF-8 already, so only the section passes In;
            // decoding the key again would garble Chinese names. The finished "key=value" line is
            // converted as a whole.
            list.Add(Out(key + "=" + ini_.ReadString(In(section), key, "")));
        }
    }
    void EraseSection(const std::string& section)
    {
        ini_.EraseSection(In(section));
        Changed();
    }
    void DeleteKey(const std::string& section, const std::string& key)
    {
        ini_.EraseKey(In(section), In(key));
        Changed();
    }
    void UpdateFile() const
    {
        // Writes the full text, not just the changed key. A null access and a refused or failed
        // write raise the same exception, and its message holds the name in GBK like other strings
        // of the script.
        if (!files_ || !files_->WriteFile(fileName_, ini_.Bytes())) {
            throw script::ScriptException("Unable to write to " + fileName_, "EIniFileException");
        }
    }

private:
    // The file holds GB18030 and IniFile gives UTF-8; the script's strings are GBK.
    static std::string In(const std::string& text) { return Gb18030ToUtf8(text); }
    static std::string Out(const std::string& text) { return Utf8ToGb18030(text); }

    // Must be the last step of each method that alters ini_: without it a TIniFile would lose the
    // change. For a TMemIniFile it does nothing.
    void Changed() const
    {
        if (writeThrough_) {
            UpdateFile();
        }
    }

    // Kept as the script gave it, in GBK; the weather file access does its own conversion, so the
    // name must not be converted here.
    std::string fileName_;
    // May be null: then the object reads as empty and UpdateFile raises.
    std::shared_ptr<const script::ScriptFileAccess> files_;
    bool writeThrough_;
    IniFile ini_;
};

// The two script classes differ only in when they store; a host type each keeps their script class apart.
class ScriptWriteThroughIniFile : public ScriptIniFile {
public:
    using ScriptIniFile::ScriptIniFile;
};
class ScriptMemIniFile : public ScriptIniFile {
public:
    using ScriptIniFile::ScriptIniFile;
};

} // namespace

// Registers the base class before the two classes that name it as their parent. They bind no
// methods of their own, so a method added to TCustomIniFile serves both.
void AddWeatherIniClasses(script::ScriptLibrary& library,
                          std::shared_ptr<const script::ScriptFileAccess> files)
{
    // The class name that UpdateFile throws with, made known so that a script can name it in a
    // handler.
    library.AddClass("EIniFileException", "Exception",
                     std::type_index(typeid(script::ScriptExceptionObject)));
    // Gets no constructor, so scripts create one of the two derived classes instead.
    script::BindClass<ScriptIniFile>(library, "TCustomIniFile", "TObject")
        .Method("function ReadString(const Section, Ident, Default: string): string",
                &ScriptIniFile::ReadString)
        .Method("procedure WriteString(const Section, Ident, Value: string)", &ScriptIniFile::WriteString)
        .Method("function ReadInteger(const Section, Ident: string; Default: Integer): Integer",
                &ScriptIniFile::ReadInteger)
        .Method("procedure WriteInteger(const Section, Ident: string; Value: Integer)",
                [](ScriptIniFile& ini, const std::string& section, const std::string& key, int value) {
                    // Goes through WriteString, so a TIniFile stores once for this call.
                    ini.WriteString(section, key, std::to_string(value));
                })
        .Method("function ReadBool(const Section, Ident: string; Default: Boolean): Boolean",
                &ScriptIniFile::ReadBool)
        .Method("procedure WriteBool(const Section, Ident: string; Value: Boolean)",
                [](ScriptIniFile& ini, const std::string& section, const std::string& key, bool value) {
                    // Booleans are stored as "1" and "0", not as words.
                    ini.WriteString(section, key, value ? "1" : "0");
                })
        .Method("function ReadFloat(const Section, Name: string; Default: Double): Double",
                &ScriptIniFile::ReadFloat)
        .Method("procedure WriteFloat(const Section, Name: string; Value: Double)",
                &ScriptIniFile::WriteFloat)
        .Method("function ReadDateTime(const Section, Name: string; Default: TDateTime): TDateTime",
                &ScriptIniFile::ReadFloat)
        .Method("procedure WriteDateTime(const Section, Name: string; Value: TDateTime)",
                &ScriptIniFile::WriteFloat)
        .Method("function SectionExists(const Section: string): Boolean", &ScriptIniFile::SectionExists)
        .Method("function ValueExists(const Section, Ident: string): Boolean", &ScriptIniFile::ValueExists)
        .Method("procedure ReadSection(const Section: string; Strings: TStrings)",
                &ScriptIniFile::ReadSection)
        .Method("procedure ReadSections(Strings: TStrings)", &ScriptIniFile::ReadSections)
        .Method("procedure ReadSectionValues(const Section: string; Strings: TStrings)",
                &ScriptIniFile::ReadSectionValues)
        .Method("procedure EraseSection(const Section: string)", &ScriptIniFile::EraseSection)
        .Method("procedure DeleteKey(const Section, Ident: string)", &ScriptIniFile::DeleteKey)
        .Method("procedure UpdateFile", &ScriptIniFile::UpdateFile)
        .Property("property FileName: string", &ScriptIniFile::FileName);
    script::BindClass<ScriptWriteThroughIniFile>(library, "TIniFile", "TCustomIniFile")
        .Constructor("constructor Create(const FileName: string)", [files](const std::string& fileName) {
            // The lambda holds its own share of the file access, which therefore lives as long as
            // the library can create objects. The true turns on storing at every change.
            return std::make_shared<ScriptWriteThroughIniFile>(fileName, files, true);
        });
    script::BindClass<ScriptMemIniFile>(library, "TMemIniFile", "TCustomIniFile")
        .Constructor("constructor Create(const FileName: string)", [files](const std::string& fileName) {
            // With false, changes that are never followed by UpdateFile are lost with the object.
            return std::make_shared<ScriptMemIniFile>(fileName, files, false);
        });
}

} // namespace almanest
