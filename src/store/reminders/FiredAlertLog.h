// The record of alerts whose actions have run but whose moved-on reminder rows are not stored yet. A fired
// reminder's row is stored only once its action chain has run, and the rows of many chains are stored
// together a little later; this file, beside the database, bridges the gap. Each line is written by one
// system call as the chain ends, so it survives the end of the process however it comes, and at the next
// open the rows are brought to the logged state before anything else reads them: an alert whose actions ran
// never fires again.
#pragma once

#include "foundation/reminders/ScheduleInfo.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>

namespace almanest {

inline constexpr char kFiredAlertLogSuffix[] = "-fired";

// The fields that firing and moving on change in a reminder.
struct TFiredState {
    int32_t ID = 0;
    uint32_t TriggerCount = 0;
    TDateTime LastTriggeredBase = 0;
    TDateTime LastTriggered = 0;
    TDateTime NextTrigger = 0;
    TDateTime NextAdvanceTrigger = 0;
    int32_t Finished = 0;
    bool isSnooze = false;

    static TFiredState Of(const TScheduleInfo& info);
    void ApplyTo(TScheduleInfo& info) const;
};

class TFiredAlertLog {
public:
    TFiredAlertLog() = default;
    ~TFiredAlertLog();
    TFiredAlertLog(const TFiredAlertLog&) = delete;
    TFiredAlertLog& operator=(const TFiredAlertLog&) = delete;

    // The log of the database file; nothing is created yet.
    void Attach(const std::filesystem::path& databaseFile);
    void Detach();

    // The last logged state of each reminder, in ID order; a reminder whose entry was withdrawn has none.
    // A line cut short by the end of the process is ignored.
    std::map<int32_t, TFiredState> Read() const;
    // Appends the state; false when it could not be written.
    bool Append(const TFiredState& state);
    // Withdraws the reminder's logged state: the user has stored or deleted the reminder since.
    void Withdraw(int32_t id);
    // No file is open and nothing is logged.
    bool IsClear() const { return fd_ < 0 && logged_.empty(); }
    // Removes the file: every logged row is stored.
    void Clear();

private:
    bool WriteLine(const std::string& line);

    std::filesystem::path path_;
    int fd_ = -1;
    std::set<int32_t> logged_;
};

} // namespace almanest
