// The network time dialog "网络对时".
#include "ui/nettime/NetTimeDialog.h"

#include "foundation/calendar/SystemClockSetter.h"
#include "foundation/net/MailAndNetTime.h"
#include "foundation/settings/IniKeys.h"
#include "store/accounts/SessionPaths.h"
#include "ui/nettime/NetTimeDifference.h"
#include "ui/services/MessageBoxService.h"
#include "ui/widgets/OkCancelRow.h"
#include "ui/widgets/ToolBarImages.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <exception>

namespace almanest {

namespace {

// Measures how far the local clock is from a chosen server and corrects it on request. CheckServer
// stores the offset, and Confirm later subtracts it from the clock as it stands at that moment. An
// offset of 0 means nothing to correct, which is also the state before a check and after a failed
// one, so OK then simply closes the dialog. The server name goes to the user's settings file after
// a successful check and is put back in the field at the next opening.
inline constexpr char kServerSection[] = "system";
inline constexpr char kServerKey[] = "AdjustNetTimeServer";
inline constexpr char kShownTimeFormat[] = "yyyy-mm-dd hh:nn:ss.zzz";

// Public time servers offered besides the configured default.
const char* const kPublicServers[] = {
    "cn.pool.ntp.org",  "asia.pool.ntp.org", "ntp.aliyun.com",  "ntp.tencent.com",     "ntp.ntsc.ac.cn",
    "time.windows.com", "time.apple.com",    "time.google.com", "time.cloudflare.com", "time.nist.gov",
    "0.pool.ntp.org",   "1.pool.ntp.org",    "2.pool.ntp.org",  "3.pool.ntp.org",      "pool.ntp.org",
};
// Limit for the whole list, the configured default included. If the default is one of the 15
// public names it is listed once and all fit; if it is not, only 14 of them fit and the last is
// left out.
inline constexpr int kOfferedServers = 15;

QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

} // namespace

QStringList NetTimeServerChoices()
{
    QStringList servers{Q(NetTimeServerName(""))};
    for (const char* server : kPublicServers) {
        if (servers.size() < kOfferedServers && !servers.contains(QLatin1String(server))) {
            servers << QLatin1String(server);
        }
    }
    return servers;
}

TFrmAdjustNetTime::TFrmAdjustNetTime(std::string settingFile, QWidget* parent)
    : QDialog(parent), settingFile_(std::move(settingFile)), cbbServer_(new QComboBox(this)),
      btnAdjust_(new QPushButton(QStringLiteral("校对"), this)), lblNowTime_(new QLabel(this)),
      lblNetTime_(new QLabel(this)), lblInterval_(new QLabel(this)),
      btnOK_(new QPushButton(QStringLiteral("确定"), this)),
      btnCancel_(new QPushButton(QStringLiteral("取消"), this))
{
    setWindowTitle(QStringLiteral("网络对时"));
    setWindowModality(Qt::WindowModal);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto* lbl1 = new QLabel(QStringLiteral("如果系统时间不正确，可以使用网络校时功能。\n"
                                           "它将连接Internet上的时间服务器，并校正本机的时间。"),
                            this);
    auto* grp1 = new QGroupBox(QStringLiteral("网络校时："), this);
    auto* grid = new QGridLayout(grp1);
    cbbServer_->setEditable(true);
    cbbServer_->addItems(NetTimeServerChoices());
    cbbServer_->setCurrentIndex(0);
    cbbServer_->setMinimumWidth(220);
    grid->addWidget(new QLabel(QStringLiteral("时间服务器："), grp1), 0, 0);
    grid->addWidget(cbbServer_, 0, 1);
    grid->addWidget(btnAdjust_, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("当前系统时间："), grp1), 1, 0);
    grid->addWidget(lblNowTime_, 1, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("网络的时间："), grp1), 2, 0);
    grid->addWidget(lblNetTime_, 2, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("相对服务器上的标准时间，本机的时间"), grp1), 3, 0, 1, 2);
    grid->addWidget(lblInterval_, 3, 2);

    btnOK_->setDefault(true);
    auto* buttons = NewOkCancelRow(btnOK_, btnCancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lbl1);
    layout->addWidget(grp1);
    layout->addLayout(buttons);
    // The dialog follows its layout's size hint, so it resizes itself when the result labels
    // receive text.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    SetOkCancelGlyphs(btnOK_, btnCancel_);
    lblNowTime_->setText(Q(FormatDateTime("yyyy-mm-dd hh:nn:ss", Now())));
    if (!settingFile_.empty()) {
        const std::string lastServer = IniReadString(kServerSection, kServerKey, "", settingFile_);
        if (!lastServer.empty()) {
            // The box is editable, so this shows the remembered name even if it is not among the
            // offered ones.
            cbbServer_->setCurrentText(Q(lastServer));
        }
    }

    connect(btnAdjust_, &QPushButton::clicked, this, &TFrmAdjustNetTime::CheckServer);
    connect(btnOK_, &QPushButton::clicked, this, &TFrmAdjustNetTime::Confirm);
    connect(btnCancel_, &QPushButton::clicked, this, &QDialog::reject);
}

void TFrmAdjustNetTime::CheckServer()
{
    const std::string server = cbbServer_->currentText().trimmed().toStdString();
    TDateTime serverTime = 0;
    try {
        serverTime = GetNetTime(NetTimeServerName(server));
    } catch (const std::exception&) {
        // A failure also discards the result of an earlier successful check, so OK afterwards
        // leaves the clock alone.
        offsetMSecs_ = 0;
        lblNetTime_->clear();
        lblInterval_->clear();
        MessageBoxes().show({this, windowTitle(), QStringLiteral("连接服务器失败！"), QMessageBox::Warning});
        return;
    }
    if (!settingFile_.empty()) {
        // Stored as typed, not as resolved by NetTimeServerName. An empty field is stored empty,
        // and the next opening then stays on the first entry of the list.
        IniWriteString(kServerSection, kServerKey, server, settingFile_);
    }
    // Read after the reply and not before the request; otherwise the wait for the server would
    // make the local clock look slow.
    const TDateTime now = Now();
    lblNowTime_->setText(Q(FormatDateTime(kShownTimeFormat, now)));
    lblNetTime_->setText(Q(FormatDateTime(kShownTimeFormat, serverTime)));
    offsetMSecs_ = ClockOffsetMSecs(now, serverTime);
    lblInterval_->setText(Q(NetTimeDifferenceText(offsetMSecs_)));
}

void TFrmAdjustNetTime::Confirm()
{
    if (offsetMSecs_ != 0) {
        const auto setter = InstalledSystemClockSetter();
        // The offset is applied to a fresh reading, so the time spent in the dialog is not lost.
        // With an offset of 2500 (clock ahead) and OK pressed at 10:00:10.000, the clock is set to
        // 10:00:07.500.
        const TDateTime corrected = MSecsToDateTime(DateTimeToMSecs(Now()) - offsetMSecs_);
        // No installed setter counts as a failure like a refused change. The dialog stays open and
        // keeps the offset, so OK can be pressed again.
        if (setter == nullptr || !setter->SetLocalDateTime(corrected)) {
            MessageBoxes().show(
                {this, windowTitle(), QStringLiteral("设置系统时间失败！"), QMessageBox::Warning});
            return;
        }
        // The correction is used up; kept, it would shift the clock a second time if Confirm ran
        // again.
        offsetMSecs_ = 0;
    }
    accept();
}

void ShowAdjustNetTimeDialog(QWidget* parent)
{
    TFrmAdjustNetTime dialog(g_SettingFile, parent);
    dialog.exec();
}

} // namespace almanest
