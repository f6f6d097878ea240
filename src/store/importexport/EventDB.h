// Reads the enciphered XML record files of the Quillmoss product: the file, its records and their fields.
#pragma once

#include "foundation/calendar/DateTime.h"
#include "foundation/crypto/CipherPassPhrases.h"
#include "foundation/reminders/ScheduleInfo.h"

#include <cstdint>
#include <filesystem>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace almanest {

// The message of a record file that cannot be read (damaged, foreign or under another pass phrase).
inline constexpr char SQuillmossFileUnreadable[] =
    "无法读取LumenkaiQuillmoss记录文件（文件已损坏或不是记录文件）：";

// One reminder record of a Quillmoss file; each field is read from the record's child element of its name.
struct TRemindRec {
    std::string ID; // the record element's own name
    std::string Caption;
    std::string Desc;
    TDateTime StartTime = 0;
    TDateTime RemindTime = 0;
    TDateTime LastModifiedTime = 0;
    TScheduleRecurringKind RecurringType = srkNone; // already mapped from the file's code
    int32_t RecurringNum = 0;                       // every so many units
    bool isLunar = false;
    bool isFinished = false;
    bool isOverdueRemind = false;
    std::string Params;
    TDateTime EndTime = 0;
    std::string WeekN; // weekdays of a weekly record joined by ",": 0 Sunday .. 6 Saturday
    bool isEmail = false;
    bool isSMS = false;
    int32_t AheadMinutes = 0; // size of the advance warning
    int32_t AheadType = 0;    // its unit: 0 minutes, 1 hours, 2 days
    bool isHaveFinishTime = false;
    bool isNoSyncData = false;

    bool operator==(const TRemindRec&) const = default;
};

// The recurrence of a file code: 1 daily, 2 weekly, 3 monthly, 4 yearly, 5 minute, 6 hourly, else none.
TScheduleRecurringKind RecurringTypeToKind(int32_t fileCode);

// A record file read whole at construction. The root element "Data" holds "Remind", whose children are
// the reminder records, each named by its ID.
class TEventDB {
public:
    // Deciphers and parses the file; a file that does not exist reads as an empty document. Throws ElkError
    // when the file exists but is damaged, foreign or enciphered under another phrase: nothing is read then.
    explicit TEventDB(std::filesystem::path fileName, std::string_view passPhrase = CipherPassPhrases().File);
    TEventDB(const TEventDB&) = delete;
    TEventDB& operator=(const TEventDB&) = delete;

    const std::filesystem::path& FileName() const { return fileName_; }

    // The number of records.
    int Count() const;
    // The record at `index` in file order; `rec` is left as it was when there is none.
    void GetRemind(int index, TRemindRec& rec) const;
    // The first record whose element name is `id`; `rec` is left as it was when there is none.
    void ReadRemind(std::string_view id, TRemindRec& rec) const;

private:
    std::filesystem::path fileName_;
    pugi::xml_document document_;
    std::vector<pugi::xml_node> records_; // the children of "Remind" in file order
};

} // namespace almanest
