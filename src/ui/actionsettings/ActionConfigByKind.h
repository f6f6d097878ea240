// The settings dialogs of the action kinds for the running program: one table from the kind's name to the
// function that opens its dialog, behind the action manager's dialog service.
#pragma once

#include "actions/ActionServices.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>

class QWidget;

namespace almanest {

struct PopupContext;

// What the settings dialogs need from the program.
struct ActionDialogContext {
    // The dialogs' owner, to which they are window-modal, when no view names its window (DialogOwnerScope);
    // may be null.
    QWidget* owner = nullptr;
    ISoundActions& sound; // the test buttons of the sound and melody dialogs
    std::function<void()> stopMusic;
    INetworkActions& network; // the test button of the network message dialog
    std::string soundsPath;   // where the sound file chooser starts, ending with "/"
    std::string cityCodeFile; // the city-code file of the weather report dialog
    // The pop-ups' context for the test buttons of the pop-up dialogs (asked each time, as the program
    // remakes it for every log-on); no test buttons without it or while it answers null.
    std::function<PopupContext*()> popups;
};

// Opens a kind's dialog on the params; true on OK, which replaces the params; Cancel leaves them.
using ActionDialogFunction = std::function<bool(const ActionDialogContext&, std::string& params)>;

// Every kind that has a settings dialog, by its name.
const std::map<std::string, ActionDialogFunction, std::less<>>& ActionDialogTable();

class ActionSettingsDialogs final : public IActionDialogs {
public:
    explicit ActionSettingsDialogs(ActionDialogContext context) : context_(std::move(context)) {}

    // False, with the params untouched, for a kind without a dialog.
    bool ConfigureAction(std::string_view kindName, std::string& params) override;
    bool ConfigurePowerAction(TSystemExit initial, std::string& params) override;

private:
    // The context with the owner that the calling view named.
    ActionDialogContext CurrentContext() const;

    ActionDialogContext context_;
};

} // namespace almanest
