// The fired-alert log: one text line per chain that has run, "ID count base last next alert finished snooze",
// or "ID -" for a withdrawn entry; date-times in the shortest form that reads back exactly.
#include "store/reminders/FiredAlertLog.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <fcntl.h>
#include <fstream>
#include <optional>
#include <sstream>
#include <string_view>
#include <unistd.h>

namespace almanest {
namespace {

// Keeps an append-only text log beside the database, in which the last valid line for an ID
// decides. Append adds a state and Withdraw a cancelling line; Read replays the file in order to
// find what still stands. logged_ mirrors the IDs with a standing state, so Withdraw writes only
// when there is something to cancel. Attach must come first, because without a path every write
// fails. The file is opened by the first write and stays open until Detach or Clear.
constexpr char kWithdrawn[] = "-";

template <typename T> bool ReadNumber(std::istringstream& line, T& value)
{
    std::string word;
    if (!(line >> word)) {
        return false;
    }
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    // The whole word must be used up, so "12x" is refused instead of being read as 12.
    return error == std::errc() && end == word.data() + word.size();
}

template <typename T> void WriteNumber(std::string& line, T value)
{
    // The shortest exact form of a double takes at most 24 characters, so 32 are enough.
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    line.append(buffer.data(), result.ptr);
    line += ' ';
}

std::optional<TFiredState> ParseState(std::istringstream& line, int32_t id)
{
    TFiredState state;
    state.ID = id;
    // Read as a number because from_chars has no overload for bool.
    int snooze = 0;
    // The order must match the writes in Append. One missing or malformed field rejects the whole
    // line.
    const bool complete = ReadNumber(line, state.TriggerCount) && ReadNumber(line, state.LastTriggeredBase) &&
                          ReadNumber(line, state.LastTriggered) && ReadNumber(line, state.NextTrigger) &&
                          ReadNumber(line, state.NextAdvanceTrigger) && ReadNumber(line, state.Finished) &&
                          ReadNumber(line, snooze);
    if (!complete) {
        return std::nullopt;
    }
    state.isSnooze = snooze != 0;
    return state;
}

} // namespace

TFiredState TFiredState::Of(const TScheduleInfo& info)
{
    // The values are matched by position to the fields of TFiredState; swapping two date-times
    // there would still compile and mix them up here.
    return {info.ID,          info.TriggerCount,       info.LastTriggeredBase, info.LastTriggered,
            info.NextTrigger, info.NextAdvanceTrigger, info.Finished,          info.isSnooze};
}

// The ID is not copied or compared, so the caller must pass the reminder that the state belongs
// to.
void TFiredState::ApplyTo(TScheduleInfo& info) const
{
    info.TriggerCount = TriggerCount;
    info.LastTriggeredBase = LastTriggeredBase;
    info.LastTriggered = LastTriggered;
    info.NextTrigger = NextTrigger;
    info.NextAdvanceTrigger = NextAdvanceTrigger;
    info.Finished = Finished;
    info.isSnooze = isSnooze;
}

TFiredAlertLog::~TFiredAlertLog()
{
    Detach();
}

void TFiredAlertLog::Attach(const std::filesystem::path& databaseFile)
{
    Detach();
    path_ = databaseFile.string() + kFiredAlertLogSuffix;
    // Entries left by an earlier run count as logged too, so Withdraw can cancel them.
    for (const auto& [id, state] : Read()) {
        logged_.insert(id);
    }
}

void TFiredAlertLog::Detach()
{
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    path_.clear();
    logged_.clear();
}

std::map<int32_t, TFiredState> TFiredAlertLog::Read() const
{
    std::map<int32_t, TFiredState> states;
    std::ifstream file(path_);
    std::string text;
    while (std::getline(file, text)) {
        // A line without its end was cut short.
        if (file.eof()) {
            break;
        }
        std::istringstream line(text);
        int32_t id = 0;
        if (!ReadNumber(line, id)) {
            continue;
        }
        // A state line ends in 0 or 1 for snooze, so a final "-" can only mean a withdrawal.
        if (text.ends_with(kWithdrawn)) {
            states.erase(id);
        } else if (const std::optional<TFiredState> state = ParseState(line, id)) {
            // A later state replaces an earlier one, while a line that does not parse leaves the
            // earlier one standing.
            states[id] = *state;
        }
    }
    return states;
}

bool TFiredAlertLog::Append(const TFiredState& state)
{
    std::string line;
    WriteNumber(line, state.ID);
    WriteNumber(line, state.TriggerCount);
    WriteNumber(line, state.LastTriggeredBase);
    WriteNumber(line, state.LastTriggered);
    WriteNumber(line, state.NextTrigger);
    WriteNumber(line, state.NextAdvanceTrigger);
    WriteNumber(line, state.Finished);
    WriteNumber(line, state.isSnooze ? 1 : 0);
    line.back() = '\n';
    if (!WriteLine(line)) {
        return false;
    }
    // Recorded only after a complete write, so logged_ never names a state that Append failed to
    // store.
    logged_.insert(state.ID);
    return true;
}

void TFiredAlertLog::Withdraw(int32_t id)
{
    if (logged_.erase(id) != 0) {
        WriteLine(std::to_string(id) + " " + kWithdrawn + "\n");
    }
}

void TFiredAlertLog::Clear()
{
    if (fd_ >= 0) {
        ::close(fd_);
        // Resetting the descriptor makes the next write create a new file; path_ is kept, so
        // logging can go on after Clear.
        fd_ = -1;
    }
    if (!path_.empty()) {
        std::error_code ignored;
        std::filesystem::remove(path_, ignored);
    }
    logged_.clear();
}

// One write of the whole line: the end of the process cuts a line short at worst, never mixes two.
bool TFiredAlertLog::WriteLine(const std::string& line)
{
    if (path_.empty()) {
        return false;
    }
    if (fd_ < 0) {
        // O_APPEND puts each write at the current end of the file, after lines from earlier runs.
        // Programs started with exec do not inherit the descriptor.
        fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        if (fd_ < 0) {
            return false;
        }
    }
    ssize_t written = 0;
    // An interrupted call that returns -1 has written nothing, so repeating it cannot double the
    // line.
    do {
        written = ::write(fd_, line.data(), line.size());
    } while (written < 0 && errno == EINTR);
    return written == static_cast<ssize_t>(line.size());
}

} // namespace almanest
