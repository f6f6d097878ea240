// Fakes of the action services, the call queue, the password prompt, the main window and today's list for
// the action tests. They write what is asked of them, in order, into one shared list of events.
#pragma once

#include "actions/ActionServices.h"
#include "actions/CallQueue.h"
#include "actions/MainLoopWindow.h"
#include "foundation/calendar/DateTime.h"
#include "foundation/text/StringRoutines.h"
#include "store/reminders/TodayListMaintenance.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace almanest::test {

// Params texts in the tests write "|" for the separator byte 0x01 and "#" for 0x02.
inline std::string Params(std::string text)
{
    // Works on the by-value copy and swaps one byte for one byte, so the length stays:
    // "A=1|B=2#C=3" becomes two params, the byte 0x02 and a second item. A literal "|" or "#"
    // cannot be written in a test list.
    for (char& c : text) {
        c = c == '|' ? '\x01' : c == '#' ? '\x02' : c;
    }
    return text;
}

// The inverse of Params, used on the params in events and results, so that expected texts can be
// written without control bytes.
inline std::string Readable(std::string text)
{
    for (char& c : text) {
        c = c == '\x01' ? '|' : c == '\x02' ? '#' : c;
    }
    return text;
}

// The pattern has no field below the second, so a fraction of a second does not show in an event.
inline std::string TimeText(TDateTime value)
{
    return FormatDateTime("yyyy-mm-dd hh:nn:ss", value);
}

using Events = std::vector<std::string>;

// Writes into the list that the other fakes use, which lets a test check a log entry's place among
// the service calls. The prefixes "log " and "log error " keep the two levels apart. The list must
// outlive the log, which holds a reference.
class FakeLog final : public ILogSink {
public:
    explicit FakeLog(Events& events) : events_(events) {}
    void Info(std::string_view text) override { events_.push_back("log " + std::string(text)); }
    void Error(std::string_view text) override { events_.push_back("log error " + std::string(text)); }

private:
    Events& events_;
};

// The enumerator's value is the index, with no range check: the names must stand in the order of
// TReminderWindowKind, and a new kind needs a name here too.
inline const char* WindowName(TReminderWindowKind kind)
{
    static const char* const names[] = {"Default", "Msg", "Note", "Msn", "Flat", "MagicFlash"};
    return names[static_cast<int>(kind)];
}

// Indexed by the enumerator's value like WindowName, so the order must follow TShowState; value 2
// gives "Minimized".
inline const char* ShowName(TShowState show)
{
    static const char* const names[] = {"Normal", "Maximized", "Minimized", "Hidden"};
    return names[static_cast<int>(show)];
}

