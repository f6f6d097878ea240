// The settings dialog of the note pop-up action: custom note, opacity, auto-close, skin with a preview,
// window state and show position, with a test button that shows the note window.
#include "ui/actionsettings/ActionConfigNotePopup.h"

#include "foundation/settings/FolderFile.h"
#include "store/accounts/SessionPaths.h"
#include "ui/popups/NotePopup.h"
#include "ui/popups/NotePopupSkin.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <algorithm>

namespace almanest {

// Edits one action's parameter string through a form. The constructor builds the rows, lists the
// skins found as .ini files and then hands the string to Load, which sets the controls. Params()
// goes the other way and composes a new string from whatever the controls hold at that moment, so
// the test button shows unsaved edits. Choosing a skin renders a sample note into the preview
// label through the same skin folder the list came from.
TFrmActCfg_Win_Note::TFrmActCfg_Win_Note(const std::string& params, QWidget* owner, PopupContext* popups,
                                         const std::filesystem::path& resFolder)
    : ActionConfigDialog("窗口设置", owner), popups_(popups),
      skinFolder_((resFolder.empty() ? std::filesystem::path(g_ResPath) : resFolder) / "Action_Win_Note"),
      note_(new CustomNoteRow(this)), blend_(new BlendRow(5, this)),
      autoClose_(new AutoCloseRow("不自动关闭窗口", false, this)), cbbSkins_(new QComboBox(this)),
      imgSkin_(new QLabel(this)), cbbFormState_(new QComboBox(this)), showPos_(new ShowPosRow(this))
{
    cbbSkins_->setObjectName("cbbSkins");
    imgSkin_->setObjectName("imgSkin");
    imgSkin_->setAlignment(Qt::AlignCenter);
    cbbFormState_->setObjectName("cbbFormState");
    FillSkinCombo(*cbbSkins_, FindSkinItems(skinFolder_, {".ini"}, false), {});
    // Connected before Load runs, so a skin that Load switches to is drawn without a further call.
    connect(cbbSkins_, &QComboBox::currentIndexChanged, this, &TFrmActCfg_Win_Note::ShowSkinPreview);
    cbbFormState_->addItems({"普通", "嵌入桌面", "总在最前"});
    auto* choices = new QFormLayout;
    choices->addRow("皮肤列表：", cbbSkins_);
    choices->addRow("皮肤预览:", imgSkin_);
    choices->addRow("窗口状态：", cbbFormState_);
    // Without popups btnTest_ stays null, so btnTest() can return null. ShowTestWindow
    // dereferences popups_ unchecked and relies on being reachable through this button alone.
    if (popups_ != nullptr) {
        btnTest_ = AddTestButton();
        connect(btnTest_, &QPushButton::clicked, this, &TFrmActCfg_Win_Note::ShowTestWindow);
    }
    Body()->addWidget(note_);
    Body()->addWidget(blend_);
    Body()->addWidget(autoClose_);
    Body()->addLayout(choices);
    Body()->addWidget(showPos_);
    FinishLayout();
    Load(params);
}

void TFrmActCfg_Win_Note::Load(std::string_view params)
{
    note_->Load(params);
    blend_->Load(params);
    autoClose_->Load(params);
    // MatchFixedString compares the whole name without regard to case. An unknown or missing skin
    // gives -1, which clears the selection and, through ShowSkinPreview, the picture.
    cbbSkins_->setCurrentIndex(
        cbbSkins_->findText(QString::fromStdString(ParamText(params, "SkinFile")), Qt::MatchFixedString));
    const std::string state = ParamText(params, "FormState");
    // The stored value is the item index: "1" and "2" pick those items, and anything else,
    // including a missing key, falls back to item 0.
    cbbFormState_->setCurrentIndex(state == "1" ? 1 : state == "2" ? 2 : 0);
    showPos_->Load(params);
}

std::string TFrmActCfg_Win_Note::Params() const
{
    ParamsBuilder params;
    note_->Write(params);
    blend_->Write(params);
    autoClose_->Write(params);
    // With no skin selected the SkinFile key is left out instead of being written with an empty
    // name.
    if (cbbSkins_->currentIndex() >= 0)
        params.Add("SkinFile", cbbSkins_->currentText().toStdString());
    // A combo box without a selection reports -1; the lower bound turns that into 0, the value
    // Load falls back to.
    params.Add("FormState", std::max(0, cbbFormState_->currentIndex()));
    showPos_->Write(params);
    return params.Text();
}

void TFrmActCfg_Win_Note::ShowTestWindow()
{
    std::string testParams;
    const TScheduleInfo info = TestReminder(Params(), testParams);
    ShowActWinNote(info, testParams, *popups_);
}

void TFrmActCfg_Win_Note::ShowSkinPreview()
{
    const QString item = cbbSkins_->currentText();
    // The list shows names without their suffix, so ".ini" is put back here: an item "Blue" looks
    // for "Blue.ini". No selection or no such file leaves skinFile empty, and the null pixmap then
    // clears the old preview.
    const std::optional<std::filesystem::path> skinFile =
        item.isEmpty() ? std::nullopt : FileInFolder(skinFolder_, item.toStdString() + ".ini");
    imgSkin_->setPixmap(skinFile ? QPixmap::fromImage(NoteRenderer(skinFolder_)
                                                          .Render(*skinFile, QStringLiteral("测试提醒"),
                                                                  QStringLiteral("这是一个测试提醒！")))
                                 : QPixmap());
}

bool ConfigureWinNote(QWidget* parent, std::string& params, PopupContext* popups)
{
    return RunSettingsDialog<TFrmActCfg_Win_Note>(params, parent, popups);
}

} // namespace almanest
