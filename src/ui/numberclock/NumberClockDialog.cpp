// The number clock's settings dialog.
#include "ui/numberclock/NumberClockDialog.h"

#include "foundation/settings/AppPaths.h"
#include "store/accounts/SessionPaths.h"
#include "ui/numberclock/NumberClockFace.h"
#include "ui/numberclock/NumberClockWindow.h"
#include "ui/services/MessageBoxService.h"
#include "ui/widgets/ToolBarImages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

namespace almanest {
namespace {

// Edits the number clock's settings file and has a running clock reload it. LoadConfig chooses the
// folder and fills the controls, ShownSettings reads them back, and SaveConfig must succeed before
// Apply or OK touches the clock. The opacity slider is the exception: moving it changes the
// running clock at once, without saving. The pointer held here names the dialog constructed last
// and turns null when that dialog is destroyed, which lets the clock's own command raise an open
// dialog instead of making a second one.
QPointer<TFrmNumberClockConfig>& ConfigWindow()
{
    static QPointer<TFrmNumberClockConfig> window;
    return window;
}

// The second widget may be null, as for the preview. Adding the widgets to the layout moves them
// from the dialog into the group box.
QGroupBox* Group(const QString& title, QWidget* first, QWidget* second, QWidget* owner)
{
    auto* group = new QGroupBox(title, owner);
    auto* layout = new QVBoxLayout(group);
    layout->addWidget(first);
    if (second) {
        layout->addWidget(second);
    }
    return group;
}

void SelectName(QComboBox* list, const std::string& name)
{
    // A name that is not in the list gives index -1: nothing is selected, and ShownSettings then
    // reads an empty name.
    list->setCurrentIndex(list->findText(QString::fromStdString(name), Qt::MatchExactly));
}

void FillNames(QComboBox* list, const std::vector<std::string>& names)
{
    list->clear();
    for (const std::string& name : names) {
        list->addItem(QString::fromStdString(name));
    }
}

} // namespace

TFrmNumberClockConfig::TFrmNumberClockConfig(QWidget* owner)
    : QDialog(owner), cbbSkin_(new QComboBox(this)), cbbNumber_(new QComboBox(this)),
      chkShowFront_(new QCheckBox(QStringLiteral("总在最前"), this)),
      chkAutoSavePosition_(new QCheckBox(QStringLiteral("自动保存位置"), this)),
      chkRandomSkin_(new QCheckBox(QStringLiteral("随机更换背景"), this)),
      chkRandomNumber_(new QCheckBox(QStringLiteral("随机更换字型"), this)),
      chkMousePenetrate_(new QCheckBox(QStringLiteral("鼠标穿透"), this)),
      chkEmbeddedDesktop_(new QCheckBox(QStringLiteral("嵌入桌面(需重启)"), this)),
      TrackBarBlend_(new QSlider(Qt::Horizontal, this)), imgSkin_(new QLabel(this)),
      btnApply_(new QPushButton(QStringLiteral("应用(&A)"), this)),
      btnDefault_(new QPushButton(QStringLiteral("默认设置(&D)"), this)),
      btnOK_(new QPushButton(QStringLiteral("确定"), this)),
      btnCancel_(new QPushButton(QStringLiteral("取消"), this))
{
    ConfigWindow() = this;
    setWindowTitle(QStringLiteral("数字时钟设置"));
    // With only the title hint there is no close button, so the dialog is left through its buttons
    // or Escape.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowModality(Qt::WindowModal);

    imgSkin_->setAlignment(Qt::AlignCenter);
    imgSkin_->setMinimumSize(180, 120);
    TrackBarBlend_->setRange(0, kNumberClockOpaque);
    TrackBarBlend_->setSingleStep(5);
    TrackBarBlend_->setPageStep(5);
    TrackBarBlend_->setTickPosition(QSlider::NoTicks);
    btnApply_->setDefault(true);
    SetOkCancelGlyphs(btnOK_, btnCancel_);

    auto* choices = new QVBoxLayout;
    choices->addWidget(Group(QStringLiteral("背景设置:"), cbbSkin_, chkRandomSkin_, this));
    choices->addWidget(Group(QStringLiteral("字型设置:"), cbbNumber_, chkRandomNumber_, this));
    auto* top = new QHBoxLayout;
    top->addLayout(choices);
    top->addWidget(Group(QStringLiteral("预览:"), imgSkin_, nullptr, this), 1);

    auto* boxes = new QGridLayout;
    boxes->addWidget(chkShowFront_, 0, 0);
    boxes->addWidget(chkAutoSavePosition_, 0, 1);
    boxes->addWidget(chkMousePenetrate_, 1, 0);
    boxes->addWidget(chkEmbeddedDesktop_, 1, 1);

    auto* marks = new QHBoxLayout;
    marks->addWidget(new QLabel(QStringLiteral("全透明"), this));
    marks->addStretch();
    marks->addWidget(new QLabel(QStringLiteral("半透明"), this));
    marks->addStretch();
    marks->addWidget(new QLabel(QStringLiteral("不透明"), this));
    auto* blend = new QGridLayout;
    blend->addWidget(new QLabel(QStringLiteral("透明度："), this), 0, 0);
    blend->addWidget(TrackBarBlend_, 0, 1);
    blend->addLayout(marks, 1, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnApply_);
    buttons->addWidget(btnDefault_);
    buttons->addStretch();
    buttons->addWidget(btnOK_);
    buttons->addWidget(btnCancel_);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(boxes);
    layout->addLayout(blend);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(cbbSkin_, &QComboBox::currentIndexChanged, this, &TFrmNumberClockConfig::DrawPreview);
    connect(cbbNumber_, &QComboBox::currentIndexChanged, this, &TFrmNumberClockConfig::DrawPreview);
    // A random choice makes the fixed one irrelevant, so its list is greyed; the selected name
    // stays and is still saved.
    connect(chkRandomSkin_, &QCheckBox::toggled, cbbSkin_, [this](bool on) { cbbSkin_->setEnabled(!on); });
    connect(chkRandomNumber_, &QCheckBox::toggled, cbbNumber_,
            [this](bool on) { cbbNumber_->setEnabled(!on); });
    // Runs while the slider is being dragged. The clock is looked up each time because it may have
    // been opened or closed since the dialog was built.
    connect(TrackBarBlend_, &QSlider::valueChanged, this, [](int value) {
        if (TFrmNumberClock* clock = FrmNumberClock()) {
            clock->SetBlendValue(value);
        }
    });
    connect(btnApply_, &QPushButton::clicked, this, &TFrmNumberClockConfig::btnApplyClick);
    connect(btnDefault_, &QPushButton::clicked, this, &TFrmNumberClockConfig::btnDefaultClick);
    connect(btnOK_, &QPushButton::clicked, this, &TFrmNumberClockConfig::btnOKClick);
    connect(btnCancel_, &QPushButton::clicked, this, &QDialog::reject);
}

TFrmNumberClockConfig::~TFrmNumberClockConfig() = default;

// The folder of a running clock wins over the argument, which is why callers can pass an empty
// string while a clock is running. If the chosen folder is blank the controls stay as they are,
// and SaveConfig refuses to write as long as no folder was ever loaded.
void TFrmNumberClockConfig::LoadConfig(const std::string& folder)
{
    const TFrmNumberClock* clock = FrmNumberClock();
    const NumberClockFolder chosen = clock ? clock->Folder() : NumberClockFolder(folder);
    if (chosen.IsBlank()) {
        return;
    }
    folder_ = chosen;
    // The first name added to an empty list becomes current and would trigger a preview from
    // half-filled lists. The block lasts until the end of the method, but ShowSettings calls
    // DrawPreview directly, so the preview is still drawn.
    const QSignalBlocker blockSkin(cbbSkin_);
    const QSignalBlocker blockNumber(cbbNumber_);
    FillNames(cbbSkin_, folder_.SkinNames());
    FillNames(cbbNumber_, folder_.NumberNames());
    ShowSettings(ReadDialogSettings(IniFile(folder_.SettingsFile())));
}

void TFrmNumberClockConfig::ShowSettings(const NumberClockSettings& s)
{
    {
        // Unblocked, the first list would draw a preview pairing the new skin with the old digits,
        // and the slider would change the running clock merely because settings are being shown.
        const QSignalBlocker blockSkin(cbbSkin_);
        const QSignalBlocker blockNumber(cbbNumber_);
        const QSignalBlocker blockBlend(TrackBarBlend_);
        SelectName(cbbSkin_, s.Skin);
        SelectName(cbbNumber_, s.Number);
        TrackBarBlend_->setValue(s.BlendValue);
    }
    DrawPreview();
    chkShowFront_->setChecked(s.ShowFront);
    chkAutoSavePosition_->setChecked(s.AutoSavePosition);
    chkMousePenetrate_->setChecked(s.MousePenetrate);
    chkEmbeddedDesktop_->setChecked(s.EmbeddedDesktop);
    chkRandomSkin_->setChecked(s.RandomSkin);
    chkRandomNumber_->setChecked(s.RandomNumber);
    // toggled is emitted only when a box really changes, so the lists are set here whatever the
    // boxes showed before.
    cbbSkin_->setEnabled(!s.RandomSkin);
    cbbNumber_->setEnabled(!s.RandomNumber);
}

NumberClockSettings TFrmNumberClockConfig::ShownSettings() const
{
    NumberClockSettings s;
    s.Skin = cbbSkin_->currentText().toStdString();
    s.Number = cbbNumber_->currentText().toStdString();
    s.ShowFront = chkShowFront_->isChecked();
    s.AutoSavePosition = chkAutoSavePosition_->isChecked();
    s.BlendValue = TrackBarBlend_->value();
    // Has no control of its own: the slider's top value means no blending, and anything below it
    // turns blending on.
    s.isBlend = s.BlendValue < kNumberClockOpaque;
    s.RandomSkin = chkRandomSkin_->isChecked();
    s.RandomNumber = chkRandomNumber_->isChecked();
    s.MousePenetrate = chkMousePenetrate_->isChecked();
    s.EmbeddedDesktop = chkEmbeddedDesktop_->isChecked();
    return s;
}

// Returns false without a message when no folder is loaded, and with a warning when the file can't
// be written. The callers then leave the dialog open and the clock as it was.
bool TFrmNumberClockConfig::SaveConfig()
{
    if (folder_.IsBlank()) {
        return false;
    }
    // The dialog's entries are written over the existing settings, and the result goes to the
    // writable path, which may differ from the one read.
    IniFile ini(folder_.SettingsFile());
    WriteDialogSettings(ini, ShownSettings());
    if (!ini.SaveAs(folder_.WritableSettingsFile())) {
        MessageRequest request;
        request.owner = this;
        request.title = QStringLiteral("警告");
        request.text =
            QStringLiteral("无法保存设置文件：") + QString::fromStdString(folder_.WritableSettingsFile());
        request.icon = QMessageBox::Warning;
        MessageBoxes().show(request);
        return false;
    }
    return true;
}

void TFrmNumberClockConfig::DrawPreview()
{
    QImage preview;
    if (DrawNumberClockPreview(folder_.SkinFile(cbbSkin_->currentText().toStdString()),
                               folder_.NumberFile(cbbNumber_->currentText().toStdString()), Now(), preview)) {
        imgSkin_->setPixmap(QPixmap::fromImage(preview));
    } else {
        // Clears the picture if the skin or digits can't be drawn, so the preview of an earlier
        // choice does not linger.
        imgSkin_->clear();
    }
}

void TFrmNumberClockConfig::ReloadRunningClock()
{
    // Without a running clock the saved file is all that changes. Otherwise the clock has to load
    // the new settings before it applies them.
    if (TFrmNumberClock* clock = FrmNumberClock()) {
        clock->LoadSettings(folder_.Path());
        clock->ApplySettings();
    }
}

void TFrmNumberClockConfig::btnApplyClick()
{
    if (SaveConfig()) {
        ReloadRunningClock();
    }
}

void TFrmNumberClockConfig::btnOKClick()
{
    // OK closes the dialog only after a successful save, so a failed one loses none of the
    // choices.
    if (SaveConfig()) {
        ReloadRunningClock();
        accept();
    }
}

void TFrmNumberClockConfig::btnDefaultClick()
{
    // Only fills the controls. File and clock keep their settings until Apply or OK, as
    // ShowSettings silences the slider.
    ShowSettings(DialogDefaultSettings());
}

TFrmNumberClockConfig* FrmNumberClockConfig()
{
    return ConfigWindow().data();
}

bool ShowNumberClockConfig(const std::string& folder, QWidget* owner)
{
    const NumberClockFolder given(folder);
    // No separator is inserted, so g_AppPath has to end with one for the fallback folder to be
    // right.
    g_NumberClockPath = given.IsBlank() ? g_AppPath + "NumberClock" : folder;
    TFrmNumberClockConfig dialog(owner);
    dialog.LoadConfig(g_NumberClockPath);
    // Blocks until the dialog closes. Apply followed by Cancel returns false although settings
    // were saved.
    return dialog.exec() == QDialog::Accepted;
}

void OpenNumberClockConfigFromClock()
{
    if (TFrmNumberClockConfig* open = FrmNumberClockConfig()) {
        // Reads the settings again, so unsaved changes in the open dialog are replaced by the
        // stored values.
        open->LoadConfig("");
        open->show();
        open->raise();
        open->activateWindow();
        return;
    }
    auto* dialog = new TFrmNumberClockConfig;
    // This dialog has no owner and nobody waits for it, so it deletes itself on closing, which
    // also empties the pointer behind FrmNumberClockConfig.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Overrides the window modality set in the constructor, so the clock stays usable beside the
    // dialog.
    dialog->setWindowModality(Qt::NonModal);
    dialog->LoadConfig("");
    dialog->show();
}

} // namespace almanest