// Every outside effect of the actions. A window whose params hold Throw=1 raises; the results of the
// services (the sounds apart) can be set, and the sounds can fail; a dialog closed with OK appends Edited=1
// to the params.
class FakeActionServices final : public IReminderWindows,
                                 public IMessageWindows,
                                 public ISoundActions,
                                 public INetworkActions,
                                 public ISystemActions,
                                 public IActionDialogs,
                                 public IPasswordPrompt {
public:
    explicit FakeActionServices(Events& events) : events_(events), log_(events) {}

    bool ShowReminderWindow(TReminderWindowKind kind, const TScheduleInfo& info,
                            const std::string& params) override
    {
        // The event is written before the raise, so a test can still see which window was asked
        // for.
        Add(std::string("window ") + WindowName(kind) + " " + info.Caption + " " + Readable(params));
        // The lookup needs the raw params, because Readable has already replaced the separator in
        // the event text.
        if (GetStrValue(params, "Throw", kActionParamsSeparator) == "1") {
            throw std::runtime_error("skin picture cannot be loaded");
        }
        return serviceResult;
    }
    void MsnMsgInfo(const std::string& text) override { Add("info " + text); }
    void MsnMsgInfoTitled(const std::string& text) override { Add("infoTitled " + text); }
    void MsnMsgError(const std::string& text) override { Add("error " + text); }
    bool PlayMediaFile(const std::string& fileName) override { return Sound("play " + fileName); }
    bool PlayMusicString(const std::string& melody) override { return Sound("melody " + melody); }
    bool StartVoiceTime(const std::string& voiceFolder, TDateTime time) override
    {
        // std::to_string writes six decimals, so a time of zero appears as "0.000000" in the
        // expected events.
        return Sound("voice " + voiceFolder + " " + std::to_string(time));
    }
    bool AdjustTime(const std::string& server) override
    {
        Add("adjust [" + server + "]");
        // Raising and returning false are separate switches, because the manager answers them
        // differently: a raise is logged as well.
        if (adjustTimeThrows) {
            throw std::runtime_error("no answer from the time server");
        }
        return serviceResult;
    }
    bool ShowNetWeather(const std::string& cityId, const std::string& cityName) override
    {
        return Add("weather " + cityId + " " + cityName);
    }
    bool SendNetMessage(const std::string& host, const std::string& message) override
    {
        return Add("netsend " + host + " " + message);
    }
    bool SendMail(const TMailRequest& m) override
    {
        // Empty fields keep their blanks. With just To=a and no login the text is "mail a", five
        // blanks, "nologin" and two blanks, and the expected events must match that exactly.
        return Add("mail " + m.To + " " + m.From + " " + m.Subject + " " + m.Body + " " + m.SmtpHost + " " +
                   (m.Login ? "login " : "nologin ") + m.Account + " " + m.Password);
    }
    bool ConfirmSystemExit(TSystemExit exit, bool force) override
    {
        // The exit appears as the number of its enumerator, and the dispatch table expects the
        // same number as in ExitFlag.
        return Add("exit " + std::to_string(static_cast<int>(exit)) + (force ? " force" : " noforce"));
    }
    bool OpenFile(const TOpenFileRequest& request) override
    {
        // The brackets show where one argument ends: -a "two words" arrives as [-a][two words],
        // which a plain join could not tell from three arguments.
        std::string arguments;
        for (const std::string& argument : request.Arguments) {
            arguments += "[" + argument + "]";
        }
        return Add("open " + request.FileName + " " + arguments + " " + request.WorkingFolder + " " +
                   ShowName(request.Show));
    }
    bool ConfigureAction(std::string_view kindName, std::string& params) override
    {
        // Recorded before CloseDialog changes the params, so the event shows what the dialog was
        // opened with.
        Add("configure " + std::string(kindName) + " " + Readable(params));
        return CloseDialog(params);
    }
    bool ConfigurePowerAction(TSystemExit initial, std::string& params) override
    {
        Add("powerdialog " + std::to_string(static_cast<int>(initial)) + " " + Readable(params));
        return CloseDialog(params);
    }
    // The expected password stays out of the event. With typedPassword unset the answer is false
    // even when the expected password is empty; a typed empty text does match an empty one.
    bool CheckPassword(const std::string& expected, const std::string& prompt,
                       const std::string& caption) override
    {
        Add("password " + prompt + " " + caption);
        return typedPassword && *typedPassword == expected;
    }

    // The same object serves as six of the services, next to the log and the sound folder that
    // bare file names are put under. It must outlive the manager built from the result.
    TActionServices Services() { return {*this, *this, *this, *this, *this, *this, log_, "/snd/"}; }
    ILogSink& Log() { return log_; }

    // Returned by the services that report through Add. The sounds, the dialogs and the password
    // prompt have their own switches.
    bool serviceResult = true;
    bool soundOutputOpens = true; // false: no sound can play, as without a sound device
    bool soundThrows = false;     // true: every sound raises, as a missing file does
    bool adjustTimeThrows = false;
    bool dialogAccepts = true;
    std::optional<std::string> typedPassword; // none: the prompt is cancelled

private:
    bool Add(const std::string& event)
    {
        events_.push_back(event);
        return serviceResult;
    }
    // The event comes first here too, and soundThrows wins over soundOutputOpens, as the raise
    // happens before the return.
    bool Sound(const std::string& event)
    {
        events_.push_back(event);
        if (soundThrows) {
            throw std::runtime_error("File not found!");
        }
        return soundOutputOpens;
    }
    bool CloseDialog(std::string& params)
    {
        // A cancelled dialog leaves the params untouched, so Edited=1 in a result proves that the
        // dialog was accepted.
        if (dialogAccepts) {
            params = SetStrValue(params, "Edited", "1");
        }
        return dialogAccepts;
    }

    Events& events_;
    FakeLog log_;
};

// Keeps queued calls until RunAll, which also runs calls queued meanwhile.
class ManualCallQueue final : public ICallQueue {
public:
    void Post(std::function<void()> call) override { calls_.push_back(std::move(call)); }
    void DropWaiting() override { calls_.clear(); }
    void RunAll()
    {
        // The size is read again on every pass, because a running call may post another one and
        // that has to run as well.
        for (std::size_t i = 0; i < calls_.size(); ++i) {
            // A copy, not a reference: a Post from inside the call can make the vector reallocate
            // and would move the running function away.
            auto call = calls_[i];
            call();
        }
        calls_.clear();
    }
    // Calls stay in the vector until RunAll ends or DropWaiting clears it, so a count taken from
    // inside a running call includes those that have already run.
    std::size_t Pending() const { return calls_.size(); }

private:
    std::vector<std::function<void()>> calls_;
};

