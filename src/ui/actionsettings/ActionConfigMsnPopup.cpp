// The settings dialog of the MSN pop-up action: custom note, opacity and auto-close.
#include "ui/actionsettings/ActionConfigMsnPopup.h"

#include <QBoxLayout>

namespace almanest {

// Leaves the settings to three shared rows: the constructor creates them, lays them out and has
// each read its part of the same params string. Params() collects their parts in one builder.
TFrmActCfg_Win_MSN::TFrmActCfg_Win_MSN(const std::string& params, QWidget* owner)
    : ActionConfigDialog("MSN窗口设置", owner), note_(new CustomNoteRow(this)), blend_(new BlendRow(5, this)),
      autoClose_(new AutoCloseRow("不自动关闭窗口", false, this))
{
    Body()->addWidget(note_);
    Body()->addWidget(blend_);
    Body()->addWidget(autoClose_);
    FinishLayout();
    note_->Load(params);
    blend_->Load(params);
    autoClose_->Load(params);
}

// A new row must be added both here and to the loading above, or its setting is lost on OK.
std::string TFrmActCfg_Win_MSN::Params() const
{
    ParamsBuilder params;
    note_->Write(params);
    blend_->Write(params);
    autoClose_->Write(params);
    return params.Text();
}

bool ConfigureWinMsn(QWidget* parent, std::string& params)
{
    return RunSettingsDialog<TFrmActCfg_Win_MSN>(params, parent);
}

} // namespace almanest
