// The settings dialog of the magic emoticon pop-up action: the animated picture, the window size and the
// display time, with a test button that plays the picture.
#include "ui/actionsettings/ActionConfigMagicFlashPopup.h"

#include "foundation/settings/IniFile.h"
#include "store/accounts/SessionPaths.h"
#include "ui/popups/MagicFlashPopup.h"
#include "ui/services/MessageBoxService.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <algorithm>

namespace almanest {

namespace {

// The animated pictures the window plays.
const std::vector<std::string> kPictureExtensions = {".gif", ".png", ".apng", ".webp"};

} // namespace

// The constructor also settles the starting state: the three spin boxes are created with the
// MagicFlashParams defaults, and Load later overwrites just those values that the params contain.
// The picture list has to be filled before Load runs, because Load finds the saved picture by
// searching that list.
TFrmActCfg_Win_MagicFlash::TFrmActCfg_Win_MagicFlash(const std::string& params, QWidget* owner,
                                                     PopupContext* popups,
                                                     const std::filesystem::path& resFolder)
    : ActionConfigDialog("窗口设置", owner),
      skinFolder_((resFolder.empty() ? std::filesystem::path(g_ResPath) : resFolder) /
                  "Action_Win_MagicFlash"),
      popups_(popups), cbbSkins_(new QComboBox(this)),
      seWidth_(NewSpinField(10, 1280, MagicFlashParams::kDefaultWidth, this)),
      seHeight_(NewSpinField(10, 900, MagicFlashParams::kDefaultHeight, this)),
      seDelayTimes_(NewSpinField(5, 600, MagicFlashParams::kDefaultDelaySeconds, this))
{
    cbbSkins_->setObjectName("cbbSkins");
    seWidth_->setObjectName("seWidth");
    seHeight_->setObjectName("seHeight");
    seDelayTimes_->setObjectName("seDelayTimes");
    FillSkinCombo(*cbbSkins_, FindSkinItems(skinFolder_, kPictureExtensions, false), {});
    // Only the user's choice reads the picture's description file; loading params keeps their numbers.
    connect(cbbSkins_, &QComboBox::activated, this, &TFrmActCfg_Win_MagicFlash::ReadPictureSetup);

    auto* delayLine = new QHBoxLayout;
    delayLine->addWidget(seDelayTimes_);
    delayLine->addWidget(new QLabel("秒后自动关闭窗口", this));
    auto* form = new QFormLayout;
    form->addRow("皮肤列表：", cbbSkins_);
    form->addRow("窗口宽度：", seWidth_);
    form->addRow("窗口高度：", seHeight_);
    form->addRow(delayLine);
    // ShowTestWindow dereferences popups_, so the button that leads to it is created only when a
    // context was given. Without one btnTest_ stays null, which callers of btnTest() must expect.
    if (popups_ != nullptr) {
        btnTest_ = AddTestButton();
        connect(btnTest_, &QPushButton::clicked, this, &TFrmActCfg_Win_MagicFlash::ShowTestWindow);
    }
    Body()->addLayout(form);
    FinishLayout();
    Load(params);
}

void TFrmActCfg_Win_MagicFlash::Load(std::string_view params)
{
    // The match ignores case. When the saved picture is not in the list, findText returns -1,
    // which clears the selection, and accept() then refuses until the user picks a picture.
    cbbSkins_->setCurrentIndex(
        cbbSkins_->findText(QString::fromStdString(ParamText(params, "SkinFile")), Qt::MatchFixedString));
    // Height is looked at only when Width is present, so params with Height alone keep both
    // default sizes. Params() fits this by writing the two as a pair. Values outside a spin box's
    // range are clamped by setValue.
    if (const std::optional<int> width = ParamInt(params, "Width")) {
        seWidth_->setValue(*width);
        if (const std::optional<int> height = ParamInt(params, "Height"))
            seHeight_->setValue(*height);
    }
    if (const std::optional<int> delay = ParamInt(params, "DelayTimes"))
        seDelayTimes_->setValue(*delay);
}

std::string TFrmActCfg_Win_MagicFlash::Params() const
{
    ParamsBuilder params;
    params.Add("SkinFile", cbbSkins_->currentText().toStdString());
    // A change to either size writes both. If only the height was changed, the default width is
    // still written, because Load would otherwise skip the height. With both at their defaults
    // neither key is written, and the next dialog gets the same numbers from its constructor.
    if (seWidth_->value() != MagicFlashParams::kDefaultWidth ||
        seHeight_->value() != MagicFlashParams::kDefaultHeight) {
        params.Add("Width", seWidth_->value());
        params.Add("Height", seHeight_->value());
    }
    if (seDelayTimes_->value() != MagicFlashParams::kDefaultDelaySeconds)
        params.Add("DelayTimes", seDelayTimes_->value());
    return params.Text();
}

void TFrmActCfg_Win_MagicFlash::accept()
{
    if (cbbSkins_->currentIndex() < 0) {
        ShowWarning(this, "请选择皮肤！");
        return;
    }
    ActionConfigDialog::accept();
}

// Takes over the size and display time that come with the picture the user has just chosen,
// replacing whatever was typed in the spin boxes before.
void TFrmActCfg_Win_MagicFlash::ReadPictureSetup()
{
    std::string item = cbbSkins_->currentText().toStdString();
    // Items may name a picture in a subfolder with a backslash, which is a path separator on
    // Windows only; a forward slash works everywhere. The ".ini" is added after the full name, so
    // "set\a.gif" leads to "set/a.gif.ini" under the skin folder.
    std::replace(item.begin(), item.end(), '\\', '/');
    const std::filesystem::path setupFile = skinFolder_ / (item + ".ini");
    // A picture without a description file leaves the three numbers as they are. If the file
    // exists but lacks a key, that number goes back to its default instead.
    if (!std::filesystem::is_regular_file(setupFile))
        return;
    const IniFile setup(setupFile);
    seWidth_->setValue(setup.ReadInteger("setup", "Width", MagicFlashParams::kDefaultWidth));
    seHeight_->setValue(setup.ReadInteger("setup", "Height", MagicFlashParams::kDefaultHeight));
    seDelayTimes_->setValue(setup.ReadInteger("setup", "DelayTimes", MagicFlashParams::kDefaultDelaySeconds));
}

void TFrmActCfg_Win_MagicFlash::ShowTestWindow()
{
    std::string testParams;
    // The test is built from Params(), so it plays what the fields show now, before OK has been
    // pressed.
    const TScheduleInfo info = TestReminder(Params(), testParams);
    ShowMagicFlash(info, testParams, *popups_);
}

bool ConfigureWinMagicFlash(QWidget* parent, std::string& params, PopupContext* popups)
{
    return RunSettingsDialog<TFrmActCfg_Win_MagicFlash>(params, parent, popups);
}

} // namespace almanest
