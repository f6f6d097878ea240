// libFuzzer entry point: the other product's record files. Any document, enciphered as such files are, is
// read without a fault: every record and its fields, and the reminder each record becomes.
#include "FuzzSupport.h"
#include "foundation/text/LibraryError.h"
#include "store/importexport/EventDB.h"
#include "store/importexport/QuillmossImport.h"
#include "support/FileCipherWriter.h"

using namespace almanest;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const fuzz::ScratchFile file("records.dat");
    constexpr std::string_view kPassPhrase = "fuzz";
    file.Write(test::EncipherFileBytes(fuzz::AsText(data, size), kPassPhrase, {1, 2, 3, 4, 5, 6, 7, 8}));
    try {
        const TEventDB records(file.path(), kPassPhrase);
        const auto noFileExists = [](const std::string&) { return false; };
        for (int i = 0; i < records.Count(); ++i) {
            TRemindRec rec;
            records.GetRemind(i, rec);
            ReminderFromRemindRec(rec, 1, noFileExists);
        }
    } catch (const ElkError&) {
    }
    return 0;
}
