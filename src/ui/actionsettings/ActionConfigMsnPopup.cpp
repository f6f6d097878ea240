// The settings dialog of the MSN pop-up action: custom note, opacity and auto-close.
#include "ui/actionsettings/ActionConfigMsnPopup.h"

#include <QDialogButtonBox>
#include <QVBoxLayout>

namespace almanest {

TFrmActCfg_Win_MSN::TFrmActCfg_Win_MSN(QWidget* parent)
    : QDialog(parent), note_(new CustomNoteRow(this)), blend_(new BlendRow(5, this)),
      autoClose_(new AutoCloseRow("不自动关闭窗口", false, this))
{
    setWindowTitle("MSN窗口设置");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(note_);
    layout->addWidget(blend_);
    layout->addWidget(autoClose_);
    layout->addWidget(NewOkCancelButtons(*this));
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TFrmActCfg_Win_MSN::LoadParams(std::string_view params)
{
    note_->Load(params);
    blend_->Load(params);
    autoClose_->Load(params);
}

std::string TFrmActCfg_Win_MSN::GetParams() const
{
    ParamsBuilder params;
    note_->Write(params);
    blend_->Write(params);
    autoClose_->Write(params);
    return params.Text();
}

bool ConfigureWinMsn(QWidget* parent, std::string& params)
{
    return RunActionConfig<TFrmActCfg_Win_MSN>(parent, params);
}

} // namespace almanest
