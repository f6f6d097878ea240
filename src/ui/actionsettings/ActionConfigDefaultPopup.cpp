// The settings dialog of the default pop-up action: a custom rich-text note, opacity and auto-close.
#include "ui/actionsettings/ActionConfigDefaultPopup.h"

#include "ui/richtext/NoteFormatBar.h"
#include "ui/richtext/RtfReader.h"
#include "ui/richtext/RtfWriter.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QTextEdit>

namespace almanest {

// Lets the user edit the default pop-up's note as rich text, together with its opacity and
// auto-close rows. The constructor builds the controls and then loads the params into them;
// Params() builds a new text from the controls when the dialog is accepted. The note travels as
// RTF inside the params.
TFrmActCfg_Win_Default::TFrmActCfg_Win_Default(const std::string& params, QWidget* owner)
    : ActionConfigDialog("默认提醒窗口设置", owner), chkCustomNote_(new QCheckBox("自定义提醒内容", this)),
      redtNote_(new QTextEdit), notePanel_(new QWidget(this)), blend_(new BlendRow(5, this)),
      autoClose_(new AutoCloseRow("不关闭窗口，直到用户确认", false, this))
{
    chkCustomNote_->setObjectName("chkCustomNote");
    redtNote_->setObjectName("redtNote");
    auto* noteLayout = new QVBoxLayout(notePanel_);
    noteLayout->setContentsMargins(0, 0, 0, 0);
    noteLayout->addWidget(new TNoteFormatBar(*redtNote_, notePanel_));
    // The editor was made without a parent; adding it to this layout makes notePanel_ its parent
    // and owner.
    noteLayout->addWidget(redtNote_);
    notePanel_->setVisible(false);
    connect(chkCustomNote_, &QCheckBox::toggled, notePanel_, &QWidget::setVisible);
    Body()->addWidget(chkCustomNote_);
    Body()->addWidget(notePanel_);
    Body()->addWidget(blend_);
    Body()->addWidget(autoClose_);
    FinishLayout();
    // Comes last because checking the box in Load must reach the connected panel to show it.
    Load(params);
}

void TFrmActCfg_Win_Default::Load(std::string_view params)
{
    if (ParamText(params, "isCustomNote") == "1") {
        chkCustomNote_->setChecked(true);
        const std::string note = ParamText(params, "CustomNote");
        // An empty note is not parsed, so the fresh document stays as it is.
        if (!note.empty())
            ReadRtf(note, *redtNote_->document());
    }
    blend_->Load(params);
    autoClose_->Load(params);
}

std::string TFrmActCfg_Win_Default::Params() const
{
    // Built from nothing, so keys that no control here writes are not carried over from the old
    // params.
    ParamsBuilder params;
    if (chkCustomNote_->isChecked()) {
        params.Add("isCustomNote", "1");
        params.Add("CustomNote", WriteRtf(*redtNote_->document()));
    }
    blend_->Write(params);
    autoClose_->Write(params);
    return params.Text();
}

bool ConfigureWinDefault(QWidget* parent, std::string& params)
{
    return RunSettingsDialog<TFrmActCfg_Win_Default>(params, parent);
}

} // namespace almanest
