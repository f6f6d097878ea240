// The schema file db.dat of the program folder, read and deciphered in memory.
#include "store/reminders/SchemaFile.h"

#include "foundation/crypto/CipherPassPhrases.h"
#include "foundation/crypto/TextCipher.h"
#include "foundation/settings/AppPaths.h"
#include "store/reminders/RemindDBError.h"

#include <fstream>
#include <iterator>

namespace almanest {

// Raises ERemindDBError with the file's path both when the file cannot be opened and when
// deciphering or parsing it fails.
IniFile ReadSchemaFile(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw ERemindDBError(std::string(SSchemaFileUnreadable) + file.string());
    }
    // Read as raw bytes; a text-mode stream could translate line ends and so change the enciphered
    // text.
    const std::string enciphered((std::istreambuf_iterator<char>(in)), {});
    try {
        return IniFile::FromText(DecryptString(enciphered, CipherPassPhrases().Text));
    } catch (const std::exception&) {
        throw ERemindDBError(std::string(SSchemaFileUnreadable) + file.string());
    }
}

SchemaLoader SchemaFileLoader(std::filesystem::path file)
{
    // The lambda owns its path, and the file is opened anew at each call, not here.
    return [file = std::move(file)] { return ReadSchemaFile(file); };
}

SchemaLoader ProgramSchemaLoader()
{
    return SchemaFileLoader(std::filesystem::path(g_AppPath) / kSchemaFileName);
}

} // namespace almanest
