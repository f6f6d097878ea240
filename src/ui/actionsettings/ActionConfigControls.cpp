// Parts the pop-up action settings dialogs share: reading and building params texts, the custom note,
// opacity, auto-close and show-position rows, and the skin lists of the skin folders.
#include "ui/actionsettings/ActionConfigControls.h"

#include "foundation/calendar/DateTime.h"
#include "foundation/text/StringRoutines.h"
#include "ui/widgets/WindowOpacity.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>
#include <system_error>

namespace almanest {

// Turns a params text into the state of controls and back again. Each row class pairs a Load,
// which reads its keys through ParamText and ParamInt, with a Write, which appends the same keys
// to the ParamsBuilder that the dialog hands from row to row. Values equal to a row's start state
// are mostly left out of the text. In return the note, opacity and auto-close rows keep their
// constructor state when their keys are missing, so Load expects a freshly built row. The skin
// helpers list picture or skin files as backslash paths and select one in a combo box.
std::string ParamText(std::string_view params, std::string_view name)
{
    return GetStrValue(params, name, kActionParamsSeparator);
}

std::optional<int> ParamInt(std::string_view params, std::string_view name)
{
    // The lowest 32-bit value stands for "no number", so a missing value and an unreadable one
    // take the same way out. A text that really holds -2147483648 therefore reads as nothing too.
    constexpr int32_t kNoNumber = std::numeric_limits<int32_t>::min();
    const int32_t value = StrToIntSafe(ParamText(params, name), kNoNumber);
    if (value == kNoNumber)
        return std::nullopt;
    return value;
}

void ParamsBuilder::Add(std::string_view name, std::string_view value)
{
    // The value goes in as it is, with no escaping here, so it must not contain the separator byte
    // that Text() puts between items.
    items_.Add(std::string(name) + "=" + std::string(value));
}

void ParamsBuilder::Add(std::string_view name, int value)
{
    // Stored as decimal text: Add("WinBlendValue", 200) becomes the item WinBlendValue=200.
    Add(name, std::to_string(value));
}

std::string ParamsBuilder::Text() const
{
    return StringsToStr(items_, kActionParamsSeparator);
}

namespace {

std::string LowerAscii(std::string text)
{
    // The byte is taken as unsigned char because tolower is undefined for negative values, which
    // the bytes of non-ASCII UTF-8 text have where plain char is signed.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string SkinItemOf(const std::filesystem::path& relative, bool keepExtension)
{
    std::filesystem::path item = relative;
    if (!keepExtension)
        item.replace_extension();
    // generic_string joins the parts with "/" on every platform, so one replacement is enough.
    // Without the extension, Blue/Main.ini becomes Blue\Main.
    std::string text = item.generic_string();
    std::replace(text.begin(), text.end(), '/', '\\');
    return text;
}

} // namespace

std::vector<std::string> FindSkinItems(const std::filesystem::path& folder,
                                       const std::vector<std::string>& extensions, bool keepExtension)
{
    std::vector<std::string> items;
    std::error_code error;
    // With the error code a missing or unreadable folder throws nothing; it sets `error`, the loop
    // is not entered and the list stays empty.
    std::filesystem::recursive_directory_iterator entry(folder, error);
    // An error while stepping ends the walk and keeps the items found so far. An error from
    // is_regular_file merely skips that entry, since increment sets `error` afresh before the next
    // test.
    for (; !error && entry != std::filesystem::recursive_directory_iterator(); entry.increment(error)) {
        if (!entry->is_regular_file(error))
            continue;
        // Only the file's extension is lowered, so callers must pass `extensions` in lower case
        // and with the dot: SKIN.PNG matches ".png" but would not match ".PNG".
        const std::string extension = LowerAscii(entry->path().extension().string());
        if (std::find(extensions.begin(), extensions.end(), extension) == extensions.end())
            continue;
        items.push_back(SkinItemOf(entry->path().lexically_relative(folder), keepExtension));
    }
    // Directory iteration has no defined order. The sort compares bytes, so "Zebra" comes before
    // "apple".
    std::sort(items.begin(), items.end());
    return items;
}

void FillSkinCombo(QComboBox& combo, const std::vector<std::string>& items, const std::string& selected)
{
    combo.clear();
    for (const std::string& item : items)
        combo.addItem(QString::fromStdString(item));
    // findText ignores letter case with this flag and gives -1 when there is no match, which
    // leaves the combo box with nothing selected.
    combo.setCurrentIndex(combo.findText(QString::fromStdString(selected), Qt::MatchFixedString));
}

namespace {

// A spin box whose unreadable text reads as its lower bound instead of being refused.
class ClampingSpinBox : public QSpinBox {
public:
    using QSpinBox::QSpinBox;

protected:
    // Accepting every text lets the user pass through half-typed or out-of-range input;
    // valueFromText then settles the value.
    QValidator::State validate(QString& /*input*/, int& /*pos*/) const override
    {
        return QValidator::Acceptable;
    }
    // With the range 5 to 600, "700" gives 600, "2" gives 5, and "abc" or an empty text gives 5. A
    // number too large for int fails to convert and so gives 5 as well.
    int valueFromText(const QString& text) const override
    {
        bool ok = false;
        const int value = text.trimmed().toInt(&ok);
        return ok ? std::clamp(value, minimum(), maximum()) : minimum();
    }
    // Shares the conversion with valueFromText, so the repaired text and the value read from it
    // agree.
    void fixup(QString& input) const override { input = QString::number(valueFromText(input)); }
};

} // namespace

QSpinBox* NewSpinField(int minimum, int maximum, int start, QWidget* parent)
{
    auto* spin = new ClampingSpinBox(parent);
    // The range must come before the value: a new QSpinBox ends at 99, and a larger start value
    // would be cut to that.
    spin->setRange(minimum, maximum);
    spin->setValue(start);
    return spin;
}

CustomNoteRow::CustomNoteRow(QWidget* parent)
    : QWidget(parent), chkCustomNote_(new QCheckBox("自定义提醒内容", this)),
      mmoNote_(new QPlainTextEdit(this))
{
    chkCustomNote_->setObjectName("chkCustomNote");
    mmoNote_->setObjectName("mmoNote");
    mmoNote_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(chkCustomNote_);
    layout->addWidget(mmoNote_);
    // The box starts unchecked and toggled fires only on a change, so the memo has to be hidden by
    // hand once.
    mmoNote_->setVisible(false);
    connect(chkCustomNote_, &QCheckBox::toggled, mmoNote_, &QWidget::setVisible);
}

void CustomNoteRow::Load(std::string_view params)
{
    if (ParamText(params, "isCustomNote") != "1")
        return;
    // Checking the box fires toggled, which also shows the memo.
    chkCustomNote_->setChecked(true);
    mmoNote_->setPlainText(QString::fromStdString(ParamText(params, "CustomNote")));
}

void CustomNoteRow::Write(ParamsBuilder& params) const
{
    // An unchecked box writes neither key, so text still standing in the hidden memo is dropped on
    // OK.
    if (!chkCustomNote_->isChecked())
        return;
    params.Add("isCustomNote", "1");
    // Lines are stored separated by CR LF, as typed notes always were.
    params.Add("CustomNote", mmoNote_->toPlainText().replace("\n", "\r\n").toStdString());
}

BlendRow::BlendRow(int tickInterval, QWidget* parent)
    : QWidget(parent), tckbBlend_(new QSlider(Qt::Horizontal, this))
{
    tckbBlend_->setObjectName("tckbBlend");
    tckbBlend_->setRange(0, 255);
    tckbBlend_->setSingleStep(5);
    tckbBlend_->setPageStep(5);
    tckbBlend_->setTickInterval(tickInterval);
    tckbBlend_->setTickPosition(QSlider::TicksBelow);
    // Set after the range, because a new slider ends at 99 and would cut 255 down to it.
    tckbBlend_->setValue(255);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel("透明度：", this));
    layout->addWidget(tckbBlend_);
    // The slider and its caption are enabled only where the window system can make a window translucent.
    setEnabled(WindowOpacitySupported());
}

void BlendRow::Load(std::string_view params)
{
    // The slider clamps what it is given: 300 becomes 255 and -5 becomes 0. A missing value leaves
    // the start value 255.
    if (const std::optional<int> blend = ParamInt(params, "WinBlendValue"))
        tckbBlend_->setValue(*blend);
}

void BlendRow::Write(ParamsBuilder& params) const
{
    // A disabled slider still holds its value, so a stored opacity survives a round through the
    // dialog even where windows cannot be translucent.
    if (tckbBlend_->value() < 255)
        params.Add("WinBlendValue", tckbBlend_->value());
}

namespace {
// Both the start value of the spin field and the value that Write may leave out. The two must stay
// the same, or a missing AutoCloseSec would load as another number than the one left out.
constexpr int kAutoCloseStart = 15;
}

AutoCloseRow::AutoCloseRow(const QString& noCloseCaption, bool alwaysWriteSeconds, QWidget* parent)
    : QWidget(parent), alwaysWriteSeconds_(alwaysWriteSeconds), rbAutoClose_(new QRadioButton("在", this)),
      rbNoClose_(new QRadioButton(noCloseCaption, this)),
      seAutoClose_(NewSpinField(5, 600, kAutoCloseStart, this))
{
    rbAutoClose_->setObjectName("rbAutoClose");
    rbNoClose_->setObjectName("rbNoClose");
    seAutoClose_->setObjectName("seAutoClose");
    // Both radio buttons have this row as parent, so Qt treats them as one exclusive group and
    // checking one clears the other.
    rbAutoClose_->setChecked(true);
    auto* autoLine = new QHBoxLayout;
    autoLine->addWidget(rbAutoClose_);
    autoLine->addWidget(seAutoClose_);
    autoLine->addWidget(new QLabel("秒后自动关闭窗口", this));
    autoLine->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(autoLine);
    layout->addWidget(rbNoClose_);
}

void AutoCloseRow::Load(std::string_view params)
{
    // Only "0" selects the no-close choice; a missing isAutoClose means closing automatically. The
    // seconds are not read in this case, so the field keeps 15.
    if (ParamText(params, "isAutoClose") == "0") {
        rbNoClose_->setChecked(true);
        return;
    }
    if (const std::optional<int> seconds = ParamInt(params, "AutoCloseSec"))
        seAutoClose_->setValue(*seconds);
}

void AutoCloseRow::Write(ParamsBuilder& params) const
{
    // Without alwaysWriteSeconds_, 15 seconds writes nothing and 30 writes AutoCloseSec=30. With
    // it, 15 is written as well.
    if (rbNoClose_->isChecked())
        params.Add("isAutoClose", "0");
    else if (alwaysWriteSeconds_ || seAutoClose_->value() != kAutoCloseStart)
        params.Add("AutoCloseSec", seAutoClose_->value());
}

namespace {

struct ShowPosItem {
    const char* caption;
    const char* value; // nothing for the default corner
};

// The combo box is filled in this order and its index leads back into this table, so
// kDefaultShowPos (3) and ShowPosRow::kCustom (5) must follow any reordering.
constexpr ShowPosItem kShowPosItems[] = {
    {"屏幕左上角", "TopLeft"}, {"屏幕左下角", "BottomLeft"}, {"屏幕右上角", "TopRight"},
    {"屏幕右下角", nullptr},   {"屏幕中央", "Center"},       {"自定义...", "Custom"},
};
constexpr int kDefaultShowPos = 3;

// Trims as Write does, so " -20 " passes and is stored as -20, while an empty text or "1.5" fails.
bool IsInteger(const QString& text)
{
    bool ok = false;
    text.trimmed().toInt(&ok);
    return ok;
}

} // namespace

ShowPosRow::ShowPosRow(QWidget* parent)
    : QWidget(parent), cbbShowPos_(new QComboBox(this)), edtShowPosX_(new QLineEdit(this)),
      edtShowPosY_(new QLineEdit(this)), customFields_(new QWidget(this))
{
    cbbShowPos_->setObjectName("cbbShowPos");
    edtShowPosX_->setObjectName("edtShowPosX");
    edtShowPosY_->setObjectName("edtShowPosY");
    for (const ShowPosItem& item : kShowPosItems)
        cbbShowPos_->addItem(item.caption);
    cbbShowPos_->setCurrentIndex(kDefaultShowPos);
    auto* fields = new QHBoxLayout(customFields_);
    fields->setContentsMargins(0, 0, 0, 0);
    fields->addWidget(new QLabel("X：", customFields_));
    fields->addWidget(edtShowPosX_);
    fields->addWidget(new QLabel("Y：", customFields_));
    fields->addWidget(edtShowPosY_);
    auto* line = new QHBoxLayout;
    line->addWidget(new QLabel("显示位置：", this));
    line->addWidget(cbbShowPos_, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(line);
    layout->addWidget(customFields_);
    connect(cbbShowPos_, &QComboBox::currentIndexChanged, this, &ShowPosRow::ShowCustomFields);
    // The index was set before the connection was made, so this call hides the X and Y fields for
    // the first time.
    ShowCustomFields();
}

void ShowPosRow::ShowCustomFields()
{
    customFields_->setVisible(cbbShowPos_->currentIndex() == kCustom);
}

void ShowPosRow::Load(std::string_view params)
{
    const std::string value = ParamText(params, "ShowPos");
    int index = kDefaultShowPos;
    for (int i = 0; i < static_cast<int>(std::size(kShowPosItems)); ++i) {
        const char* itemValue = kShowPosItems[i].value;
        // The default corner has no value to compare with and is skipped; a missing or unknown
        // ShowPos ends up there because `index` starts at it. "topleft" matches "TopLeft" and
        // gives 0.
        if (itemValue != nullptr && LowerAscii(value) == LowerAscii(itemValue))
            index = i;
    }
    cbbShowPos_->setCurrentIndex(index);
    if (index == kCustom) {
        edtShowPosX_->setText(QString::fromStdString(ParamText(params, "ShowPosX")));
        edtShowPosY_->setText(QString::fromStdString(ParamText(params, "ShowPosY")));
    }
}

void ShowPosRow::Write(ParamsBuilder& params) const
{
    const int index = cbbShowPos_->currentIndex();
    // The test for -1, no selection, must come first, as the index is then used on the table.
    if (index < 0 || kShowPosItems[index].value == nullptr)
        return;
    if (index != kCustom) {
        params.Add("ShowPos", kShowPosItems[index].value);
        return;
    }
    // The three keys are written together or not at all; without them the next Load selects the
    // default corner.
    if (!IsInteger(edtShowPosX_->text()) || !IsInteger(edtShowPosY_->text()))
        return;
    params.Add("ShowPos", "Custom");
    params.Add("ShowPosX", edtShowPosX_->text().trimmed().toStdString());
    params.Add("ShowPosY", edtShowPosY_->text().trimmed().toStdString());
}

TScheduleInfo TestReminder(std::string_view params, std::string& testParams)
{
    TScheduleInfo info;
    // The record is initialised first, so the assignments below are not overwritten. The caller's
    // `params` stays as it is; the test flag goes into the copy that both `testParams` and Actions
    // receive.
    InitScheduleInfo(info);
    info.ID = -1;
    info.Caption = "测试提醒";
    info.Descript = "这是一个测试提醒！";
    info.LastTriggered = Now();
    testParams = SetStrIntValue(params, "isTestAction", 1);
    info.Actions = testParams;
    return info;
}

} // namespace almanest
