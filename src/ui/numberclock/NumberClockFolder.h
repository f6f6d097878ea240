// The number clock's folder: its settings file "NumberClock.ini", the skin pictures under Skin/ (each with
// an optional description of the same name with ".ini") and the digit strips under Number/.
//
// The clock folder of the program folder is read-only in an installed program: its NumberClock.ini is then
// the default, and the clock's own settings live in "NumberClock.ini" of the writable config folder, made
// from that default at the first change. In a writable (portable) program folder the file stays there.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace almanest {

class NumberClockFolder {
public:
    NumberClockFolder() = default;
    // "\" become "/" and a trailing "/" is added; a folder that is blank after trimming stays empty.
    explicit NumberClockFolder(std::string_view folder);

    bool IsBlank() const { return path_.empty(); }
    // The folder, ending with "/".
    const std::string& Path() const { return path_; }

    // The settings file to read: the writable copy once it exists, else the folder's own file.
    std::string SettingsFile() const;
    // The settings file to write: the folder's own file, or the writable copy (made from the folder's own
    // file when missing) for the program's clock folder when the program folder is read-only.
    std::string WritableSettingsFile() const;
    std::string SkinFolder() const { return path_ + "Skin/"; }
    std::string NumberFolder() const { return path_ + "Number/"; }

    // The picture of a skin or digit style by its name, found without regard to letter case; "\" separates
    // sub-folders. An empty path for a name that leads out of Skin/ or Number/.
    std::filesystem::path SkinFile(std::string_view name) const;
    std::filesystem::path NumberFile(std::string_view name) const;

    // The names of the skins and digit styles found in the folder.
    std::vector<std::string> SkinNames() const;
    std::vector<std::string> NumberNames() const;

private:
    std::string OwnSettingsFile() const { return path_ + "NumberClock.ini"; }

    std::string path_;
    std::string writableCopy_; // empty: the folder's own file is written
};

// The names without extension of the files of the folder whose extension is `extension` (without regard to
// letter case), sorted; empty when the folder is missing.
std::vector<std::string> ListFileNames(const std::filesystem::path& folder, std::string_view extension);

// A skin picture's description file: the same path with the extension ".ini" (found without regard to
// letter case).
std::filesystem::path SkinDescriptionFile(const std::filesystem::path& skinFile);

} // namespace almanest
