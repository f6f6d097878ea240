// The settings dialog of the message pop-up action: custom note, opacity, auto-close, how the window
// appears and its skin with a preview.
#include "ui/actionsettings/ActionConfigMessagePopup.h"

#include "foundation/text/StringRoutines.h"
#include "store/accounts/SessionPaths.h"
#include "ui/popups/MessagePopupSkin.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <algorithm>

namespace almanest {

namespace {

// Loads an action's params into rows and lists and builds the params again from them. The
// constructor connects the preview, fills the lists and calls Load last, since Load selects
// entries that must already exist. A change of the selected skin, by the user or by Load, runs
// ShowSkinPreview, which draws the skin file through MsgSkinPreview. The names here are indexed by
// the position in cbbFadeKind_, so their order must match both the items added in the constructor
// and the numbers in Load.
constexpr const char* kFadeKinds[] = {"fkPullCurtain", "fkFade", "fkNormal"};

std::filesystem::path ResFolderOr(const std::filesystem::path& resFolder)
{
    return resFolder.empty() ? std::filesystem::path(g_ResPath) : resFolder;
}

// The skin as its window shows it: the background with the buttons and the icon in their places; nothing
// when the skin's background cannot be loaded.
QPixmap MsgSkinPreview(const std::filesystem::path& skinFile)
{
    const std::optional<TMsgWindowSkin> skin = TMsgWindowSkin::Read(skinFile);
    if (!skin)
        return {};
    // Gives the copy a format with an alpha channel that QPainter can draw on; a background with a
    // colour palette, for example, could not be painted on directly.
    QImage picture = skin->background.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&picture);
    // The pairs hold pointers, so the pictures inside the skin are not copied. The icon is drawn
    // last and lies on top where places overlap.
    for (const auto& [image, place] : {std::pair{&skin->closeButtonPicture, skin->closeButton},
                                       std::pair{&skin->laterButtonPicture, skin->laterButton},
                                       std::pair{&skin->iconPicture, skin->icon}}) {
        if (!image->isNull())
            painter.drawImage(place, *image);
    }
    // Painting has to be finished before the image is read on the next line; the painter would
    // otherwise still be active on it until the function returns.
    painter.end();
    return QPixmap::fromImage(picture);
}

} // namespace

TFrmActCfg_Win_MSG::TFrmActCfg_Win_MSG(const std::string& params, QWidget* owner,
                                       const std::filesystem::path& resFolder)
    : ActionConfigDialog("窗口设置", owner), skinFolder_(ResFolderOr(resFolder) / "Action_Win_Msg"),
      note_(new CustomNoteRow(this)), blend_(new BlendRow(5, this)),
      autoClose_(new AutoCloseRow("不自动关闭窗口", false, this)), cbbFadeKind_(new QComboBox(this)),
      cbbSkins_(new QComboBox(this)), imgSkin_(new QLabel(this))
{
    cbbFadeKind_->setObjectName("cbbFadeKind");
    cbbSkins_->setObjectName("cbbSkins");
    imgSkin_->setObjectName("imgSkin");
    imgSkin_->setAlignment(Qt::AlignCenter);
    // Connected before the list is filled and loaded, so an index set by the code also updates the
    // preview. Selecting the index that is already current sends no signal, and then the picture
    // drawn earlier stays.
    connect(cbbSkins_, &QComboBox::currentIndexChanged, this, &TFrmActCfg_Win_MSG::ShowSkinPreview);
    cbbFadeKind_->addItems({"卷帘（默认）", "淡入、淡出", "普通"});
    FillSkinCombo(*cbbSkins_, FindSkinItems(skinFolder_, {".ini"}, false), {});
    auto* choices = new QFormLayout;
    choices->addRow("显示方式：", cbbFadeKind_);
    choices->addRow("皮肤列表：", cbbSkins_);
    choices->addRow("皮肤预览:", imgSkin_);
    Body()->addWidget(note_);
    Body()->addWidget(blend_);
    Body()->addWidget(autoClose_);
    Body()->addLayout(choices);
    FinishLayout();
    Load(params);
}

void TFrmActCfg_Win_MSG::Load(std::string_view params)
{
    note_->Load(params);
    blend_->Load(params);
    autoClose_->Load(params);
    const std::string fadeKind = ParamText(params, "FadeKind");
    // Missing or unknown names fall back to the first entry. "fkNormal" gives index 2, and
    // Params() turns 2 back into "fkNormal".
    cbbFadeKind_->setCurrentIndex(fadeKind == "fkFade" ? 1 : fadeKind == "fkNormal" ? 2 : 0);
    // A skin that is not in the list gives -1, which leaves nothing selected and the preview
    // empty.
    cbbSkins_->setCurrentIndex(
        cbbSkins_->findText(QString::fromStdString(ParamText(params, "SkinFile")), Qt::MatchFixedString));
}

std::string TFrmActCfg_Win_MSG::Params() const
{
    ParamsBuilder params;
    note_->Write(params);
    blend_->Write(params);
    autoClose_->Write(params);
    // With no selection the index is -1, which the max turns into 0, so the array is never read
    // before its start.
    params.Add("FadeKind", kFadeKinds[std::max(0, cbbFadeKind_->currentIndex())]);
    // Without a selected skin the key is left out, and OK is still possible because this dialog
    // does not override accept().
    if (cbbSkins_->currentIndex() >= 0)
        params.Add("SkinFile", cbbSkins_->currentText().toStdString());
    return params.Text();
}

void TFrmActCfg_Win_MSG::ShowSkinPreview()
{
    const QString item = cbbSkins_->currentText();
    imgSkin_->setPixmap(item.isEmpty() ? QPixmap()
                                       : MsgSkinPreview(MsgSkinFile(skinFolder_, item.toStdString())));
}

bool ConfigureWinMsg(QWidget* parent, std::string& params)
{
    return RunSettingsDialog<TFrmActCfg_Win_MSG>(params, parent);
}

} // namespace almanest
