// The settings dialogs of the program-start action and of the four power actions.
#include "ui/actionsettings/ActionConfigSystem.h"

#include "foundation/text/StringRoutines.h"
#include "ui/services/FileDialogService.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <array>
#include <charconv>
#include <optional>

namespace almanest {
namespace {

// The whole text as a decimal integer, or nothing.
std::optional<int> ParseInt(const std::string& text)
{
    int value = 0;
    const auto* end = text.data() + text.size();
    // from_chars stops at the first character that does not fit and skips no blanks. "12" gives
    // 12, while "12a" stops early, " 1" and "+1" match nothing and a number too large for int
    // reports an error; all of these return nothing.
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc{} || stop != end)
        return std::nullopt;
    return value;
}

// Ties a row of the power dialog to its exit kind. Row numbers and enum values are separate
// numberings, so code converts through this table and does not cast one to the other.
struct PowerItem {
    const char* caption;
    TSystemExit exit;
};

// The items of the power dialog, in the order shown.
constexpr std::array<PowerItem, 4> kPowerItems{{
    {"关闭计算机", TSystemExit::Shutdown},
    {"重启计算机", TSystemExit::Reboot},
    {"注销当前用户", TSystemExit::Logoff},
    {"将计算机处于待机状态", TSystemExit::PowerState},
}};

// Turns an exit kind into its row. An exit missing from the table gives row 0, the shutdown item.
int PowerItemOf(TSystemExit exit)
{
    for (std::size_t item = 0; item < kPowerItems.size(); ++item) {
        if (kPowerItems[item].exit == exit)
            return static_cast<int>(item);
    }
    return 0;
}

} // namespace

std::string_view PowerActionName(TSystemExit exit)
{
    switch (exit) {
    case TSystemExit::Logoff:
        return "Action_Sys_Logoff";
    case TSystemExit::Reboot:
        return "Action_Sys_Reboot";
    case TSystemExit::PowerState:
        return "Action_Sys_PowerState";
    // Leaves the switch for the return below, which also gives a value outside the enum a name.
    case TSystemExit::Shutdown:
        break;
    }
    return "Action_Sys_Shutdown";
}

TFrmActCfg_Sys_RunExe::TFrmActCfg_Sys_RunExe(const std::string& params, QWidget* owner)
    : ActionConfigDialog(QStringLiteral("运行程序"), owner), lbledtFileName_(new QLineEdit(this)),
      lbledtParams_(new QLineEdit(this)), cbbShowType_(new QComboBox(this))
{
    lbledtFileName_->setObjectName(QStringLiteral("lbledtFileName"));
    lbledtParams_->setObjectName(QStringLiteral("lbledtParams"));
    cbbShowType_->setObjectName(QStringLiteral("cbbShowType"));
    auto* btnOpenFile = new QPushButton(QStringLiteral("..."), this);
    btnOpenFile->setObjectName(QStringLiteral("btnOpenFile"));
    // The item index is saved as ShowType, so this order is part of the stored format: 0 is the
    // normal window and 3 the hidden one.
    cbbShowType_->addItems(
        {QStringLiteral("普通"), QStringLiteral("最大化"), QStringLiteral("最小化"), QStringLiteral("隐藏")});

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("请输入程序路径或点击右边按钮选择程序："), this), 0, 0, 1, 2);
    grid->addWidget(lbledtFileName_, 1, 0);
    grid->addWidget(btnOpenFile, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("请输入参数："), this), 2, 0, 1, 2);
    grid->addWidget(lbledtParams_, 3, 0, 1, 2);
    auto* showRow = new QHBoxLayout;
    showRow->addWidget(new QLabel(QStringLiteral("显示方式："), this));
    showRow->addWidget(cbbShowType_);
    showRow->addStretch();
    grid->addLayout(showRow, 4, 0, 1, 2);
    Body()->addLayout(grid);
    lbledtFileName_->setMinimumWidth(320);
    FinishLayout();
    connect(btnOpenFile, &QPushButton::clicked, this, &TFrmActCfg_Sys_RunExe::ChooseProgram);

    lbledtFileName_->setText(FromUtf8(GetStrValue(params, "FileName", kActionParamsSeparator)));
    lbledtParams_->setText(FromUtf8(GetStrValue(params, "RunParams", kActionParamsSeparator)));
    const auto showType = ParseInt(GetStrValue(params, "ShowType", kActionParamsSeparator));
    // Text that is not a number, or one out of range such as "4", leaves the combo box on its
    // first item.
    if (showType && *showType >= 0 && *showType < cbbShowType_->count())
        cbbShowType_->setCurrentIndex(*showType);
}

