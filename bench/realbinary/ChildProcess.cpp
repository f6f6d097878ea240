// A program started by the benchmark.
#include "ChildProcess.h"

#include <csignal>
#include <cstring>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// POSIX leaves it to the program to declare this variable. posix_spawn takes a complete
// environment, so the inherited one has to be read from here.
extern char** environ;

namespace almanest::bench {

namespace {

std::vector<std::string> EnvironmentWith(const std::map<std::string, std::string>& added)
{
    std::vector<std::string> result;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        // Inherited entries that are about to be replaced are left out, so that a replaced name
        // does not appear twice: with HOME in the added map, "HOME=/a" is dropped here and the new
        // value appended below.
        if (!added.contains(text.substr(0, text.find('='))))
            result.push_back(text);
    }
    for (const auto& [name, value] : added)
        result.push_back(name + "=" + value);
    return result;
}

// The pointers lead into the given strings, which must stay alive and unchanged while the result
// is used. The closing null marks the end of the array for posix_spawn.
std::vector<char*> PointersTo(std::vector<std::string>& texts)
{
    std::vector<char*> result;
    for (std::string& text : texts)
        result.push_back(text.data());
    result.push_back(nullptr);
    return result;
}

} // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& command,
                           const std::map<std::string, std::string>& environment)
{
    std::vector<std::string> arguments = command;
    std::vector<std::string> variables = EnvironmentWith(environment);
    const std::vector<char*> argv = PointersTo(arguments);
    const std::vector<char*> envp = PointersTo(variables);
    // Taken after the argument and environment arrays are built, so their cost is not charged to
    // the program.
    startedAt_ = Clock::now();
    // The path is used as it stands, without a search through PATH, and the command must have at
    // least one element. The error number comes back as the result, not in errno.
    const int error =
        ::posix_spawn(&pid_, command.front().c_str(), nullptr, nullptr, argv.data(), envp.data());
    if (error != 0)
        throw std::runtime_error("cannot start " + command.front() + ": " + std::strerror(error));
}

ChildProcess::~ChildProcess()
{
    Kill();
}

ProcessUsage ChildProcess::Usage() const
{
    // Figures that cannot be read stay zero, as they all do once the process has been reaped and
    // pid_ is -1.
    ProcessUsage usage;
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    for (std::string line; std::getline(status, line);) {
        // The value is in kB: "VmHWM: 204800 kB" gives 200 MiB, as stod skips the leading blanks
        // and stops at the unit.
        if (line.starts_with("VmHWM:"))
            usage.peakRssMiB = std::stod(line.substr(6)) / 1024;
    }
    // The fields after the command's name, which is in parentheses and may hold spaces.
    std::ifstream statFile("/proc/" + std::to_string(pid_) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(statFile)), {});
    // The last parenthesis is sought because the name may itself contain one.
    const size_t end = stat.rfind(')');
    if (end == std::string::npos)
        return usage;
    std::istringstream fields(stat.substr(end + 2));
    std::string field;
    // utime and stime are the 12th and 13th fields after the name.
    for (int i = 0; i < 11 && fields >> field; ++i) {
    }
    double user = 0;
    double system = 0;
    fields >> user >> system;
    // Both times are in clock ticks: at 100 ticks a second, 150 user and 50 system ticks make 2
    // seconds.
    usage.cpuSeconds = (user + system) / static_cast<double>(::sysconf(_SC_CLK_TCK));
    return usage;
}

std::optional<Clock::time_point> ChildProcess::WaitUntilGone(std::chrono::milliseconds timeout)
{
    const auto deadline = Clock::now() + timeout;
    while (pid_ > 0) {
        int status = 0;
        // WNOHANG makes waitpid return 0 while the program runs. Once it has ended, this call also
        // reaps it, and pid_ is cleared because the system may give the number to another process.
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            return Clock::now();
        }
        // Checked after waitpid, so even a zero timeout looks once.
        if (Clock::now() > deadline)
            return std::nullopt;
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    // Reached only when there was no process left to wait for, so an empty result does not always
    // mean a timeout.
    return std::nullopt;
}

void ChildProcess::Kill()
{
    // Also keeps -1 away from kill, which would take it as every process this user may signal.
    if (pid_ <= 0)
        return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

} // namespace almanest::bench
