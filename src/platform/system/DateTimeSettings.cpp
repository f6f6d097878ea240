// The desktop's program for the date and time settings, looked up on PATH.
#include "platform/system/DateTimeSettings.h"

#include <QStandardPaths>
#include <QString>
#include <array>

namespace almanest {
namespace {

struct Candidate {
    const char* program;
    const char* argument;
    bool kde;
};

// GNOME's settings, KDE Plasma's system settings and its single-module shells of Plasma 6 and Plasma 5.
constexpr std::array<Candidate, 4> kCandidates{{
    {"gnome-control-center", "datetime", false},
    {"systemsettings", "kcm_clock", true},
    {"kcmshell6", "kcm_clock", true},
    {"kcmshell5", "clock", true},
}};

std::optional<SettingsProgram> FindAmong(bool kde)
{
    for (const Candidate& candidate : kCandidates) {
        if (candidate.kde != kde)
            continue;
        const QString found = QStandardPaths::findExecutable(QString::fromUtf8(candidate.program));
        if (!found.isEmpty())
            return SettingsProgram{found.toStdString(), {candidate.argument}};
    }
    return std::nullopt;
}

} // namespace

std::optional<SettingsProgram> FindDateTimeSettingsProgram(const std::string& desktop)
{
    // $XDG_CURRENT_DESKTOP is a ":"-separated list such as "KDE" or "ubuntu:GNOME".
    const bool onKde =
        QString::fromStdString(desktop).split(u':').contains(QStringLiteral("KDE"), Qt::CaseInsensitive);
    if (auto found = FindAmong(onKde))
        return found;
    return FindAmong(!onKde);
}

} // namespace almanest
