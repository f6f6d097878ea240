// The diary page: opening, creating, saving, deleting and searching the pages of the days, the tree of days,
// the calendar and the commands of the editor.
#include "ui/diary/DiaryPage.h"

#include "foundation/calendar/DateTime.h"
#include "platform/processes/QtCommandRunner.h"
#include "store/diary/DiaryError.h"
#include "store/diary/DiaryFolder.h"
#include "store/diary/DiaryPageFile.h"
#include "ui/diary/DiaryFindDialog.h"
#include "ui/diary/DiaryHtmlEditor.h"
#include "ui/diary/OldDiaryConversion.h"
#include "ui/diary/SelectDiaryDateDialog.h"
#include "ui/monthcalendar/MonthCalendar.h"
#include "ui/services/FileDialogService.h"
#include "ui/services/MessageBoxService.h"
#include "ui/today/TodayPage.h"
#include "ui/widgets/ChooserDialogs.h"
#include "ui/widgets/FontSetup.h"
#include "ui/widgets/RollUpPanel.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QImageReader>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <utility>

namespace almanest {

namespace {

// Holds the eight-digit day key, such as 20240315, on a day's tree item. Year and month items
// never get it, so reading it there yields an empty string, which is how the handlers tell days
// from folders.
constexpr int kDayKeyRole = Qt::UserRole;
// True on days found by the last search; TreeSelectionChanged reads it to decide whether to look
// for the search text in the opened page.
constexpr int kHitRole = Qt::UserRole + 1;

// The position of a hint is the number of its picture file: index 2, "晴", belongs to 2.png or
// 2.bmp. Inserting or reordering entries would put captions on the wrong pictures.
const char* const kWeatherHints[] = {"雷雨", "多云见晴", "晴", "晴见多云", "雪", "阴", "雨", "多云"};
// Numbered like the weather hints: index 9, "爱", belongs to 9.png or 9.bmp of the face folder.
const char* const kFaceHints[] = {"愤怒", "便便", "得意", "哭泣", "坏蛋", "羡慕", "恐怖", "呲牙", "杀无赦",
                                  "爱",   "猪头", "呕吐", "怀疑", "惊讶", "衰",   "害羞", "困乏", "微笑",
                                  "抽烟", "乏味", "汗颜", "难过", "瘪嘴", "鄙视", "称赞"};

// Takes the array by reference, so its length is kept and the loop needs no count or end marker.
QStringList Texts(const auto& list)
{
    QStringList texts;
    for (const char* text : list)
        texts << QString::fromUtf8(text);
    return texts;
}

// Strings pass between the widgets and the store as UTF-8 in both directions, here and in S.
QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

std::string S(const QString& text)
{
    return text.toStdString();
}

// Cuts the key by position: "20240315" gives 2024, 03 and 15. Nothing is checked here, so the key
// must already have passed IsDiaryDayKey or come from an opened day.
TDateTime DateOfKey(const QString& key)
{
    return EncodeDate(key.left(4).toInt(), key.mid(4, 2).toInt(), key.mid(6, 2).toInt());
}

// Asks Yes or No with the warning icon under the caption "询问".
bool Ask(QWidget* owner, const QString& text)
{
    MessageRequest request;
    request.owner = owner;
    request.title = QStringLiteral("询问");
    request.text = text;
    request.icon = QMessageBox::Warning;
    request.buttons = QMessageBox::Yes | QMessageBox::No;
    // No is the default button, so pressing Enter by habit does not confirm a deletion or create a
    // page.
    request.defaultButton = QMessageBox::No;
    return MessageBoxes().show(request) == QMessageBox::Yes;
}

// The columns and rows of a new table ("插入表格"); false when cancelled.
bool InputTableSize(QWidget* owner, int& columns, int& rows)
{
    // The outputs are set before the dialog runs, so they hold 2 by 2 even when the function
    // returns false.
    columns = 2;
    rows = 2;
    QDialog dialog(owner);
    dialog.setWindowTitle(QStringLiteral("插入表格"));
    auto* form = new QFormLayout(&dialog);
    auto* columnsBox = new QSpinBox(&dialog);
    auto* rowsBox = new QSpinBox(&dialog);
    for (QSpinBox* box : {columnsBox, rowsBox}) {
        // The range keeps both counts between 1 and 99, so an accepted table has at least one
        // cell.
        box->setRange(1, 99);
        box->setValue(2);
    }
    form->addRow(QStringLiteral("列数："), columnsBox);
    form->addRow(QStringLiteral("行数："), rowsBox);
    auto* buttons = new QDialogButtonBox(&dialog);
    // The captions are added by hand, and the role given to each button decides whether the box
    // emits accepted or rejected.
    buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    form->addRow(buttons);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    columns = columnsBox->value();
    rows = rowsBox->value();
    return true;
}

} // namespace

// The order of construction matters: the actions capture the editor pointer, and both sides look
// up finished actions by name for their menus and tool bar. So the editor comes first, then the
// actions, then the two sides.
DiaryPage::DiaryPage(const std::filesystem::path& userFolder, const std::filesystem::path& pictureFolder,
                     QWidget* parent)
    : QWidget(parent), store_(userFolder), pictureFolder_(pictureFolder),
      commands_(std::make_unique<QtCommandRunner>())
{
    editor_ = new DiaryHtmlEditor(this);
    editor_->setObjectName(QStringLiteral("HtmlEdit1"));
    // The last two subfolder names must match those given to FillPictureMenu, since the pictures
    // of those menus are inserted from there.
    editor_->SetTrustedFolders({Q(store_.ImageFolder().string()), Q(store_.Folder().string()),
                                Q((pictureFolder_ / "WeatherIcons").string()),
                                Q((pictureFolder_ / "Face").string())});
    CreateActions();
    auto* splitter = new QSplitter(this);
    splitter->addWidget(CreateLeftSide());
    splitter->addWidget(CreateRightSide());
    splitter->setStretchFactor(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter);
    // No day is open yet, so typed text would belong to no page. LoadOrCreate lifts this once a
    // day has been loaded.
    editor_->setReadOnly(true);
}

// Defined here, where QPrinter and CommandRunner are complete types, which destroying their
// unique_ptr members requires.
DiaryPage::~DiaryPage() = default;

// Registers the action under its name, which is also its object name. The menus and the tool bar
// find it by this string, so a renamed action must be renamed there too. Without a hint the
// caption serves as the tool tip.
QAction* DiaryPage::NewAction(const QString& name, const QString& caption, const QString& hint)
{
    auto* action = new QAction(caption, this);
    action->setObjectName(name);
    action->setToolTip(hint.isEmpty() ? caption : hint);
    actions_.insert(name, action);
    return action;
}

void DiaryPage::CreateActions()
{
    DiaryHtmlEditor* e = editor_;
    // Passing the page as context ends each connection when the page is destroyed, so no slot runs
    // on a deleted object.
    const auto on = [this](QAction* action, auto slot) { connect(action, &QAction::triggered, this, slot); };
    auto* save = NewAction(QStringLiteral("Act_Save"), QStringLiteral("保 存"));
    save->setShortcut(QKeySequence::Save);
    // The shortcut works only while the focus is in the page or one of its children, so it does
    // not compete with other parts of the window. This depends on the action being added to the
    // page, as the loop at the end of this method does.
    save->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    on(save, [this] { Save(); });
    on(NewAction(QStringLiteral("Act_New"), QStringLiteral("新 建")), [e] { e->New(); });
    on(NewAction(QStringLiteral("Act_Cut"), QStringLiteral("剪 切")), [e] { e->cut(); });
    on(NewAction(QStringLiteral("Act_Copy"), QStringLiteral("复 制")), [e] { e->copy(); });
    on(NewAction(QStringLiteral("Act_Paste"), QStringLiteral("粘 贴")), [e] { e->paste(); });
    on(NewAction(QStringLiteral("Act_Delete"), QStringLiteral("删 除")), [e] { e->DeleteSelection(); });
    on(NewAction(QStringLiteral("Act_Removeformat"), QStringLiteral("清除格式")), [e] { e->RemoveFormat(); });
    on(NewAction(QStringLiteral("Act_Undo"), QStringLiteral("撒 消")), [e] { e->undo(); });
    on(NewAction(QStringLiteral("Act_Redo"), QStringLiteral("重 做")), [e] { e->redo(); });
    on(NewAction(QStringLiteral("Act_SelectAll"), QStringLiteral("全 选")), [e] { e->selectAll(); });
    on(NewAction(QStringLiteral("Act_Unselect"), QStringLiteral("取消全选")), [e] { e->Unselect(); });
    on(NewAction(QStringLiteral("Act_Bold"), QStringLiteral("粗 体")), [e] { e->ToggleBold(); });
    on(NewAction(QStringLiteral("Act_Italic"), QStringLiteral("斜 体")), [e] { e->ToggleItalic(); });
    on(NewAction(QStringLiteral("Act_Underline"), QStringLiteral("下划线")), [e] { e->ToggleUnderline(); });
    on(NewAction(QStringLiteral("Act_ForeColor"), QStringLiteral("字体颜色"),
                 QStringLiteral("设置当前字体颜色")),
       [this, e] {
           // A cancelled colour dialog returns no value, and the text keeps its colour. Black is
           // only the starting choice.
           if (const std::optional<QColor> color = ChooseColor(Qt::black, this))
               e->SetForeColor(*color);
       });
    on(NewAction(QStringLiteral("Act_BackColor"), QStringLiteral("背景颜色"),
                 QStringLiteral("设置当前选中区的背景颜色。")),
       [this, e] {
           if (const std::optional<QColor> color = ChooseColor(Qt::white, this))
               e->SetBackColor(*color);
       });
    on(NewAction(QStringLiteral("Act_JustifyLeft"), QStringLiteral("左对齐")),
       [e] { e->SetAlignment(Qt::AlignLeft); });
    on(NewAction(QStringLiteral("Act_JustifyCenter"), QStringLiteral("居中")),
       [e] { e->SetAlignment(Qt::AlignHCenter); });
    on(NewAction(QStringLiteral("Act_JustifyRight"), QStringLiteral("右对齐")),
       [e] { e->SetAlignment(Qt::AlignRight); });
    on(NewAction(QStringLiteral("Act_JustifyFull"), QStringLiteral("两端对齐")),
       [e] { e->SetAlignment(Qt::AlignJustify); });
    on(NewAction(QStringLiteral("Act_InsertOrderedList"), QStringLiteral("序 号")),
       [e] { e->ToggleOrderedList(); });
    auto* print = NewAction(QStringLiteral("Act_Print"), QStringLiteral("打印"));
    print->setShortcut(QKeySequence::Print);
    print->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    on(print, [this] { Print(); });
    on(NewAction(QStringLiteral("Act_PrintPreview"), QStringLiteral("打印预览")), [this] { PrintPreview(); });
    on(NewAction(QStringLiteral("Act_InsertImage"), QStringLiteral("插入图片")), [this] { InsertPicture(); });
    on(NewAction(QStringLiteral("Act_InsertLink"), QStringLiteral("插入超级链接")),
       [this] { InsertLinkAsked(); });
    on(NewAction(QStringLiteral("act_Find"), QStringLiteral("当前查找")), [this] { ShowFindDialog(); });
    on(NewAction(QStringLiteral("Act_InsertTable"), QStringLiteral("插入表格")),
       [this] { InsertTableAsked(); });
    on(NewAction(QStringLiteral("Act_InsertDate"), QStringLiteral("插入日期")),
       [e] { e->InsertText(Q(FormatDateTime("yyyy-mm-dd hh:nn:ss", Now()))); });
    on(NewAction(QStringLiteral("Act_InsertRule"), QStringLiteral("插入分隔符")),
       [e] { e->InsertHorizontalRule(); });
    on(NewAction(QStringLiteral("act_input"), QStringLiteral("导入日记")), [this] { ImportPage(); });
    on(NewAction(QStringLiteral("act_output"), QStringLiteral("导出日记")), [this] { ExportPage(); });
    on(NewAction(QStringLiteral("ActCreateDaybook"), QStringLiteral("创建日记")),
       [this] { CreateDaybook(); });
    on(NewAction(QStringLiteral("ActGotoToday"), QStringLiteral("转到今天")), [this] { GotoToday(); });
    on(NewAction(QStringLiteral("ActDeleteDaybook"), QStringLiteral("删除日记")),
       [this] { DeleteCurrentDay(); });
    // The tree does not exist yet at this point; the lambda reaches it through the page when
    // triggered, by which time CreateLeftSide has set it.
    on(NewAction(QStringLiteral("ActExpandAll"), QStringLiteral("全部展开")), [this] { tree_->expandAll(); });
    on(NewAction(QStringLiteral("ActCollapseAll"), QStringLiteral("全部收缩")),
       [this] { tree_->collapseAll(); });
    // Adding the actions to the page makes their shortcuts work even for commands that sit in no
    // visible menu. The const view keeps the loop from detaching the shared Qt container.
    for (QAction* action : std::as_const(actions_))
        addAction(action);
}

// Builds the search row, the calendar and the tree of days. It needs CreateActions to have run,
// because the context menu is filled with registered actions.
QWidget* DiaryPage::CreateLeftSide()
{
    auto* side = new QWidget(this);
    auto* layout = new QVBoxLayout(side);
    auto* searchRow = new QHBoxLayout;
    searchEdit_ = new QLineEdit(side);
    searchEdit_->setObjectName(QStringLiteral("RzEdit1"));
    searchEdit_->setToolTip(QStringLiteral("输入你需要全文查找的内容"));
    searchEdit_->setPlaceholderText(QStringLiteral("输入全文查找的内容"));
    auto* searchButton = new QPushButton(QStringLiteral("全文检索"), side);
    searchButton->setObjectName(QStringLiteral("RzBitBtn1"));
    searchButton->setToolTip(QStringLiteral("在所有日记中查找..."));
    // Shared by the button and the Enter key, so both trim the text in the same way before
    // searching.
    const auto search = [this] { Search(searchEdit_->text().trimmed()); };
    connect(searchButton, &QPushButton::clicked, this, search);
    connect(searchEdit_, &QLineEdit::returnPressed, this, search);
    searchRow->addWidget(searchEdit_);
    searchRow->addWidget(searchButton);
    layout->addLayout(searchRow);

    auto* calendarPanel =
        new RollUpPanel(QStringLiteral("日历"), QStringLiteral("树状列表"), QStringLiteral("日历列表"), side);
    calendarPanel->setObjectName(QStringLiteral("bsSkinExPanel1"));
    calendar_ = new TlkMonthCalendar(side);
    calendar_->setObjectName(QStringLiteral("lkdtpDate"));
    calendar_->setMinimumSize(220, 180);
    connect(calendar_, &TlkMonthCalendar::calendarClicked, this, &DiaryPage::CalendarDayClicked);
    calendarPanel->SetContent(calendar_);
    layout->addWidget(calendarPanel);

    tree_ = new QTreeWidget(side);
    tree_->setObjectName(QStringLiteral("RzTreeView1"));
    tree_->setHeaderHidden(true);
    tree_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(tree_, &QTreeWidget::itemSelectionChanged, this, &DiaryPage::TreeSelectionChanged);
    auto* treeMenu = new QMenu(tree_);
    for (const char* name :
         {"ActCreateDaybook", "ActGotoToday", "ActDeleteDaybook", "", "ActExpandAll", "ActCollapseAll"}) {
        if (*name == '\0')
            treeMenu->addSeparator();
        else
            treeMenu->addAction(action(QString::fromLatin1(name)));
    }
    connect(tree_, &QTreeWidget::customContextMenuRequested, this, [this, treeMenu](QPoint at) {
        QTreeWidgetItem* item = tree_->itemAt(at);
        // Whether deleting is offered is worked out before the item is made current. Making it
        // current can open the day, which rebuilds the tree and deletes the item, so it must not
        // be read after that.
        action(QStringLiteral("ActDeleteDaybook"))
            ->setEnabled(item != nullptr && !item->data(0, kDayKeyRole).toString().isEmpty());
        if (item != nullptr)
            tree_->setCurrentItem(item);
        treeMenu->popup(tree_->viewport()->mapToGlobal(at));
    });
    layout->addWidget(tree_, 1);
    return side;
}

// Builds the date header, the tool bar, the format row and the place of the editor. The editor and
// the actions must exist already; the layout takes the editor over as a child of this side.
QWidget* DiaryPage::CreateRightSide()
{
    auto* side = new QWidget(this);
    auto* layout = new QVBoxLayout(side);
    dateHeader_ = new QLabel(side);
    dateHeader_->setObjectName(QStringLiteral("Panel2"));
    dateHeader_->setStyleSheet(QStringLiteral("color: blue; font-weight: bold;"));
    layout->addWidget(dateHeader_);

    auto* bar = new QToolBar(side);
    for (const char* name : {"Act_Save",          "Act_New",          "Act_Print",
                             "Act_PrintPreview",  "Act_Cut",          "Act_Copy",
                             "Act_Paste",         "Act_Undo",         "Act_Redo",
                             "Act_Bold",          "Act_Italic",       "Act_Underline",
                             "Act_ForeColor",     "Act_BackColor",    "Act_JustifyLeft",
                             "Act_JustifyCenter", "Act_JustifyRight", "Act_InsertOrderedList",
                             "Act_InsertImage",   "Act_InsertTable"})
        bar->addAction(action(QString::fromLatin1(name)));
    layout->addWidget(bar);

    auto* formatRow = new QHBoxLayout;
    auto* quickMenu = new QMenu(side);
    quickMenu->setObjectName(QStringLiteral("pmHtmlEdit"));
    quickMenu->addAction(action(QStringLiteral("Act_InsertDate")));
    quickMenu->addAction(action(QStringLiteral("Act_InsertImage")));
    faceMenu_ = quickMenu->addMenu(QStringLiteral("插入表情"));
    quickMenu->addAction(action(QStringLiteral("Act_InsertRule")));
    weatherMenu_ = quickMenu->addMenu(QStringLiteral("插入天气图标"));
    quickMenu->addAction(action(QStringLiteral("Act_InsertLink")));
    quickMenu->addSeparator();
    quickMenu->addAction(action(QStringLiteral("act_Find")));
    quickMenu->addAction(action(QStringLiteral("act_input")));
    quickMenu->addAction(action(QStringLiteral("act_output")));
    FillPictureMenu(*weatherMenu_, QStringLiteral("WeatherIcons"), Texts(kWeatherHints),
                    QStringLiteral("天气："));
    FillPictureMenu(*faceMenu_, QStringLiteral("Face"), Texts(kFaceHints), {});
    auto* quickButton = new QToolButton(side);
    quickButton->setObjectName(QStringLiteral("RzMenuButton1"));
    quickButton->setText(QStringLiteral("快捷菜单"));
    quickButton->setMenu(quickMenu);
    quickButton->setPopupMode(QToolButton::InstantPopup);
    formatRow->addWidget(quickButton);

    fontName_ = new QComboBox(side);
    fontName_->setObjectName(QStringLiteral("cbbFontName"));
    fontName_->addItems(QFontDatabase::families());
    fontName_->setCurrentText(DefaultChineseFamily());
    // textActivated reports only choices made by the user, so setting the default family above
    // does not change the format of any text.
    connect(fontName_, &QComboBox::textActivated, editor_, &DiaryHtmlEditor::SetFontName);
    fontSize_ = new QComboBox(side);
    fontSize_->setObjectName(QStringLiteral("cbFontSize"));
    fontSize_->addItems({QStringLiteral("七号"), QStringLiteral("六号"), QStringLiteral("五号"),
                         QStringLiteral("四号"), QStringLiteral("三号"), QStringLiteral("二号"),
                         QStringLiteral("一号")});
    // Index 4 is "三号", which the slot below would pass to the editor as size 5.
    fontSize_->setCurrentIndex(4);
    connect(fontSize_, &QComboBox::activated, editor_,
            [this](int index) { editor_->SetFontSize(index + 1); });
    formatRow->addWidget(fontName_, 1);
    formatRow->addWidget(fontSize_);
    formatRow->addWidget(new QLabel(QStringLiteral("标题："), side));
    titleEdit_ = new QLineEdit(side);
    titleEdit_->setObjectName(QStringLiteral("RzDaybookTitle"));
    // textEdited fires for typing but not for setText, so showing the title of a loaded page does
    // not mark it as changed. Code that sets a title to be saved has to raise the flag itself, as
    // SetTitle does.
    connect(titleEdit_, &QLineEdit::textEdited, this, [this] { titleModified_ = true; });
    formatRow->addWidget(titleEdit_, 2);
    layout->addLayout(formatRow);
    layout->addWidget(editor_, 1);
    return side;
}

// Adds one entry for each hint whose picture exists. With a prefix, the entry inserts the words
// before the picture, for example "天气：晴" and then the icon; with an empty prefix it inserts the
// picture alone.
void DiaryPage::FillPictureMenu(QMenu& menu, const QString& folder, const QStringList& hints,
                                const QString& prefix)
{
    // The numbered pictures "<n>.png" or "<n>.bmp" of the folder, in the order of their hints.
    const QDir dir(Q((pictureFolder_ / S(folder)).string()));
    for (int i = 0; i < hints.size(); ++i) {
        QString file;
        for (const char* suffix : {".png", ".bmp"}) {
            const QString candidate = dir.filePath(QString::number(i) + QLatin1String(suffix));
            // The first suffix that exists wins, so a PNG is preferred to a BMP of the same
            // number.
            if (file.isEmpty() && QFileInfo(candidate).isFile())
                file = candidate;
        }
        // A missing number is skipped without shifting the others: if 1 is absent, 2 still gets
        // the hint at index 2.
        if (file.isEmpty())
            continue;
        QAction* item = menu.addAction(QIcon(file), hints[i]);
        connect(item, &QAction::triggered, this,
                [this, file, text = prefix.isEmpty() ? QString() : prefix + hints[i]] {
                    if (!text.isEmpty())
                        editor_->InsertText(text);
                    editor_->InsertImageFile(file);
                });
    }
    // A submenu that found no pictures is greyed out rather than opening empty.
    menu.setEnabled(!menu.isEmpty());
}

void DiaryPage::ShowError(const std::exception& error)
{
    ShowWarning(this, QString::fromUtf8(error.what()));
}

// Brings the calendar and the tree up to date when the page is visited. It goes on past the first
// check when a day is already open or when today's page could not be opened.
void DiaryPage::Refresh()
{
    calendar_->SetDate(Today());
    // A visit without a shown page opens today's, so that the editor and the title take what is typed.
    if (currentDay_.isEmpty() && OpenDay(Q(DiaryDayKeyOf(Today()))))
        return;
    try {
        store_.EnsureFolders();
        // An empty index gets today's entry, so the tree has at least one day to click.
        if (store_.Index().ListedDays().empty()) {
            int year = 0, month = 0, day = 0;
            DecodeDate(Today(), year, month, day);
            store_.AddDay(year, month, day);
        }
    } catch (const EDiaryError& error) {
        ShowError(error);
    }
    // Outside the try block, so the tree is drawn from whatever the index holds even after an
    // error was shown.
    BuildTree(currentDay_);
}

// Rebuilds the whole tree from the index and marks the hits of the last search. Every existing
// item is deleted, so callers must not keep item pointers across this call.
void DiaryPage::BuildTree(const QString& selectDay)
{
    // Clearing and filling the tree can change the selection; while this flag is set,
    // TreeSelectionChanged ignores it and opens no day.
    filling_ = true;
    // The loop below compares each day only with the latest year and month item, so days out of
    // order would produce the same year or month several times.
    store_.SortIndex();
    tree_->clear();
    QTreeWidgetItem* selected = nullptr;
    QTreeWidgetItem* yearItem = nullptr;
    QTreeWidgetItem* monthItem = nullptr;
    const QIcon dayIcon = style()->standardIcon(QStyle::SP_FileIcon);
    const QIcon folderIcon = style()->standardIcon(QStyle::SP_DirIcon);
    for (const std::string& day : store_.Index().ListedDays()) {
        const QString key = Q(day);
        const QString year = key.left(4) + QStringLiteral("年");
        const QString month = key.mid(4, 2) + QStringLiteral("月");
        if (yearItem == nullptr || yearItem->text(0) != year) {
            yearItem = new QTreeWidgetItem(tree_, {year});
            yearItem->setIcon(0, folderIcon);
            // Month captions repeat from year to year. Without this reset, 20241201 following
            // 20231231 would find "12月" still current and hang under 2023.
            monthItem = nullptr;
        }
        if (monthItem == nullptr || monthItem->text(0) != month) {
            monthItem = new QTreeWidgetItem(yearItem, {month});
            monthItem->setIcon(0, folderIcon);
        }
        auto* dayItem = new QTreeWidgetItem(monthItem, {key.mid(6, 2) + QStringLiteral("日")});
        dayItem->setIcon(0, dayIcon);
        dayItem->setData(0, kDayKeyRole, key);
        // searchHits_ outlives the search, so the red marks survive each rebuild until the next
        // search replaces them.
        const bool hit = searchHits_.contains(key);
        dayItem->setData(0, kHitRole, hit);
        if (hit) {
            QFont font = dayItem->font(0);
            font.setBold(true);
            dayItem->setFont(0, font);
            dayItem->setForeground(0, Qt::red);
        }
        if (key == selectDay)
            selected = dayItem;
    }
    tree_->expandAll();
    // The flag is lowered before the selection is restored, so the handler does run for it. It
    // stops at once because the callers pass the day that is already current.
    filling_ = false;
    if (selected != nullptr)
        tree_->setCurrentItem(selected);
}

// Opens the day the user selects. Year and month items carry no key and are ignored, as is the day
// already open, which also ends the round trip from BuildTree back to here.
void DiaryPage::TreeSelectionChanged()
{
    if (filling_)
        return;
    const QTreeWidgetItem* item = tree_->currentItem();
    if (item == nullptr)
        return;
    // Read before opening the day: opening rebuilds the tree, which deletes this item.
    const QString key = item->data(0, kDayKeyRole).toString();
    const bool hit = item->data(0, kHitRole).toBool();
    if (key.isEmpty() || key == currentDay_)
        return;
    // Only days marked as hits jump to the search text, and only if the day really opened.
    if (OpenDay(key) && hit)
        editor_->FindInPage(searchText_);
}

// The common way to a day from the tree, the calendar, the commands and the search. It returns
// false when the key is invalid, the current page could not be saved or the new one could not be
// loaded. A page that opens locked counts as opened.
bool DiaryPage::OpenDay(const QString& dayKey)
{
    if (!IsDiaryDayKey(S(dayKey))) {
        ShowWarning(this, QString::fromUtf8(SDiaryInvalidDay) + dayKey);
        return false;
    }
    // Moving to another day saves changes without asking; if that save fails, the move is
    // abandoned and the edited page stays on screen.
    if (dayKey != currentDay_ && !SaveIfModified())
        return false;
    if (!LoadOrCreate(dayKey))
        return false;
    // The day is listed in the index (nothing changes when it is listed already).
    int year = 0, month = 0, day = 0;
    DecodeDate(DateOfKey(dayKey), year, month, day);
    try {
        store_.AddDay(year, month, day);
    } catch (const EDiaryError& error) {
        // The page is already loaded at this point, so a failing index is only reported and the
        // day stays open.
        ShowError(error);
    }
    BuildTree(dayKey);
    calendar_->SetDate(DateOfKey(dayKey));
    return true;
}

// Shows the stored page of the day, or creates and stores an empty one when there is none.
// CanLeave also uses it to throw edits away by loading the same day again.
bool DiaryPage::LoadOrCreate(const QString& dayKey)
{
    // The lock belongs to one page, so it is lifted before each load; ShowLocked sets it again if
    // this page needs it.
    SetPageLocked(false);
    try {
        const std::optional<std::string> page = store_.LoadPage(S(dayKey));
        const std::string name = S(dayKey) + ".html";
        if (page) {
            editor_->SetHtml(Q(*page));
            titleEdit_->setText(Q(store_.ReadTitle(name)));
        } else {
            store_.EnsureFolders();
            editor_->New();
            // A new page gets its key and "日记" as title, for example "20240315日记".
            titleEdit_->setText(dayKey + QStringLiteral("日记"));
            // The empty page is written at once, so the day has a file that CalendarDayClicked can
            // find, even if nothing is ever typed.
            store_.SavePage(S(dayKey), S(editor_->Html()));
            store_.WriteTitle(name, S(titleEdit_->text()));
        }
    } catch (const EDiaryWrongKey& error) {
        // A wrong key still makes the day current, but locked and blank, and the result is true so
        // that OpenDay lists and selects it like other days.
        ShowLocked(dayKey, error);
        return true;
    } catch (const EDiaryError& error) {
        ShowError(error);
        return false;
    }
    // What was just shown equals what is stored, so an earlier title change must not make the page
    // look edited.
    titleModified_ = false;
    currentDay_ = dayKey;
    ShowDateHeader(dayKey);
    editor_->setReadOnly(false);
    return true;
}

// Shows a page that could not be read with the present key: the day becomes current, its text
// stays blank and nothing can be written back to it.
void DiaryPage::ShowLocked(const QString& dayKey, const std::exception& error)
{
    // The editor is emptied so that the text of the day shown before does not appear under this
    // date.
    editor_->SetHtml({});
    titleEdit_->setText(Q(store_.ReadTitle(S(dayKey))));
    titleModified_ = false;
    currentDay_ = dayKey;
    ShowDateHeader(dayKey);
    SetPageLocked(true);
    ShowWarning(this, QString::fromUtf8(error.what()) + QStringLiteral("\n此页以只读方式打开，不会被保存。"));
}

// Sets the flag and both widgets together. The flag blocks saving and importing, while the
// read-only widgets block typing. Passing false makes the editor writable, so a caller with no
// open day has to set it read-only again afterwards.
void DiaryPage::SetPageLocked(bool locked)
{
    pageLocked_ = locked;
    editor_->setReadOnly(locked);
    titleEdit_->setReadOnly(locked);
}

void DiaryPage::ShowDateHeader(const QString& dayKey)
{
    dateHeader_->setText(dayKey.isEmpty() ? QString() : TodayPageTitle(DateOfKey(dayKey)));
}

QString DiaryPage::DateHeader() const
{
    return dateHeader_->text();
}

QString DiaryPage::Title() const
{
    return titleEdit_->text();
}

void DiaryPage::SetTitle(const QString& title)
{
    titleEdit_->setText(title);
    // setText does not raise textEdited, so the flag is set here; otherwise the new title would
    // not be saved on leaving the day.
    titleModified_ = true;
}

// With no open day or a locked page the answer is false whatever the widgets say, so
// SaveIfModified and CanLeave let the user move on without a write or a question.
bool DiaryPage::IsModified() const
{
    return !currentDay_.isEmpty() && !pageLocked_ && (editor_->IsModified() || titleModified_);
}

bool DiaryPage::WritePage()
{
    // The editor of a locked page is blank, and writing it would replace the stored text with
    // nothing. The save command can still arrive here, so the check cannot be left to IsModified.
    if (pageLocked_) {
        ShowWarning(this, QString::fromUtf8(SDiaryPageNotOverwritten) + currentDay_);
        return false;
    }
    try {
        store_.SavePage(S(currentDay_), S(editor_->Html()));
        store_.WriteTitle(S(currentDay_) + ".html", S(titleEdit_->text()));
    } catch (const EDiaryError& error) {
        ShowError(error);
        return false;
    }
    // Both flags are cleared only after the page and the title are written, so after a failed
    // write the page still counts as modified and the next attempt saves it again.
    editor_->SetModified(false);
    titleModified_ = false;
    return true;
}

// True means there is nothing left to lose: either nothing had changed or the write succeeded.
bool DiaryPage::SaveIfModified()
{
    return !IsModified() || WritePage();
}

bool DiaryPage::Save()
{
    if (currentDay_.isEmpty()) {
        ShowWarning(this, QStringLiteral("当前没有相应的日记，请先创建日记！"));
        return false;
    }
    // An explicit save writes even an unmodified page.
    return WritePage();
}

// Tells whether the page may be left. Unlike OpenDay, which saves without a word, it asks first; a
// failed save or reload answers false and keeps the user here.
bool DiaryPage::CanLeave()
{
    if (!IsModified())
        return true;
    MessageRequest request;
    request.owner = this;
    request.title = QStringLiteral("询问");
    request.text = QStringLiteral("当前日记已修改，是否保存?");
    request.icon = QMessageBox::Question;
    request.buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    request.defaultButton = QMessageBox::Yes;
    switch (MessageBoxes().show(request)) {
    case QMessageBox::Yes:
        return WritePage();
    case QMessageBox::No:
        // The page shows what is stored again.
        return LoadOrCreate(currentDay_);
    // Cancel ends here, as does any answer other than Yes or No, and the edits stay as they are.
    default:
        return false;
    }
}

void DiaryPage::CalendarDayClicked()
{
    const QString key = Q(DiaryDayKeyOf(DateOf(calendar_->Date())));
    if (key == currentDay_)
        return;
    std::error_code error;
    // The overload with an error code does not throw. If the check itself fails it returns false,
    // and the day is treated as having no page.
    const bool hasPage = std::filesystem::exists(DiaryPagePath(store_.Folder(), S(key)), error);
    // OpenDay would create a missing page without asking, so the question has to come before it;
    // otherwise each click on an unused date would leave an empty page behind.
    if (!hasPage && !Ask(this, QStringLiteral("您选择的这天日记尚未建立，是否建立?")))
        return;
    OpenDay(key);
}

// Choosing a date that already has a page just opens that page, since OpenDay creates one only
// when none is stored. An empty key means no date was chosen.
void DiaryPage::CreateDaybook()
{
    const QString key = SelectDaybookDate(this);
    if (!key.isEmpty())
        OpenDay(key);
}

void DiaryPage::GotoToday()
{
    OpenDay(Q(DiaryDayKeyOf(Today())));
}

// Deletes the page of the open day and its index entry after a question, then shows the last
// listed day. False means nothing was open, the user declined or the store reported an error.
bool DiaryPage::DeleteCurrentDay()
{
    if (currentDay_.isEmpty())
        return false;
    const QString key = currentDay_;
    const QString text =
        QStringLiteral("是否删除 %1年%2月%3日 的日记?").arg(key.left(4), key.mid(4, 2), key.mid(6, 2));
    if (!Ask(this, text))
        return false;
    try {
        int year = 0, month = 0, day = 0;
        DecodeDate(DateOfKey(key), year, month, day);
        // The page goes first: if deleting it throws, the index entry remains and the day can
        // still be reached in the tree.
        store_.DeletePage(S(key));
        store_.RemoveDay(year, month, day);
    } catch (const EDiaryError& error) {
        ShowError(error);
        return false;
    }
    // Must happen before OpenDay below. With no current day IsModified is false, so unsaved edits
    // of the deleted page are not written back as a new file.
    currentDay_.clear();
    editor_->New();
    SetPageLocked(false);
    // Has to follow SetPageLocked(false), which makes the editor writable; with no day open,
    // nothing may be typed.
    editor_->setReadOnly(true);
    titleEdit_->clear();
    titleModified_ = false;
    ShowDateHeader({});
    // The last day of the diary is shown instead.
    const std::vector<std::string> days = store_.Index().ListedDays();
    if (days.empty())
        BuildTree({});
    else
        OpenDay(Q(days.back()));
    return true;
}

// Searches all pages, marks the hits in the tree and opens the last one at the found text. It
// returns the keys of the hits in the order the store reports them.
QStringList DiaryPage::Search(const QString& text)
{
    QStringList hits;
    try {
        for (const QString& line : Q(store_.SearchAllDaybooks(S(text))).split(QStringLiteral("\r\n"))) {
            // Each result line starts with the day key, ended by a semicolon: "20240315;..." gives
            // "20240315". Lines that do not start with a valid key, such as an empty last line,
            // are dropped.
            const QString key = line.section(QLatin1Char(';'), 0, 0).trimmed();
            if (IsDiaryDayKey(S(key)))
                hits << key;
        }
    } catch (const EDiaryError& error) {
        ShowError(error);
    }
    // Stored before OpenDay runs, because the tree it rebuilds takes its red marks from this list.
    searchHits_ = hits;
    searchText_ = text;
    // The empty check comes first, since back() must not be called on an empty list. If no hit is
    // opened, the tree is still rebuilt so that the marks of the previous search disappear.
    if (hits.isEmpty() || !OpenDay(hits.back())) {
        BuildTree(currentDay_);
        return hits;
    }
    // The tree handler does not do this here: the day is already current when the tree selects it,
    // so the handler returns early.
    editor_->FindInPage(text);
    return hits;
}

void DiaryPage::InsertTableAsked()
{
    int columns = 0;
    int rows = 0;
    if (InputTableSize(this, columns, rows))
        editor_->InsertTable(columns, rows);
}

void DiaryPage::ImportPage()
{
    FileDialogRequest request;
    request.kind = FileDialogKind::OpenFile;
    request.owner = this;
    request.filter = QStringLiteral("超文本格式文件 (*.Html *.htm *.html);;文本文件 (*.txt)");
    const QString file = FileDialogs().choose(request);
    if (file.isEmpty())
        return;
    // Checked before the editor is touched, so the text of an imported file never appears in a
    // page that cannot be saved.
    if (pageLocked_) {
        ShowWarning(this, QString::fromUtf8(SDiaryPageNotOverwritten) + currentDay_);
        return;
    }
    try {
        if (const std::optional<std::string> html =
                ImportHtmlFile(std::filesystem::path(file.toStdString()))) {
            // Shown, not saved: it is saved with the page like typed text.
            editor_->setHtml(Q(*html));
            // Marks the text as changed by hand, since it was set by code and not typed;
            // IsModified then reports it, and leaving the day saves it or asks.
            editor_->SetModified(true);
        }
    } catch (const std::exception& error) {
        ShowError(error);
    }
}

void DiaryPage::ExportPage()
{
    FileDialogRequest request;
    request.kind = FileDialogKind::SaveFile;
    request.owner = this;
    request.filter = QStringLiteral("超文本格式 (*.html *.htm)");
    request.defaultSuffix = QStringLiteral("htm");
    const QString file = FileDialogs().choose(request);
    if (file.isEmpty())
        return;
    try {
        // Writes what the editor shows at this moment, including edits not yet saved to the diary.
        ExportHtmlFile(std::filesystem::path(file.toStdString()), S(editor_->Html()));
    } catch (const std::exception& error) {
        ShowError(error);
    }
}

// Creates the printer on first use and keeps it for the life of the page, so printing and preview
// share its settings and the dialogs can hold a pointer to it after the calling method has
// returned.
QPrinter& DiaryPage::Printer()
{
    if (!printer_)
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *printer_;
}

void DiaryPage::Print()
{
    auto* dialog = new QPrintDialog(&Printer(), this);
    // The dialog is opened without waiting for it, so no caller is left to delete it; it deletes
    // itself when closed.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    // The overload has to be named because accepted exists both with and without a printer
    // argument. Cancelling does not emit it, so nothing is printed.
    connect(dialog, qOverload<QPrinter*>(&QPrintDialog::accepted), this,
            [this](QPrinter* printer) { editor_->PrintPage(*printer); });
    dialog->open();
}

void DiaryPage::PrintPreview()
{
    auto* dialog = new QPrintPreviewDialog(&Printer(), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    // Emitted whenever the preview needs its pages, for example again after the paper orientation
    // changes, so the slot may run several times for one dialog.
    connect(dialog, &QPrintPreviewDialog::paintRequested, this,
            [this](QPrinter* printer) { editor_->PrintPage(*printer); });
    dialog->open();
}

void DiaryPage::InsertPicture()
{
    FileDialogRequest request;
    request.kind = FileDialogKind::OpenFile;
    request.owner = this;
    request.filter = QStringLiteral("图片文件 (*.png *.jpg *.jpeg *.gif *.bmp);;所有文件 (*)");
    const QString file = FileDialogs().choose(request);
    if (!file.isEmpty())
        InsertPictureFile(file);
}

bool DiaryPage::InsertPictureFile(const QString& file)
{
    // Looks into the file itself and not just at its name, before anything is copied, so a file
    // that is no readable picture leaves no copy in the diary.
    if (!QImageReader(file).canRead()) {
        ShowWarning(this, QString::fromUtf8(SDiaryPictureUnreadable) + file);
        return false;
    }
    try {
        const std::filesystem::path copy = store_.CopyPicture(std::filesystem::path(file.toStdString()));
        // The page refers to the copy, so it keeps its picture when the original file is moved or
        // deleted.
        return editor_->InsertImageFile(Q(copy.string()));
    } catch (const EDiaryError& error) {
        ShowError(error);
        return false;
    }
}

void DiaryPage::InsertLinkAsked()
{
    QInputDialog dialog(this);
    dialog.setWindowModality(Qt::WindowModal);
    dialog.setWindowTitle(QStringLiteral("插入超级链接"));
    dialog.setLabelText(QStringLiteral("链接地址（http、https 或 mailto）："));
    dialog.setTextValue(QStringLiteral("http://"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The editor decides whether the address is acceptable; when it refuses, the warning repeats
    // the address so that the user can see what was wrong.
    if (!editor_->InsertLink(dialog.textValue()))
        ShowWarning(this, QStringLiteral("只能插入 http、https 或 mailto 链接：") + dialog.textValue());
}

void DiaryPage::ShowFindDialog()
{
    // The dialog is created once and then reused, with the page as its owner, so its last search
    // text is still there when nothing is selected.
    if (findDialog_ == nullptr)
        findDialog_ = new DiaryFindDialog(*editor_, this);
    const QString selected = editor_->textCursor().selectedText();
    if (!selected.isEmpty())
        findDialog_->FindText().setText(selected);
    findDialog_->show();
    // A dialog already open behind the window would not come forward through show() alone.
    findDialog_->raise();
    findDialog_->activateWindow();
}

// Replaces the runner made in the constructor and destroys it. The new one must not be null,
// because ConvertOldDiary dereferences it without a check.
void DiaryPage::SetCommandRunner(std::unique_ptr<CommandRunner> commands)
{
    commands_ = std::move(commands);
}

void DiaryPage::ConvertOldDiary()
{
    // The question comes first, so declining changes nothing. After agreement the open page is
    // saved, so that the store holds the latest text before the conversion reads it; a failed save
    // stops the conversion.
    if (!ConfirmWarning(this, QStringLiteral("此功能慎用，仅针对V4.2版本之前的日记列表导入?")) ||
        !SaveIfModified())
        return;
    const TOldDiaryConversionOutcome outcome = TOldDiaryConversion(store_, *commands_).Run();
    // Without the converter there are no counts worth showing, so this case is reported by itself.
    if (!outcome.converterFound) {
        ShowWarning(this, QString::fromUtf8(kOldDiaryConverterMissing));
        return;
    }
    QString text = QStringLiteral("已转换 %1 篇日记为 Word 文档（保存在各日记文件夹的 doc 文件夹中）。")
                       .arg(outcome.converted.size());
    // Each failure gets a line of its own below the number of converted pages, so a partly
    // successful run shows both.
    for (const std::string& failure : outcome.failures)
        text += QLatin1Char('\n') + Q(failure);
    // A single failure is enough to turn the closing message from information into a warning.
    if (!outcome.failures.empty()) {
        ShowWarning(this, text);
        return;
    }
    MessageRequest request;
    request.owner = this;
    request.title = QStringLiteral("提示");
    request.text = text;
    request.icon = QMessageBox::Information;
    MessageBoxes().show(request);
}

} // namespace almanest