// The queries answer from the public fields and record nothing, while the commands write events.
// HideMainForm does not set hidden; a test that needs a hidden form sets the field itself.
class FakeMainLoopWindow final : public IMainLoopWindow {
public:
    explicit FakeMainLoopWindow(Events& events) : events_(events) {}

    void ShowWeatherForecast(int kind) override { Add("weather icons " + std::to_string(kind)); }
    bool IsMainFormHidden() const override { return hidden; }
    void HideMainForm() override { Add("hide main form"); }
    void ShowCalendarDateLabels(TDateTime date) override { Add("date labels " + TimeText(date)); }
    int TrayIconType() const override { return trayIconType; }
    int TrayImageIndex() const override { return trayImageIndex; }
    void SetTrayImageIndex(int index) override
    {
        // Stored as well as recorded, so that the next TrayImageIndex answers with the new image.
        trayImageIndex = index;
        Add("tray image " + std::to_string(index));
    }
    void GotoCalendarDate(TDateTime date) override { Add("calendar to " + TimeText(date)); }

    bool hidden = false;
    int trayIconType = 0;
    int trayImageIndex = 0;

private:
    void Add(const std::string& event) { events_.push_back(event); }
    Events& events_;
};

// Today's list. A refresh of an entry removes it, as for a reminder with no further alert today, unless the
// entry's caption starts with "keep".
class FakeTodayList final : public ITodayListMaintenance {
public:
    explicit FakeTodayList(Events& events) : events_(events) {}

    TlkDynamicLink& TodayList() override { return list_; }
    // Picks the enabled entries whose next alert falls on or before lastSecond and returns them by
    // alert time. The pointers refer to entries that the list still holds.
    std::vector<RScheduleInfo*> EntriesAlertingBy(int64_t lastSecond) override
    {
        std::vector<RScheduleInfo*> entries;
        for (RScheduleInfo* entry = list_.First(); entry != nullptr; entry = entry->Next()) {
            if (entry->Enabled && DateTimeToSeconds(entry->NextAdvanceTrigger) <= lastSecond)
                entries.push_back(entry);
        }
        // Compares whole seconds, and the stable sort keeps list order within the same second:
        // alerts at seconds 30, 10 and 30 come out as the second, first and third entry.
        std::stable_sort(entries.begin(), entries.end(), [](const RScheduleInfo* a, const RScheduleInfo* b) {
            return DateTimeToSeconds(a->NextAdvanceTrigger) < DateTimeToSeconds(b->NextAdvanceTrigger);
        });
        return entries;
    }
    void RefreshToday(TDateTime moment) override { events_.push_back("refresh today " + TimeText(moment)); }
    void RefreshTodayEntries(const std::vector<TTodayEntryMove>& moves) override
    {
        // Writes the events for the whole batch before anything is removed, because IndexOf counts
        // positions in the current list. For entries 0 and 1 the events say refresh[0] and
        // refresh[1]; removing in between would turn the second into refresh[0].
        for (const TTodayEntryMove& move : moves) {
            const RScheduleInfo& entry = *move.entry;
            events_.push_back("refresh[" + std::to_string(IndexOf(entry)) + "] " + entry.Caption +
                              " count=" + std::to_string(entry.TriggerCount) +
                              (move.alerted ? " alerted " : " base=") + TimeText(move.base));
        }
        for (const TTodayEntryMove& move : moves) {
            // rfind with position 0 can match at the start alone, so "keep" further inside a
            // caption does not save the entry.
            if (move.entry->Caption.rfind("keep", 0) != 0) {
                list_.Remove(move.entry);
            }
        }
    }

    // Counted apart from the events, so that a retry does not disturb the event lists that tests
    // compare.
    void RetryUnsavedChanges() override { ++retries; }
    int retries = 0;

    // Returns the entry inside the list, not a copy, so a test can go on changing what the list
    // holds.
    RScheduleInfo& Add(const TScheduleInfo& info)
    {
        RScheduleInfo& entry = *list_.Add();
        entry = info;
        return entry;
    }

private:
    int32_t IndexOf(const RScheduleInfo& entry) const
    {
        // The walk stops at the entry's address and has no check for the end, so the entry must be
        // in the list.
        int32_t index = 0;
        for (const RScheduleInfo* e = list_.First(); e != &entry; e = e->Next())
            ++index;
        return index;
    }

    Events& events_;
    TlkDynamicLink list_;
};

} // namespace almanest::test