void TFrmActCfg_Sys_RunExe::ChooseProgram()
{
    FileDialogRequest request;
    request.kind = FileDialogKind::Program;
    request.owner = this;
    // The system's programs when nothing is chosen yet.
    request.folder =
        IsBlankText(lbledtFileName_->text()) ? QStringLiteral("/usr/bin") : lbledtFileName_->text();
    request.filter = QStringLiteral("程序 (*)");
    const QString chosen = FileDialogs().choose(request);
    // An empty answer from the chooser keeps the program name already entered.
    if (!chosen.isEmpty())
        lbledtFileName_->setText(chosen);
}

void TFrmActCfg_Sys_RunExe::accept()
{
    // A blank name is the one thing refused here; whether the file exists is not checked.
    // Returning before the base accept() keeps the dialog from closing with OK.
    if (IsBlankText(lbledtFileName_->text())) {
        Refuse(lbledtFileName_, QStringLiteral("请输入或选择文件！"));
        return;
    }
    ActionConfigDialog::accept();
}

std::string TFrmActCfg_Sys_RunExe::Params() const
{
    // The string is built up in steps, each call taking the result of the one before.
    std::string params = SetStrValue("", "FileName", Utf8(lbledtFileName_->text()));
    // Blank arguments leave the RunParams key out altogether.
    if (!IsBlankText(lbledtParams_->text()))
        params = SetStrValue(params, "RunParams", Utf8(lbledtParams_->text()));
    return SetStrIntValue(params, "ShowType", cbbShowType_->currentIndex());
}

TFrmActCfg_Sys_Shutdown::TFrmActCfg_Sys_Shutdown(const std::string& params, TSystemExit blankItem,
                                                 QWidget* owner)
    : ActionConfigDialog(QStringLiteral("关机"), owner), cbbType_(new QComboBox(this)),
      chkForce_(new QCheckBox(QStringLiteral("强行关闭应用程序"), this))
{
    cbbType_->setObjectName(QStringLiteral("cbbType"));
    chkForce_->setObjectName(QStringLiteral("chkForce"));
    for (const PowerItem& item : kPowerItems)
        cbbType_->addItem(QString::fromUtf8(item.caption));
    Body()->addWidget(new QLabel(QStringLiteral("请选择关机类型："), this));
    Body()->addWidget(cbbType_);
    Body()->addWidget(chkForce_);
    FinishLayout();

    // A new action has no parameters yet, so the caller's exit kind decides the selection and the
    // force box stays unchecked. Any other text goes on to the keys below.
    if (IsBlank(params)) {
        cbbType_->setCurrentIndex(PowerItemOf(blankItem));
        return;
    }
    const auto exitFlag = ParseInt(GetStrValue(params, "ExitFlag", kActionParamsSeparator));
    // Without a readable ExitFlag the rest is not looked at: the first item stays selected and the
    // force box unchecked, even if isForce is present.
    if (!exitFlag)
        return;
    // The range is checked before the cast, because the number comes from stored text. A value
    // such as 7 keeps the first item, but isForce is still read.
    if (*exitFlag >= 0 && *exitFlag <= 3)
        cbbType_->setCurrentIndex(PowerItemOf(static_cast<TSystemExit>(*exitFlag)));
    // Exactly "1" counts as set; other texts, and a missing key, uncheck the box.
    chkForce_->setChecked(GetStrValue(params, "isForce", kActionParamsSeparator) == "1");
}

std::string TFrmActCfg_Sys_Shutdown::Params() const
{
    // Needs a current item, since -1 would index far outside the table. The constructor fills a
    // combo box that is not editable, which selects its first item by itself.
    const TSystemExit exit = kPowerItems[static_cast<std::size_t>(cbbType_->currentIndex())].exit;
    std::string params = SetStrValue("", "ActionName", PowerActionName(exit));
    // Stores the enum's number, not the row, so the order of the dialog's items can change without
    // touching saved parameters.
    params = SetStrIntValue(params, "ExitFlag", static_cast<int>(exit));
    return SetStrIntValue(params, "isForce", chkForce_->isChecked() ? 1 : 0);
}

} // namespace almanest
