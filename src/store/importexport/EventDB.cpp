// Reads the enciphered XML record files of the Quillmoss product: the file, its records and their fields.
#include "store/importexport/EventDB.h"

#include "foundation/crypto/FileCipher.h"
#include "foundation/text/LibraryError.h"
#include "store/importexport/XmlChildValues.h"

#include <algorithm>

namespace almanest {
namespace {

// Opens an enciphered record file once, in the constructor, and answers lookups from memory
// afterwards. The text is deciphered, parsed into document_, and the elements under Data/Remind
// are gathered in records_ in file order. Fields are converted only when a record is asked for, by
// position or by element name, and both ways end in ReadRecord. A missing file is replaced by a
// document with an empty Remind element, so it gives a count of 0 and no error.
constexpr char kRootName[] = "Data";
constexpr char kRemindName[] = "Remind";

// The document of a record file that does not exist yet.
constexpr char kEmptyDocument[] = "<?xml version=\"1.0\" encoding=\"UNICODE\"?>\r\n"
                                  "<Data ver=\"1.0\">\r\n"
                                  "<ToDo_AutoID>1</ToDo_AutoID>\r\n"
                                  "  <Remind_AutoID>1</Remind_AutoID>\r\n"
                                  "  <ToDo>\r\n"
                                  "  </ToDo>\r\n"
                                  "  <Remind>\r\n"
                                  "  </Remind>\r\n"
                                  "  <note>\r\n"
                                  "  </note>\r\n"
                                  "</Data>";

[[noreturn]] void ThrowUnreadable(const std::filesystem::path& fileName, std::string_view why)
{
    throw ElkError(std::string(SQuillmossFileUnreadable) + fileName.string() + " (" + std::string(why) + ")");
}

// The deciphered text of an existing file, or the empty document for a missing one.
std::string RecordFileText(const std::filesystem::path& fileName, std::string_view passPhrase)
{
    std::error_code error;
    // A missing file leaves the error code clear. When the check itself fails, the code goes on to
    // decipher, so that a file that could not be examined is not taken for an empty one.
    if (!std::filesystem::exists(fileName, error) && !error) {
        return kEmptyDocument;
    }
    std::string text = DecryptFileToString(fileName, passPhrase);
    if (text.empty()) {
        ThrowUnreadable(fileName, "no enciphered content");
    }
    return text;
}

// The ID is the name of the record's element, not a field inside it. The defaults passed here
// stand in for absent fields, so a reused `rec` keeps none of its former values in the fields set
// here.
void ReadRecord(const pugi::xml_node& record, TRemindRec& rec)
{
    rec.ID = record.name();
    rec.Caption = GetXmlChildStr(record, "Caption", "");
    rec.Desc = GetXmlChildStr(record, "Desc", "");
    rec.StartTime = GetXmlChildFloat(record, "StartTime", 0);
    rec.RemindTime = GetXmlChildFloat(record, "RemindTime", 0);
    rec.LastModifiedTime = GetXmlChildFloat(record, "LastModifiedTime", 0);
    rec.RecurringType = RecurringTypeToKind(GetXmlChildInt(record, "RecurringType", 0));
    rec.RecurringNum = GetXmlChildInt(record, "RecurringNum", 0);
    rec.isLunar = GetXmlChildBool(record, "isLunar", false);
    rec.isFinished = GetXmlChildBool(record, "isFinished", false);
    rec.isOverdueRemind = GetXmlChildBool(record, "isOverdueRemind", false);
    rec.Params = GetXmlChildStr(record, "Params", "");
    rec.EndTime = GetXmlChildFloat(record, "EndTime", 0);
    rec.WeekN = GetXmlChildStr(record, "WeekN", "");
    rec.isEmail = GetXmlChildBool(record, "isEmail", false);
    rec.isSMS = GetXmlChildBool(record, "isSMS", false);
    rec.AheadMinutes = GetXmlChildInt(record, "AheadMinutes", 0);
    rec.AheadType = GetXmlChildInt(record, "AheadType", 0);
    rec.isHaveFinishTime = GetXmlChildBool(record, "isHaveFinishTime", false);
    rec.isNoSyncData = GetXmlChildBool(record, "isNoSyncData", false);
}

} // namespace

// Codes outside 1 to 6 give srkNone, and so does a record without the field, which is read as 0:
// code 5 gives srkMinute, code 7 gives srkNone.
TScheduleRecurringKind RecurringTypeToKind(int32_t fileCode)
{
    switch (fileCode) {
    case 1:
        return srkDaily;
    case 2:
        return srkWeekly;
    case 3:
        return srkMonthly;
    case 4:
        return srkYearly;
    case 5:
        return srkMinute;
    case 6:
        return srkHourly;
    default:
        return srkNone;
    }
}

TEventDB::TEventDB(std::filesystem::path fileName, std::string_view passPhrase)
    : fileName_(std::move(fileName))
{
    const std::string text = RecordFileText(fileName_, passPhrase);
    // The encoding is passed explicitly, so it is not detected from the bytes. load_buffer parses
    // a copy of its own, so `text` may go out of scope after the constructor.
    const pugi::xml_parse_result parsed =
        document_.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!parsed) {
        ThrowUnreadable(fileName_, parsed.description());
    }
    const pugi::xml_node remind = document_.child(kRootName).child(kRemindName);
    if (!remind) {
        ThrowUnreadable(fileName_, "no Data/Remind element");
    }
    for (const pugi::xml_node& record : remind.children()) {
        // Remind can also hold text between its records; only elements are records and get an
        // index.
        if (record.type() == pugi::node_element) {
            // A node is a light handle into document_, not a copy, so records_ is valid only as
            // long as document_ is neither reloaded nor destroyed.
            records_.push_back(record);
        }
    }
}

int TEventDB::Count() const
{
    return static_cast<int>(records_.size());
}

void TEventDB::GetRemind(int index, TRemindRec& rec) const
{
    // An index out of range leaves `rec` untouched and raises nothing.
    if (index >= 0 && index < Count()) {
        ReadRecord(records_[static_cast<std::size_t>(index)], rec);
    }
}

void TEventDB::ReadRemind(std::string_view id, TRemindRec& rec) const
{
    // Compares the name's characters exactly, case included, and takes the first match in file
    // order. Without a match `rec` keeps what the caller put there, so a caller can clear rec.ID
    // beforehand to tell the cases apart.
    const auto record = std::find_if(records_.begin(), records_.end(),
                                     [&](const pugi::xml_node& r) { return r.name() == id; });
    if (record != records_.end()) {
        ReadRecord(*record, rec);
    }
}

} // namespace almanest
