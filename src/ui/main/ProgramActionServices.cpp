// The action services of the running program.
#include "ui/main/ProgramActionServices.h"

#include "foundation/settings/AppPaths.h"
#include "platform/audio/AudioOutputModule.h"
#include "platform/power/PowerControl.h"
#include "platform/processes/FileToOpen.h"
#include "platform/processes/ProcessLauncher.h"
#include "store/accounts/SessionPaths.h"
#include "ui/accounts/PasswordPrompt.h"
#include "ui/editor/ReminderEditor.h"
#include "ui/main/RemindDBTodayListUpdater.h"
#include "ui/popups/PopupReminderWindows.h"
#include "ui/widgets/MsnMsgForm.h"

#include <QDesktopServices>
#include <QUrl>

namespace almanest {

namespace {

QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

} // namespace

void TWriteLogSink::Info(std::string_view text)
{
    WriteLog(text, llInfo);
}

void TWriteLogSink::Error(std::string_view text)
{
    WriteLog(text, llError);
}

// Members are initialised in the order the class declares them, so log_ and power_ exist before
// systemExit_ is given them. `power` must not be null, as it is dereferenced here.
TProgramActionServices::TProgramActionServices(std::unique_ptr<PowerControl> power,
                                               std::unique_ptr<ProcessLauncher> launcher, QWidget* owner)
    : power_(std::move(power)), launcher_(std::move(launcher)), owner_(owner),
      systemExit_(*power_, *this, log_, *this), audio_(ProgramModuleFile(kAudioOutputModuleFile))
{
}

void TProgramActionServices::AttachReminderStore(TRemindDB& db, TActionManager& actions)
{
    // Taken down in reverse order of dependence: the windows use the context, and the context uses
    // the updater replaced below. A second call therefore leaves nothing pointing at a destroyed
    // object.
    popups_.reset();
    popupContext_.reset();
    todayList_ = std::make_unique<TRemindDBTodayListUpdater>(db);
    popupContext_ = std::make_unique<PopupContext>(
        PopupContext{*todayList_, ReminderEditorFactory(db, actions), openPopups_, defaultWindowCascade_});
    popups_ = std::make_unique<TPopupReminderWindows>(*popupContext_);
}

bool TProgramActionServices::ShowReminderWindow(TReminderWindowKind kind, const TScheduleInfo& info,
                                                const std::string& params)
{
    if (!popups_)
        return unwired_.ShowReminderWindow(kind, info, params);
    return popups_->ShowReminderWindow(kind, info, params);
}

// Defined here because the header only forward-declares several types held by unique_ptr, and
// deleting them needs the full types.
TProgramActionServices::~TProgramActionServices() = default;

void TProgramActionServices::MsnMsgInfo(const std::string& text)
{
    // The qualification picks the free function; the bare name would find this member instead.
    almanest::MsnMsgInfo(Q(text));
}

void TProgramActionServices::MsnMsgInfoTitled(const std::string& text)
{
    almanest::MsnMsgInfoTitled(Q(text), {});
}

void TProgramActionServices::MsnMsgError(const std::string& text)
{
    almanest::MsnMsgError(Q(text));
}

bool TProgramActionServices::ConfirmSystemExit(TSystemExit exit, bool force)
{
    return systemExit_.ConfirmSystemExit(exit, force);
}

bool TProgramActionServices::OpenFile(const TOpenFileRequest& request)
{
    const FileToOpen file = LocateFileToOpen(request.FileName);
    switch (file.kind) {
    case FileToOpen::Kind::Program:
        return launcher_->startDetached({file.path, request.Arguments, request.WorkingFolder});
    case FileToOpen::Kind::Document:
        // The desktop program gets only the path; the request's arguments and working folder apply
        // to programs alone.
        return QDesktopServices::openUrl(QUrl::fromLocalFile(Q(file.path)));
    case FileToOpen::Kind::Missing:
        break;
    }
    // Only a file that was not found gets here; a failed start or open has already returned its
    // own false.
    log_.Error("File to open not found: " + request.FileName +
               " (a name without a folder is looked up on PATH too)");
    return false;
}

bool TProgramActionServices::CheckPassword(const std::string& expected, const std::string& prompt,
                                           const std::string& caption)
{
    return almanest::CheckPassword(Q(expected), Q(prompt), Q(caption), owner_);
}

TActionServices TProgramActionServices::Services(std::string soundsPath)
{
    if (!dialogs_) {
        // Made once, so references to the dialogs in earlier bundles stay valid. The context is
        // looked up at each call of the lambda: null before AttachReminderStore, the current one
        // after it.
        dialogs_.emplace(ActionDialogContext{owner_, sound_, [this] { player_.StopMusic(); }, network_,
                                             soundsPath, g_ResPath + "WeatherCode.ini",
                                             [this] { return popupContext_.get(); }});
    }
    return {*this, *this, sound_, network_, *this, *dialogs_, log_, std::move(soundsPath)};
}

} // namespace almanest
