// The settings dialogs of the program-start action and of the four power actions.
#pragma once

#include "actions/ActionServices.h"
#include "ui/actionsettings/ActionConfigDialog.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace almanest {

// "运行程序": FileName, RunParams (when not blank) and ShowType.
class TFrmActCfg_Sys_RunExe final : public ActionConfigDialog {
    Q_OBJECT
public:
    TFrmActCfg_Sys_RunExe(const std::string& params, QWidget* owner = nullptr);
    std::string Params() const override;
    void accept() override;

private:
    void ChooseProgram();

    QLineEdit* lbledtFileName_;
    QLineEdit* lbledtParams_;
    QComboBox* cbbShowType_;
};

// "关机", shared by the four power kinds: ActionName of the chosen exit, ExitFlag and isForce.
class TFrmActCfg_Sys_Shutdown final : public ActionConfigDialog {
    Q_OBJECT
public:
    // `blankItem` is the exit shown when the params are blank.
    TFrmActCfg_Sys_Shutdown(const std::string& params, TSystemExit blankItem, QWidget* owner = nullptr);
    std::string Params() const override;

private:
    QComboBox* cbbType_;
    QCheckBox* chkForce_;
};

// The power kind's name of an exit ("Action_Sys_Shutdown" ...).
std::string_view PowerActionName(TSystemExit exit);

} // namespace almanest
