// The settings dialogs of the sound-file action and of the PC-speaker melody action.
#include "ui/actionsettings/ActionConfigSound.h"

#include "actions/ActionManager.h"
#include "foundation/text/StringRoutines.h"
#include "ui/services/FileDialogService.h"
#include "ui/services/MessageBoxService.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <array>
#include <exception>

namespace almanest {
namespace {

// Holds two dialogs that turn an action's parameter string into controls and back. The first edits
// the name of a sound file and can play it. The second picks a melody by its position in a fixed
// table or lets the user type one, and the table position is what gets saved. Both keep their test
// button disabled while there is nothing to play, and both play through the ISoundActions
// reference they were given, which must therefore outlive them. The melody dialog also calls
// stopMusic_ on either way of closing.
struct MelodyItem {
    const char* caption;
    const char* melody; // null: the user's own melody
};

// The position in this table is the number saved as MusicProject, so reordering or inserting
// entries would make stored parameters point at other melodies. A new melody belongs at the end.
constexpr std::array<MelodyItem, 6> kMelodies{{
    {"<自定义...>", nullptr},
    {"到来米", "0,1;2,1;4,2"},
    {"苏珊娜", "0,1;2,1;4,2;7,2;7,3;9,1;7,2;4,2;0,3;2,1;4,2;4,2;2,2;0,2;2,8"},
    {"独角戏", "4,2;4,2;5,2;7,4;7,2;5,2;4,2;2,4;0,2;0,2;2,2;4,4;4,2;2,2;2,4;-1,2;4,2;4,2;5,2;7,4;9,2;"
               "7,2;5,2;4,4;2,2;0,2;2,2;4,4;2,2;0,2;0,4;-1,2;7,2;9,2;7,2;5,2;4,8"},
    {"欢乐颂", "4,2;4,2;5,2;7,2;7,2;5,2;4,2;2,2;0,2;0,2;2,2;4,2;4,3;2,1;2,4"},
    {"命运", "4,2;4,2;4,2;0,6"},
}};
// Position of the entry whose melody is null; its text comes from the editor.
constexpr int kOwnMelody = 0;
// Selected when the stored MusicProject is not a number or lies outside the table. A blank one
// means kOwnMelody instead.
constexpr int kStartMelody = 2;

std::string Value(const std::string& params, std::string_view name)
{
    return GetStrValue(params, name, kActionParamsSeparator);
}

} // namespace

TFrmActCfg_Sound_PlaySound::TFrmActCfg_Sound_PlaySound(const std::string& params, ISoundActions& sound,
                                                       std::string soundsPath, QWidget* owner)
    : ActionConfigDialog(QStringLiteral("播放声音"), owner), sound_(sound),
      soundsPath_(std::move(soundsPath)), lbledtfn_(new QLineEdit(this)), btnTest_(AddTestButton())
{
    lbledtfn_->setObjectName(QStringLiteral("lbledtfn"));
    auto* btnOpenFile = new QPushButton(QStringLiteral("..."), this);
    btnOpenFile->setObjectName(QStringLiteral("btnOpenFile"));
    Body()->addWidget(new QLabel(QStringLiteral("请选择声音文件："), this));
    auto* row = new QHBoxLayout;
    row->addWidget(lbledtfn_);
    row->addWidget(btnOpenFile);
    Body()->addLayout(row);
    lbledtfn_->setMinimumWidth(320);
    FinishLayout();

    // Connected before the stored name is set at the end of the constructor, so that setText
    // enables the test button for a non-blank name.
    connect(lbledtfn_, &QLineEdit::textChanged, this,
            [this](const QString& text) { btnTest_->setEnabled(!IsBlankText(text)); });
    connect(btnOpenFile, &QPushButton::clicked, this, &TFrmActCfg_Sound_PlaySound::ChooseSound);
    connect(btnTest_, &QPushButton::clicked, this, &TFrmActCfg_Sound_PlaySound::TestSound);
    // Setting an empty text on an empty line edit emits no textChanged, so the disabled state for
    // a missing name has to be set by hand.
    btnTest_->setEnabled(false);
    lbledtfn_->setText(FromUtf8(Value(params, "FileName")));
}

void TFrmActCfg_Sound_PlaySound::ChooseSound()
{
    FileDialogRequest request;
    request.owner = this;
    request.title = QStringLiteral("选择声音文件");
    // A name already entered becomes the starting point of the chooser; the sounds folder serves
    // when the field is blank.
    request.folder = IsBlankText(lbledtfn_->text()) ? FromUtf8(soundsPath_) : lbledtfn_->text();
    request.filter =
        QStringLiteral("所有支持的声音文件 (*.wav *.mid *.mp3);;Wav文件 (*.wav);;MIDI文件 (*.mid);;"
                       "MP3文件 (*.mp3);;所有文件 (*)");
    request.defaultSuffix = QStringLiteral("wav");
    const QString chosen = FileDialogs().choose(request);
    // An empty answer means nothing was chosen, and the name in the field stays.
    if (!chosen.isEmpty())
        lbledtfn_->setText(chosen);
}

void TFrmActCfg_Sound_PlaySound::TestSound()
{
    // The file a run plays, so a bare name is found in the sounds folder; a missing or broken file is
    // reported rather than let through the event loop.
    try {
        sound_.PlayMediaFile(SoundFilePath(Utf8(lbledtfn_->text()), soundsPath_));
    } catch (const std::exception& error) {
        ShowWarning(this, QString::fromStdString(error.what()));
    }
}

std::string TFrmActCfg_Sound_PlaySound::Params() const
{
    return SetStrValue("", "FileName", Utf8(lbledtfn_->text()));
}

TFrmActCfg_Sound_PCSpeaker::TFrmActCfg_Sound_PCSpeaker(const std::string& params, ISoundActions& sound,
                                                       std::function<void()> stopMusic, QWidget* owner)
    : ActionConfigDialog(QStringLiteral("PC喇叭设置"), owner), sound_(sound),
      stopMusic_(std::move(stopMusic)), cbbProject_(new QComboBox(this)), mmoMusic_(new QPlainTextEdit(this)),
      btnTest_(AddTestButton())
{
    cbbProject_->setObjectName(QStringLiteral("cbbProject"));
    mmoMusic_->setObjectName(QStringLiteral("mmoMusic"));
    for (const MelodyItem& item : kMelodies)
        cbbProject_->addItem(QString::fromUtf8(item.caption));
    auto* lbl3 = new QLabel(QStringLiteral("<a href=\"format\">（格式说明）</a>"), this);
    lbl3->setObjectName(QStringLiteral("lbl3"));
    lbl3->setCursor(Qt::PointingHandCursor);
    mmoMusic_->setToolTip(FormatText());
    mmoMusic_->setMinimumSize(320, 80);

    Body()->addWidget(new QLabel(QStringLiteral("请选择声音方案："), this));
    Body()->addWidget(cbbProject_);
    auto* labelRow = new QHBoxLayout;
    labelRow->addWidget(new QLabel(QStringLiteral("音乐定义字符串："), this));
    labelRow->addStretch();
    labelRow->addWidget(lbl3);
    Body()->addLayout(labelRow);
    Body()->addWidget(mmoMusic_);
    FinishLayout();

    // The link target "format" is just a marker: the label hands the click to this handler, which
    // shows the format text in a box.
    connect(lbl3, &QLabel::linkActivated, this, [this] { ShowInformation(this, FormatText()); });
    connect(mmoMusic_, &QPlainTextEdit::textChanged, this,
            [this] { btnTest_->setEnabled(!mmoMusic_->toPlainText().isEmpty()); });
    connect(btnTest_, &QPushButton::clicked, this, &TFrmActCfg_Sound_PCSpeaker::TestMusic);

    // The fallback state comes first and the stored values then override it. An unusable
    // MusicProject leaves this selection standing.
    cbbProject_->setCurrentIndex(kStartMelody);
    mmoMusic_->setEnabled(false);
    btnTest_->setEnabled(false);
    mmoMusic_->setPlainText(FromUtf8(Value(params, "MusicString")));
    const std::string project = Value(params, "MusicProject");
    // Starts as true because a blank MusicProject skips toInt and must still pass the check below.
    // Blank gives item 0, "3" gives item 3, while "abc" clears the flag and "9" fails the range
    // check, so both keep item 2.
    bool isNumber = true;
    const int item = IsBlank(project) ? kOwnMelody : FromUtf8(project).trimmed().toInt(&isNumber);
    if (isNumber && item >= 0 && item < cbbProject_->count())
        cbbProject_->setCurrentIndex(item);
    // ProjectChosen is not connected yet, so the editor's state has to be matched to the selection
    // here.
    mmoMusic_->setEnabled(cbbProject_->currentIndex() == kOwnMelody);
    // Only a choice by hand puts a built-in melody into the editor.
    connect(cbbProject_, &QComboBox::activated, this, &TFrmActCfg_Sound_PCSpeaker::ProjectChosen);
}

QString TFrmActCfg_Sound_PCSpeaker::FormatText()
{
    return QStringLiteral("自定义音乐字符串说明：\n"
                          "格式：(A1,B1;A2,B2)\n"
                          "A：代表音调(0-11分别为音调的1,#1,2,#2,3,#3,4,5,#5,6,#6,7)；-1 表示空拍\n"
                          "B：代码节拍数（以1/8拍为单位）\n"
                          "\n"
                          "如上定义，所以(0,1;2,1;4,2)\n"
                          "就表示：1/8拍的1 + 1/8拍的2 + 1/4拍的2（即 到来米）");
}

// Runs for a choice made by the user, not for setCurrentIndex, so opening the dialog keeps the
// stored MusicString even beside a built-in melody.
void TFrmActCfg_Sound_PCSpeaker::ProjectChosen(int item)
{
    mmoMusic_->setEnabled(item == kOwnMelody);
    // Item 0 has a null melody and is skipped, which leaves the editor's text in place. Choosing
    // item 1 and then item 0 thus makes "0,1;2,1;4,2" editable as a starting point for an own
    // melody.
    if (item > kOwnMelody && item < static_cast<int>(kMelodies.size()))
        mmoMusic_->setPlainText(QString::fromUtf8(kMelodies[static_cast<std::size_t>(item)].melody));
}

void TFrmActCfg_Sound_PCSpeaker::TestMusic()
{
    sound_.PlayMusicString(Utf8(mmoMusic_->toPlainText()));
}

void TFrmActCfg_Sound_PCSpeaker::accept()
{
    // Checked before the music is stopped: a refused OK keeps the dialog open and a test melody
    // running. A built-in choice passes without a look at the editor.
    if (cbbProject_->currentIndex() == kOwnMelody && IsBlankText(mmoMusic_->toPlainText())) {
        Refuse(mmoMusic_, QStringLiteral("请输入音乐定义字符串！"));
        return;
    }
    // Calling an empty std::function throws, so a dialog made without a stop function must skip
    // this.
    if (stopMusic_)
        stopMusic_();
    ActionConfigDialog::accept();
}

// QDialog routes Esc and the window's close button here as well, so a test melody ends on those
// paths too.
void TFrmActCfg_Sound_PCSpeaker::reject()
{
    if (stopMusic_)
        stopMusic_();
    ActionConfigDialog::reject();
}

std::string TFrmActCfg_Sound_PCSpeaker::Params() const
{
    std::string params;
    // The user's own melody is marked by leaving MusicProject out; the constructor reads a blank
    // value as item 0. MusicString is written in both cases, so it holds the notes of a built-in
    // choice as well.
    if (cbbProject_->currentIndex() != kOwnMelody)
        params = SetStrIntValue(params, "MusicProject", cbbProject_->currentIndex());
    return SetStrValue(params, "MusicString", Utf8(mmoMusic_->toPlainText()));
}

} // namespace almanest
