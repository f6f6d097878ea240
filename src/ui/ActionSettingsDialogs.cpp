// The table of the action kinds' settings dialogs and the dialog service built on it.
#include "ui/ActionSettingsDialogs.h"

namespace almanest {

const std::map<std::string, ActionDialogFunction, std::less<>>& ActionDialogTable()
{
    // One line per kind; keep the names sorted.
    static const std::map<std::string, ActionDialogFunction, std::less<>> table{};
    return table;
}

bool ActionSettingsDialogs::ConfigureAction(std::string_view kindName, std::string& params)
{
    const auto& table = ActionDialogTable();
    const auto found = table.find(kindName);
    if (found == table.end())
        return false;
    return found->second(context_, params);
}

bool ActionSettingsDialogs::ConfigurePowerAction(TSystemExit initial, std::string& params)
{
    (void)initial;
    (void)params;
    return false;
}

} // namespace almanest
