// The new-reminder wizard.
#include "ui/editor/NewReminderWizard.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <array>

namespace almanest {
namespace {

// A dialog steps through a stack of pages under a header whose two labels change with the page.
// Prior and Next ask the navigation object to move, and when it reports a move ShowPage copies its
// index to the stack, the button states and the header. The navigation object owns the position;
// the widgets mirror it. The constructor has to build the header, pages and buttons before its
// first ShowPage, which uses them.
constexpr int kPageCount = 4;
// Entry i here and in kPageComments belongs to page i of the stack, so a page inserted among the
// first three needs an entry at the same place in both.
const std::array<const char*, 3> kPageCaptions{"欢迎", "请输入提醒标题和内容", "提醒类型"};
const std::array<const char*, 3> kPageComments{"欢迎使用Lumenkai提醒向导！",
                                               "请在相应的编辑框中输入提醒标题和内容，并选择提醒的父群组",
                                               "请选择提醒类型，是仅提醒一次还是循环提醒多次"};
// The position plus one is the kind code used as button id: "天(&D)" at index 2 becomes 3.
const std::array<const char*, 6> kKindCaptions{"分(&M)", "小时(&H)", "天(&D)", "周(&W)", "月(&M)", "年(&Y)"};
// A one-based id, not an index into kKindCaptions.
constexpr int kYearKind = 6;

// The wizard header: a vertical gradient from the highlight colour to the window colour.
class GradientHeader : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        // Height and palette are read at each paint, so the gradient follows a resize or a change
        // of colours.
        QLinearGradient gradient(0, 0, 0, height());
        gradient.setColorAt(0, palette().color(QPalette::Highlight));
        gradient.setColorAt(1, palette().color(QPalette::Window));
        QPainter(this).fillRect(rect(), gradient);
    }
};

} // namespace

// The count given to the navigation must match the number of widgets added to the stack, since its
// page index goes straight to setCurrentIndex.
TFrmWizardNewRemind::TFrmWizardNewRemind(QWidget* owner) : QDialog(owner), navigation_(kPageCount)
{
    setWindowTitle("新建提醒向导");
    resize(513, 373);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(MakeHeader());
    pages_ = new QStackedWidget(this);
    pages_->setObjectName("pc");
    // The order of these calls fixes the page indexes: 0 welcome, 1 text, 2 kind, 3 the empty
    // page.
    pages_->addWidget(MakeWelcomePage());
    pages_->addWidget(MakeTextPage());
    pages_->addWidget(MakeKindPage());
    pages_->addWidget(new QWidget(pages_));
    layout->addWidget(pages_, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    prior_ = new QPushButton("<- 上一步", this);
    prior_->setObjectName("actPrior");
    next_ = new QPushButton("下一步 ->", this);
    next_->setObjectName("actNext");
    auto* cancel = new QPushButton("取消", this);
    cancel->setObjectName("actCancel");
    buttons->addWidget(prior_);
    buttons->addWidget(next_);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(prior_, &QPushButton::clicked, this, &TFrmWizardNewRemind::Prior);
    connect(next_, &QPushButton::clicked, this, &TFrmWizardNewRemind::Next);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Brings the buttons and header in line with the starting page; until this call both header
    // labels are empty.
    ShowPage();
}

QWidget* TFrmWizardNewRemind::MakeHeader()
{
    auto* header = new GradientHeader(this);
    header->setObjectName("jvgWizardHeader");
    auto* layout = new QVBoxLayout(header);
    headerCaption_ = new QLabel(header);
    // Starts from the label's own font so that the family and size stay and just the weight
    // changes.
    QFont bold = headerCaption_->font();
    bold.setBold(true);
    headerCaption_->setFont(bold);
    headerComment_ = new QLabel(header);
    layout->addWidget(headerCaption_);
    layout->addWidget(headerComment_);
    return header;
}

QWidget* TFrmWizardNewRemind::MakeWelcomePage()
{
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    auto* welcome = new QLabel(
        "    欢迎使用新建提醒向导，此向导能帮助您迅速、简单的新建一个提醒，不再为繁琐的提醒设置而发愁！",
        page);
    welcome->setWordWrap(true);
    layout->addWidget(welcome);
    layout->addStretch();
    auto* notShowAgain = new QCheckBox("以后不显示此页", page);
    notShowAgain->setObjectName("chkNotShowWelcome");
    layout->addWidget(notShowAgain);
    return page;
}

QWidget* TFrmWizardNewRemind::MakeTextPage()
{
    auto* page = new QWidget(this);
    auto* layout = new QFormLayout(page);
    auto* caption = new QLineEdit(page);
    caption->setObjectName("LabeledEdit1");
    layout->addRow("提醒名称：", caption);
    auto* note = new QPlainTextEdit(page);
    note->setObjectName("mmoNote");
    layout->addRow("内容：", note);
    auto* richText = new QCheckBox("富文本", page);
    richText->setObjectName("chkRichText");
    layout->addRow(richText);
    auto* group = new QComboBox(page);
    group->setObjectName("cbbParentGroup");
    layout->addRow("将该提醒放入哪一个类别：", group);
    auto* important = new QCheckBox("这个提醒非常重要", page);
    important->setObjectName("chk1");
    layout->addRow(important);
    auto* protect = new QCheckBox("我要对这个提醒密码保护", page);
    protect->setObjectName("chk2");
    layout->addRow(protect);
    return page;
}

QWidget* TFrmWizardNewRemind::MakeKindPage()
{
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    kinds_ = new QButtonGroup(page);
    for (int kind = 1; kind <= static_cast<int>(kKindCaptions.size()); ++kind) {
        auto* radio = new QRadioButton(kKindCaptions[kind - 1], page);
        // The explicit id is what RecurrenceKind returns; without one QButtonGroup would assign
        // negative ids.
        kinds_->addButton(radio, kind);
        layout->addWidget(radio);
    }
    // Must follow the loop, as button() finds the radio by the id given there.
    kinds_->button(kYearKind)->setChecked(true);
    layout->addStretch();
    return page;
}

QString TFrmWizardNewRemind::HeaderCaption() const
{
    return headerCaption_->text();
}

QString TFrmWizardNewRemind::HeaderComment() const
{
    return headerComment_->text();
}

int TFrmWizardNewRemind::RecurrenceKind() const
{
    // The result is 1 to 6 and not -1, because one radio is checked from the start and an
    // exclusive group lets the user move the choice but not clear it.
    return kinds_->checkedId();
}

void TFrmWizardNewRemind::Prior()
{
    if (navigation_.Back()) {
        ShowPage();
    }
}

void TFrmWizardNewRemind::Next()
{
    if (navigation_.Next()) {
        ShowPage();
    }
}

void TFrmWizardNewRemind::ShowPage()
{
    const int index = navigation_.PageIndex();
    pages_->setCurrentIndex(index);
    prior_->setEnabled(navigation_.CanGoBack());
    next_->setEnabled(navigation_.CanGoOn());
    // The last page has no header text: at index 3 the test 3 < 3 fails and the labels keep the
    // text last shown. Without the test the arrays would be read past their end.
    if (index < static_cast<int>(kPageCaptions.size())) {
        headerCaption_->setText(kPageCaptions[index]);
        headerComment_->setText(kPageComments[index]);
    }
}

void ShowNewRemindWizard(QWidget* owner)
{
    TFrmWizardNewRemind wizard(owner);
    // Set before exec, which would otherwise make the dialog modal to the whole application.
    wizard.setWindowModality(Qt::WindowModal);
    wizard.exec();
}

} // namespace almanest
