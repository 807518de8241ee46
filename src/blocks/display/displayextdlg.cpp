/*
 * Edits the display blocks that share one screen, one tab per block, on working copies while a
 * preview draws the whole screen. Either constructor builds the controls and then gathers the
 * group, copying each real block into a tab. Loading a tab reads its copy into the dialog's
 * members and from there into the controls; the edit handlers check and correct the members, store
 * them back into the copy and redraw. The preview is composed from the copies, so a change shows
 * only after it has been stored. OK checks the entries and the program size before the copies are
 * written into the document.
 */
#include "blocks/display/displayextdlg.h"

#include "blocks/display/controllertext.h"
#include "blocks/display/display.h"
#include "blocks/display/displaylimits.h"
#include "blocks/display/extscreen.h"
#include "blocks/display/lcdgrid.h"
#include "blocks/display/passworddlg.h"
#include "blocks/display/smsrules.h"
#include "blocks/logic/booldialog.h"
#include "blocks/logic/dialogpictures.h"
#include "blocks/logic/logicdialogs.h"
#include "blocks/logic/onlinechange.h"
#include "blocks/logic/timerkit.h"
#include "kinds/typecodes.h"
#include "model/charcodeconv.h"
#include "model/comninput.h"
#include "model/fbddoc.h"
#include "model/messages.h"
#include "model/pin.h"
#include "model/services.h"
#include "model/timerows.h"
#include "model/typinglimit.h"
#include "platform/codepage.h"
#include "platform/messageservice.h"
#include "platform/strings.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTabBar>
#include <QToolButton>

#include <algorithm>

using kal::platform::MessageButtons;
using kal::platform::MessageIcon;
using kal::platform::ShowMessage;

using kal::display::FieldEndsOnRow;
using kal::display::kLcdRows;

namespace {

// Upper limit of X and of both lengths in the edits' checks. The preview grid and the fitting sums
// below use 12 and 13 directly, so a change here has to be carried there too.
constexpr unsigned kScreenColumns = unsigned(kal::display::LcdWidth(1));
constexpr int kSumTooLong = 61541;   // X and L past the row's end
// Shown when scrolling is chosen for a text whose X and length do not end on the row.
constexpr int kScrollTooLong = 61669;
// Shown when the wanted row is past the last row of the time switch.
constexpr int kRowLimit = 61675;
constexpr int kSourceMismatch = 13180;
constexpr int kCodeFull = 13325;
// Characters of the edited block are red and the others blue; bars use the same two colours as
// cell backgrounds. Empty cells take kScreen until a redraw asks for clearing, and kCleared from
// then on.
const QColor kRed(255, 0, 0), kBlue(0, 0, 255), kScreen(0, 255, 64), kCleared(0, 255, 0);

// Value sources whose pattern the preview leaves blank: their values are
// computed, so no fixed pattern stands for them.
bool hiddenPattern(int type, bool linked)
{
    // PID is the one type that depends on how the block reaches it: bound by number it is left
    // blank, through a wire its pattern is shown.
    switch (type) {
    case TypeCode::Gain:
    case TypeCode::UDCounter:
    case TypeCode::Addition:
    case TypeCode::Subtraction:
    case TypeCode::Multiplication:
    case TypeCode::Division:
    case TypeCode::GSMSMS:
    case TypeCode::Calculation: return true;
    case TypeCode::PID: return linked;
    default: return false;
    }
}

// Groups the source types for the value page. The page tests for 3 (time switch) and 10 (signal);
// 1 stands for any type not listed. 0 is never returned, because mf_CheckPinInfo uses it for a tab
// without a source.
int sourceKindOf(int type)
{
    switch (type) {
    case TypeCode::Gain: return 2;
    case TypeCode::RTC: return 3;
    case TypeCode::UDCounter: return 4;
    case TypeCode::Addition: return 5;
    case TypeCode::Subtraction: return 6;
    case TypeCode::Multiplication: return 7;
    case TypeCode::Division: return 8;
    case TypeCode::Calculation: return 9;
    case TypeCode::Sig: return 10;
    case TypeCode::PID: return 11;
    default: return 1;
    }
}

// Digits only (and a sign where the range has negatives); the range itself
// is checked by the edit's handler, which names it when a number falls outside.
QLineEdit* numberEdit(QWidget* parent, int id, int low)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(CZNTParamSet::mfC_ControlName(id));
    // The pattern also accepts an empty edit and a lone minus, so a number can be typed from the
    // start. Six digits at most keep the later toInt within range: 999999 still converts and is
    // then refused by the handler's limits.
    const QString pattern = low < 0 ? QStringLiteral("-?\\d{0,6}") : QStringLiteral("\\d{0,6}");
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), edit));
    edit->setMaximumWidth(60);
    return edit;
}

QLabel* namedLabel(const QString& caption, int id, QWidget* parent)
{
    auto* label = new QLabel(caption, parent);
    label->setObjectName(CZNTParamSet::mfC_ControlName(id));
    return label;
}

// An edit and its up-down buttons side by side in one grid cell.
QHBoxLayout* besideSpin(QLineEdit* edit, QWidget* spin)
{
    // The layout has no parent yet; the grid's addLayout takes it over. The edit is item 0 and the
    // buttons item 1, and mf_Build relies on this order when it puts another box between them.
    auto* box = new QHBoxLayout;
    box->setSpacing(0);
    box->addWidget(edit);
    box->addWidget(spin);
    box->addStretch();
    return box;
}

// `value` becomes the button's id in the group. It is the number idClicked passes to the handlers
// and the one mf_FillControls looks the button up by, so it has to equal the stored option,
// property or ratio index.
QRadioButton* radio(QWidget* parent, QButtonGroup* group, int id, const QString& caption, int value)
{
    auto* button = new QRadioButton(caption, parent);
    button->setObjectName(CZNTParamSet::mfC_ControlName(id));
    group->addButton(button, value);
    return button;
}

} // namespace

// One block of the screen: the real block by object id and its working copy.
struct CZNTFuncDisplayExtDlg::Tab : ZNTDisplayTab {
    // Text has no value source, Wired takes its value through a pin, and Linked names its source
    // by type and number in the word input.
    enum Kind { Text, Wired, Linked };
    Kind kind = Text;
    ~Tab() override
    {
        // A copy's pins name the real block's wires; deleting it must not touch them.
        if (copy)
            copy->mf_ResetAllPinConnects();
    }
};

// ---------------------------------------------------------------- construction

CZNTFuncDisplayExtDlg::CZNTFuncDisplayExtDlg(CZNTFuncDisplay* block, QWidget* parent)
    : CZNTParamSet(block, 1442, parent), mi_Mode(0), mp_Doc(dynamic_cast<CFBDDoc*>(block->mfpC_GetDocument()))
{
    // The controls must exist before the group is gathered, since mf_PrepareGroup adds tabs to the
    // bar and loads the first one into the edits. `block` must not be null; its document is read
    // in the initialiser list.
    setWindowTitle(kal::platform::LoadString(13045));
    mf_Build();
    mf_PrepareGroup(block);
}

// Opens the dialog for a cell of the display manager: `row` counts from 0 and `cell` from 1. Mode
// 1 makes the group from the items of that control display instead of from blocks with a common
// trigger. `doc` must not be null, as its table is read here.
CZNTFuncDisplayExtDlg::CZNTFuncDisplayExtDlg(CFBDDoc* doc, int row, int cell, const QString& name, QWidget* parent)
    : CZNTParamSet(mfpC_ItemOfCell(doc, row, cell), 1442, parent), mi_Mode(1), mp_Doc(doc), mi_Row(row), mi_Cell(cell)
{
    setWindowTitle(QStringLiteral("%1 (of %2)").arg(kal::platform::LoadString(13045), name));
    const ZNTDispManagerTable& table = doc->mf_GetDispManagerTable();
    // The number of the control display decides later which items belong to the group. A row
    // outside the table leaves the member at its initial value.
    if (row >= 0 && row < int(table.mC_Rows.size()))
        mui_CDP = unsigned(table.mC_Rows[size_t(row)].mi_CDPNum);
    mf_Build();
    // The hidden box is still filled and read back with the others, so an item keeps its monitor
    // flag through the dialog.
    mp_ShowMonitor->hide();
    // When the cell names no item the selected block is null, and the dialog opens on the first
    // tab of the group.
    mf_PrepareGroup(mfpC_ItemOfCell(doc, row, cell));
}

// Defined here, where Tab is a complete type, because the tab list owns its tabs through
// unique_ptr and must be able to delete them.
CZNTFuncDisplayExtDlg::~CZNTFuncDisplayExtDlg() = default;

// Finds the display item that a cell shows, going from the cell's display number to the document's
// blocks. Null means no document, a row or cell outside the table, or a number that no item has.
CZNTFuncDisplay* CZNTFuncDisplayExtDlg::mfpC_ItemOfCell(CFBDDoc* doc, int row, int cell)
{
    if (!doc)
        return nullptr;
    const ZNTDispManagerTable& table = doc->mf_GetDispManagerTable();
    if (row < 0 || row >= int(table.mC_Rows.size()) || cell < 1 || cell > ZNTDispManagerRow::kStoredCells)
        return nullptr;
    // Cells are numbered from 1 but stored from 0, so cell 1 reads mC_Cells[0].
    const int number = table.mC_Rows[size_t(row)].mC_Cells[size_t(cell - 1)].mi_DisplayNo;
    // The number alone is not enough: a display block on a sheet may carry the same one, so the
    // search accepts display items only.
    for (const auto& entry : *doc->mf_GetBlockItemsMap())
        if (auto* d = dynamic_cast<CZNTFuncDisplay*>(entry.value);
            d && d->mfb_IsDisplayItem() && int(d->mfui_GetDeviceNo()) == number)
            return d;
    return nullptr;
}

void CZNTFuncDisplayExtDlg::mf_Build()
{
    auto* body = mfp_GetBodyLayout();
    mp_Tabs = new QTabBar(this);
    mp_Tabs->setObjectName(mfC_ControlName(IDC_TABS));
    body->addWidget(mp_Tabs);
    // The tab list needs its bar before mf_Connect listens for switches and before mf_PrepareGroup
    // adds tabs.
    mC_Tabs.mf_Attach(mp_Tabs);

    auto* row = new QHBoxLayout;
    auto* position = new QGroupBox(QStringLiteral("Исходное положение Текста"), this);
    auto* grid = new QGridLayout(position);
    mp_X = numberEdit(position, IDC_X, 1);
    mp_Y = numberEdit(position, IDC_Y, 1);
    mp_L = numberEdit(position, IDC_L, 1);
    // This closed, empty box takes the place of the length edit while a date or a time is shown,
    // as their lengths are fixed at 10 and 5.
    mp_LOff = new QLineEdit(position);
    mp_LOff->setObjectName(mfC_ControlName(IDC_L_OFF));
    mp_LOff->setEnabled(false);
    mp_LOff->setMaximumWidth(60);
    grid->addWidget(new QLabel(QStringLiteral("X ="), position), 0, 0);
    grid->addLayout(besideSpin(mp_X, mf_AddSpin(8482, mp_X, 1, int(kScreenColumns))), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Y ="), position), 1, 0);
    grid->addLayout(besideSpin(mp_Y, mf_AddSpin(8484, mp_Y, 1, kLcdRows)), 1, 1);
    mp_LLabel = namedLabel(QStringLiteral("Длина  ="), 8541, position);
    grid->addWidget(mp_LLabel, 2, 0);
    auto* length = besideSpin(mp_L, mf_AddSpin(8497, mp_L, 1, int(kScreenColumns)));
    // Position 1 lies between the edit and its buttons, so the closed box appears exactly where
    // the hidden length edit was.
    length->insertWidget(1, mp_LOff);
    grid->addLayout(length, 2, 1);
    row->addWidget(position, 0, Qt::AlignTop);
    mp_TextPage = mf_BuildTextPage();
    mp_ValuePage = mf_BuildValuePage();
    // Both pages sit in the same row; mf_DisplayControls shows one and hides the other according
    // to the tab's kind.
    row->addWidget(mp_TextPage, 1);
    row->addWidget(mp_ValuePage, 1);
    body->addLayout(row);

    mp_Grid = new CZNTLcdGrid(12, this);
    mp_Grid->setObjectName(mfC_ControlName(IDC_GRID));
    body->addWidget(mp_Grid);
    mp_Warning = new QLabel(this);
    mp_Warning->setObjectName(mfC_ControlName(IDC_WARNING));
    body->addWidget(mp_Warning);
    // This template words the display options its own way.
    mp_ShowComment->setText(QStringLiteral("Показать комментарий"));
    mp_ShowSigNum->setText(QStringLiteral("Показать номер сигнала"));
    mp_ShowMonitor->setText(QStringLiteral("Вывод информации на монитор"));
    kal::logic::AddHelpButton(mp_Buttons, IDC_HELP, 0x20000 + 1277);
    // Outside edit mode the dialog can still be opened and looked through, but not confirmed.
    if (QPushButton* ok = mp_Buttons->button(QDialogButtonBox::Ok))
        ok->setEnabled(mfb_IsEditMode());
    // Connecting comes last because it uses the edits, boxes and button groups that the two page
    // builders have just created.
    mf_Connect();
}

QWidget* CZNTFuncDisplayExtDlg::mf_BuildTextPage()
{
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* option = new QGroupBox(QStringLiteral("Опция пользователя"), page);
    option->setObjectName(mfC_ControlName(IDC_TEXT_PAGE));
    auto* optionGrid = new QGridLayout(option);
    // The ids 0, 1 and 2 are the values of mui_Option: string, date, time. The properties below
    // have a group of their own, so a choice in one group does not clear the other.
    mp_Options = new QButtonGroup(this);
    optionGrid->addWidget(radio(option, mp_Options, IDC_STRING, QStringLiteral("Строка"), 0), 0, 0);
    optionGrid->addWidget(radio(option, mp_Options, IDC_DATE, QStringLiteral("Дата"), 1), 0, 1);
    optionGrid->addWidget(radio(option, mp_Options, IDC_TIME, QStringLiteral("Время"), 2), 0, 2);
    mp_Text = new QLineEdit(option);
    mp_Text->setObjectName(mfC_ControlName(IDC_TEXT));
    kal::model::LimitTyping(mp_Text, CZNTFuncDisplay::kTextLimit);
    // The filter lets eventFilter tell the user why a further character is refused once the text
    // is full.
    mp_Text->installEventFilter(this);
    optionGrid->addWidget(mp_Text, 1, 0, 1, 3);
    mp_TextKey = new QCheckBox(QStringLiteral("Специальная комбинация клавиш "), option);
    mp_TextKey->setObjectName(mfC_ControlName(IDC_SPECIAL_KEY));
    optionGrid->addWidget(mp_TextKey, 2, 0, 1, 2);
    mp_TextPassword = new QPushButton(QStringLiteral("Пароль"), option);
    mp_TextPassword->setObjectName(mfC_ControlName(IDC_PASSWORD));
    optionGrid->addWidget(mp_TextPassword, 2, 2);
    optionGrid->addWidget(namedLabel(QStringLiteral("Уровень защиты:"), 8542, option), 3, 0, 1, 2);
    mp_TextLevel = numberEdit(option, IDC_LEVEL, 0);
    optionGrid->addLayout(besideSpin(mp_TextLevel, mf_AddSpin(8532, mp_TextLevel, 0, int(kal::display::kMaxLevel))), 3, 2);
    layout->addWidget(option);

    auto* property = new QGroupBox(QStringLiteral("Характеристика"), page);
    property->setObjectName(mfC_ControlName(8536));
    auto* propertyGrid = new QGridLayout(property);
    mp_Properties = new QButtonGroup(this);
    propertyGrid->addWidget(radio(property, mp_Properties, IDC_FIXED, QStringLiteral("Фиксированный"), 0), 0, 0);
    propertyGrid->addWidget(radio(property, mp_Properties, IDC_FLICKER, QStringLiteral("Мерцание"), 1), 1, 0);
    propertyGrid->addWidget(radio(property, mp_Properties, IDC_SCROLL, QStringLiteral("Прокрутка"), 2), 2, 0);
    // The 0 passed here merely rules out a minus sign. The smallest flicker period is kept by the
    // buttons' range, by OnNumberEdited and again on OK.
    mp_FlickerVal = numberEdit(property, IDC_FLICKER_VAL, 0);
    mp_ScrollVal = numberEdit(property, IDC_SCROLL_VAL, 0);
    const int period = int(kal::display::kMaxPeriod);
    propertyGrid->addWidget(namedLabel(QStringLiteral("Период :"), 8537, property), 1, 1);
    propertyGrid->addLayout(
        besideSpin(mp_FlickerVal, mf_AddSpin(8499, mp_FlickerVal, int(kal::display::kMinFlicker), period)), 1, 2);
    propertyGrid->addWidget(namedLabel(QStringLiteral("x 100ms"), 8539, property), 1, 3);
    propertyGrid->addWidget(namedLabel(QStringLiteral("Интервал :"), 8538, property), 2, 1);
    propertyGrid->addLayout(besideSpin(mp_ScrollVal, mf_AddSpin(8501, mp_ScrollVal, 0, period)), 2, 2);
    propertyGrid->addWidget(namedLabel(QStringLiteral("x 100ms"), 8540, property), 2, 3);
    layout->addWidget(property);
    return page;
}

// Builds the page for a wired or linked value. The combo and the row edit are alternatives:
// mf_EnableValuePage shows the row edit for a time switch and the combo for other sources.
QWidget* CZNTFuncDisplayExtDlg::mf_BuildValuePage()
{
    auto* page = new QGroupBox(QStringLiteral("Выбор пользователя"), this);
    page->setObjectName(mfC_ControlName(IDC_VALUE_PAGE));
    auto* grid = new QGridLayout(page);
    mp_Picture = new QLabel(page);
    mp_Picture->setObjectName(mfC_ControlName(IDC_PICTURE));
    mp_Picture->setFrameShape(QFrame::Box);
    mp_Picture->setMinimumSize(32, 32);
    grid->addWidget(mp_Picture, 0, 0);
    mp_Combo = new QComboBox(page);
    mp_Combo->setObjectName(mfC_ControlName(IDC_COMBO));
    grid->addWidget(mp_Combo, 0, 1, 1, 3);
    mp_SetTimeLabel = new QLabel(QStringLiteral("Установленное время:"), page);
    mp_SetTimeLabel->setObjectName(mfC_ControlName(IDC_SET_TIME_LABEL));
    mp_SetTime = numberEdit(page, IDC_SET_TIME, 1);
    grid->addWidget(mp_SetTimeLabel, 1, 0, 1, 2);
    grid->addLayout(besideSpin(mp_SetTime, mf_AddSpin(8509, mp_SetTime, 1, int(kal::display::kMaxSetTimeRow))), 1, 2);
    mp_ValueKey = new QCheckBox(QStringLiteral("Специальная комбинация клавиш"), page);
    mp_ValueKey->setObjectName(mfC_ControlName(IDC_VALUE_KEY));
    grid->addWidget(mp_ValueKey, 2, 0, 1, 3);
    mp_ValuePassword = new QPushButton(QStringLiteral("Пароль"), page);
    mp_ValuePassword->setObjectName(mfC_ControlName(IDC_VALUE_PASSWORD));
    grid->addWidget(mp_ValuePassword, 2, 3);
    grid->addWidget(namedLabel(QStringLiteral("Уровень защиты:"), 8486, page), 3, 0, 1, 2);
    mp_ValueLevel = numberEdit(page, IDC_VALUE_LEVEL, 0);
    grid->addLayout(besideSpin(mp_ValueLevel, mf_AddSpin(8506, mp_ValueLevel, 0, int(kal::display::kMaxLevel))), 3, 2);
    mp_Bar = new QCheckBox(QStringLiteral("Диаграмма"), page);
    mp_Bar->setObjectName(mfC_ControlName(IDC_BAR));
    grid->addWidget(mp_Bar, 4, 0);
    // A negative lower limit makes numberEdit accept a minus sign. Both bar limits cover the
    // signed 16-bit range, -32768 to 32767.
    mp_Gmin = numberEdit(page, IDC_GMIN, -32768);
    mp_Gmax = numberEdit(page, IDC_GMAX, -32768);
    mp_LG = numberEdit(page, IDC_LG, 1);
    grid->addWidget(namedLabel(QStringLiteral("Мин: "), 8389, page), 5, 0);
    grid->addLayout(besideSpin(mp_Gmin, mf_AddSpin(8494, mp_Gmin, -32768, 32767)), 5, 1);
    grid->addWidget(namedLabel(QStringLiteral("Макс:"), 8490, page), 5, 2);
    grid->addLayout(besideSpin(mp_Gmax, mf_AddSpin(8495, mp_Gmax, -32768, 32767)), 5, 3);
    grid->addWidget(namedLabel(QStringLiteral("Длина:"), 8480, page), 6, 0);
    grid->addLayout(besideSpin(mp_LG, mf_AddSpin(8507, mp_LG, 1, int(kScreenColumns))), 6, 1);
    auto* resolution = new QGroupBox(QStringLiteral("Разрешение экрана"), page);
    resolution->setObjectName(mfC_ControlName(8280));
    auto* ratioRow = new QHBoxLayout(resolution);
    mp_Ratios = new QButtonGroup(this);
    const int ids[4] = {IDC_RATIO1, IDC_RATIO10, IDC_RATIO100, IDC_RATIO1000};
    // The button id is the index into kRatios, not the divisor itself. mi_Ratio holds this index,
    // and mf_StoreTab turns it into the divisor when it writes the copy.
    for (int r = 0; r < 4; ++r)
        ratioRow->addWidget(radio(resolution, mp_Ratios, ids[r], QStringLiteral("1/%1").arg(CZNTFuncDisplay::kRatios[r]), r));
    grid->addWidget(resolution, 7, 0, 1, 4);
    return page;
}

// Listens to signals that Qt sends for user actions only: textEdited, clicked, idClicked and
// activated. The handlers and mf_FillControls can therefore set texts and check marks without
// calling each other again. With textChanged, a corrected number would run its own handler a
// second time.
void CZNTFuncDisplayExtDlg::mf_Connect()
{
    mC_Tabs.mf_OnSwitch(this, [this](int index) {
        // Storing has to come first. The current tab is still the one being left, and mf_LoadTab
        // then selects the new one and overwrites the members.
        mf_StoreTab();
        mf_LoadTab(index);
    });
    connect(mp_X, &QLineEdit::textEdited, this, [this] { OnPositionEdited(mp_X); });
    connect(mp_Y, &QLineEdit::textEdited, this, [this] { OnPositionEdited(mp_Y); });
    connect(mp_L, &QLineEdit::textEdited, this, [this] { OnLengthEdited(); });
    connect(mp_Text, &QLineEdit::textEdited, this, [this] { OnTextEdited(); });
    connect(mp_Options, &QButtonGroup::idClicked, this, [this](int id) { OnOptionChosen(id); });
    connect(mp_Properties, &QButtonGroup::idClicked, this, [this](int id) { OnPropertyChosen(id); });
    // The number edits share one handler; the member goes in by reference, so the handler can both
    // update it and restore the edit from it.
    connect(mp_FlickerVal, &QLineEdit::textEdited, this, [this] {
        OnNumberEdited(mp_FlickerVal, mui_Flicker, int(kal::display::kMinFlicker), int(kal::display::kMaxPeriod));
    });
    connect(mp_ScrollVal, &QLineEdit::textEdited, this, [this] {
        OnNumberEdited(mp_ScrollVal, mui_Scroll, 0, int(kal::display::kMaxPeriod));
    });
    connect(mp_TextLevel, &QLineEdit::textEdited, this, [this] { OnNumberEdited(mp_TextLevel, mui_TextLevel, 0, int(kal::display::kMaxLevel)); });
    connect(mp_ValueLevel, &QLineEdit::textEdited, this, [this] { OnNumberEdited(mp_ValueLevel, mui_ValueLevel, 0, int(kal::display::kMaxLevel)); });
    connect(mp_TextKey, &QCheckBox::clicked, this, [this](bool on) {
        mb_TextKey = on;
        mf_StoreTab();
        // The level edit and the password button open and close with this key.
        mf_EnableTextPage();
        mf_ShowScreen();
    });
    connect(mp_TextPassword, &QPushButton::clicked, this, [this] { OnPassword(false); });
    connect(mp_ValuePassword, &QPushButton::clicked, this, [this] { OnPassword(true); });
    connect(mp_ValueKey, &QCheckBox::clicked, this, [this](bool on) { OnSpecialKey(on); });
    connect(mp_Bar, &QCheckBox::clicked, this, [this] { OnBarGraph(); });
    connect(mp_Ratios, &QButtonGroup::idClicked, this, [this](int id) { OnRatioChosen(id); });
    connect(mp_Combo, &QComboBox::activated, this, [this](int) { OnValueChosen(); });
    connect(mp_LG, &QLineEdit::textEdited, this, [this] { OnBarLengthEdited(); });
    connect(mp_SetTime, &QLineEdit::textEdited, this, [this] { OnSetTimeEdited(); });
    // The bar limits have a handler of their own because a lone minus is a valid start of a number
    // here, while OnNumberEdited would refuse it.
    for (QLineEdit* edit : {mp_Gmin, mp_Gmax})
        connect(edit, &QLineEdit::textEdited, this, [this, edit] {
            const QString text = edit->text();
            int& member = edit == mp_Gmin ? mi_Gmin : mi_Gmax;
            bool ok = false;
            const int value = text.toInt(&ok);
            if (text.isEmpty() || text == QStringLiteral("-")) // still typing
                return;
            if (!ok || value < -32768 || value > 32767) {
                // A number outside the range is replaced by the last accepted one: after 100,
                // typing 40000 brings 100 back and names the range.
                edit->setText(QString::number(member));
                kal::logic::ShowRangeMessage(edit, -32768, 32767);
                return;
            }
            member = value;
            // No redraw is needed, as the preview's entries carry neither the minimum nor the
            // maximum.
            mf_StoreTab();
        });
}

// ---------------------------------------------------------------- the group

void CZNTFuncDisplayExtDlg::mf_PrepareGroup(CZNTFuncDisplay* selected)
{
    // Without a document there is nothing to gather, and the tab list stays empty.
    if (!mp_Doc)
        return;
    // A block's trigger is whatever is connected to its pin 0, given as letter and number. {0, 0}
    // means that it has none.
    auto triggerOf = [](CZNTBlockItem* b) {
        CZNTBlockItem* t = b ? b->mfpC_GetConnectBlk(0) : nullptr;
        return t ? std::pair<unsigned, unsigned>{t->mfui_GetDeviceLetter(), t->mfui_GetDeviceNo()}
                 : std::pair<unsigned, unsigned>{0, 0};
    };
    const auto trigger = mi_Mode == 0 ? triggerOf(selected) : std::pair<unsigned, unsigned>{};
    // This changes the real items, so it runs before they are copied into tabs; otherwise the
    // copies would still hold the old binding.
    if (mi_Mode == 1)
        mf_UnbindEmptyTimeSwitches();
    std::vector<CZNTFuncDisplay*> group;
    for (const auto& entry : *mp_Doc->mf_GetBlockItemsMap()) {
        auto* d = dynamic_cast<CZNTFuncDisplay*>(entry.value);
        if (!d)
            continue;
        if (mi_Mode == 0) {
            // A sheet's screen is made of sheet blocks alone; items of a control display belong to
            // the other mode.
            if (d->mfb_IsDisplayItem())
                continue;
            const auto other = triggerOf(d);
            // The selected block joins in any case, and so does a block without a trigger. With a
            // selected trigger of, say, {5, 12}, blocks triggered by {5, 12} are added and those
            // by {5, 13} are not. If the selected block has no trigger, only others without one
            // join it.
            if (d == selected || other.first == 0 || (trigger.first != 0 && other == trigger))
                group.push_back(d);
        } else if (d->mfb_IsDisplayItem() && (d->mfui_GetCDPNum() == mui_CDP || mfb_IsCopyInCDPRow(d))) {
            group.push_back(d);
        }
    }
    // Tabs follow the device numbers, whatever order the document's map gives.
    std::stable_sort(group.begin(), group.end(),
                     [](CZNTFuncDisplay* a, CZNTFuncDisplay* b) { return a->mfui_GetDeviceNo() < b->mfui_GetDeviceNo(); });
    int current = 0;
    for (CZNTFuncDisplay* d : group) {
        // The list's size before adding is the index this block is about to get. If the selected
        // block is not in the group, `current` stays 0.
        if (d == selected)
            current = int(mC_Tabs.size());
        mf_AddTab(d);
    }
    mC_Tabs.mf_Show(current);
    // Loading with `opening` set applies to this first tab alone; later switches load without it.
    if (!mC_Tabs.empty())
        mf_LoadTab(current, true);
}

// An item of a control display bound to a time switch without rows has
// nothing to show: it lets go of it as the dialog opens, whether the dialog
// then ends with OK or with Cancel. Blocks on sheets keep their wires.
void CZNTFuncDisplayExtDlg::mf_UnbindEmptyTimeSwitches()
{
    // Goes through the display items of the whole document, not just those of the screen being
    // opened.
    for (const auto& entry : *mp_Doc->mf_GetBlockItemsMap()) {
        auto* d = dynamic_cast<CZNTFuncDisplay*>(entry.value);
        if (!d || !d->mfb_IsDisplayItem())
            continue;
        const _compareInput* word = d->mfs_GetWordInput();
        const CZNTBlockItem* source = word->mi_SourceType
            ? mp_Doc->mfpC_GetBlockItem(unsigned(word->mi_SourceType), unsigned(word->mi_SourceNo)) : nullptr;
        // The cast gives null for a missing source too. The test below therefore checks `source`
        // first, and treats a time switch that offers no row list like one with no rows.
        const auto* rows = dynamic_cast<const CZNTTimeRows*>(source);
        if (source && source->IsA() == TypeCode::RTC && (!rows || rows->mfi_GetRowCount() == 0))
            d->mf_SetConDetailsofDP(0, 0, 0, 0);
    }
}

// Cells of the display manager's current row that show a copy of an item.
bool CZNTFuncDisplayExtDlg::mfb_IsCopyInCDPRow(const CZNTFuncDisplay* item) const
{
    const ZNTDispManagerTable& table = mp_Doc->mf_GetDispManagerTable();
    // An item with an owner mark never counts as a copy, and a row outside the table has no cells
    // to search.
    if (item->mfi_GetOwnerMark() != 0 || mi_Row < 0 || mi_Row >= int(table.mC_Rows.size()))
        return false;
    for (const ZNTDispManagerCell& cell : table.mC_Rows[size_t(mi_Row)].mC_Cells)
        if (cell.mi_CopyFlag == 1 && cell.mi_DisplayNo == int(item->mfui_GetDeviceNo()))
            return true;
    return false;
}

// Makes a tab with a working copy of the real block. Edits go to the copy, so Cancel leaves the
// real block as it was.
void CZNTFuncDisplayExtDlg::mf_AddTab(CZNTFuncDisplay* real)
{
    auto tab = std::make_unique<Tab>();
    tab->id = real->mfi_GetId();
    const QPoint at(real->mfC_GetRect().left, real->mfC_GetRect().top);
    if (mi_Mode == 0) {
        tab->copy = std::make_unique<CZNTFuncDisplay>(at, real->mfui_GetDeviceNo(), mp_Doc);
        // The copy's pins lead where the real block's wires lead.
        for (int pin = 0; pin < 2; ++pin)
            if (CZNTPin* mine = tab->copy->mfpC_GetPinObj(pin))
                if (CZNTPin* theirs = real->mfpC_GetPinObj(pin))
                    mine->mf_SetPinConnect(theirs->mfi_GetRawWireId());
    } else {
        // An item has no wires to take over; it is built with the number of its control display
        // instead.
        tab->copy = std::make_unique<CZNTFuncDisplay>(at, real->mfui_GetDeviceNo(), mp_Doc, real->mfui_GetCDPNum());
    }
    tab->copy->mf_Copy(real);
    // The copy carries the real block's ids, while the tab keeps the id separately so that
    // mfb_SizeFits can find the real block again.
    tab->copy->mf_SetId(real->mfi_GetId());
    tab->copy->mf_SetWndId(real->mfi_GetWndId());
    const bool wired = tab->copy->mfb_IsWired(), bound = tab->copy->mfb_IsBound();
    // Exactly one of the two connections makes a value tab. A block with neither, and also one
    // with both, is treated as text.
    tab->kind = wired && !bound ? Tab::Wired : !wired && bound ? Tab::Linked : Tab::Text;
    // The kind must be set by now, since a Text tab is given no source. It also has to happen
    // before the tab is moved into the list, after which `tab` is empty.
    mf_CheckPinInfo(*tab);
    mC_Tabs.mf_Add(std::move(tab), QString::fromLatin1(real->mf_GetDeviceName()));
}

// Looks the source up afresh on each call instead of keeping a pointer. The result belongs to the
// document and is null when the block has no source or the named one does not exist, so callers
// have to test it.
CZNTBlockItem* CZNTFuncDisplayExtDlg::mfpC_SourceOf(const Tab& tab) const
{
    const _compareInput* word = tab.copy->mfs_GetWordInput();
    if (!mp_Doc || word->mi_SourceType == 0)
        return nullptr;
    return mp_Doc->mfpC_GetBlockItem(unsigned(word->mi_SourceType), unsigned(word->mi_SourceNo));
}

// The combo, the value pattern and the handler of a chosen value take their names from here, so
// they agree on how a source's values are listed.
CZNTComnInput CZNTFuncDisplayExtDlg::mfC_ValueNamesOf(const Tab& tab) const
{
    // A retentive timer names its values in hours and minutes or in minutes
    // and seconds, as its display mode says.
    CZNTComnInput names;
    const CZNTBlockItem* source = mfpC_SourceOf(tab);
    if (source && source->IsA() == TypeCode::RetTimer)
        names.mi_TimeDispMode = source->mfi_GetTimeUnit();
    return names;
}

void CZNTFuncDisplayExtDlg::mf_CheckPinInfo(Tab& tab)
{
    // Zero is set first and remains for a text or a missing source; mf_EnableValuePage then leaves
    // its controls alone. sourceType is written only when a source is found.
    tab.sourceKind = 0;
    if (tab.kind == Tab::Text)
        return;
    CZNTBlockItem* source = mfpC_SourceOf(tab);
    if (!source)
        return;
    tab.sourceType = int(source->IsA());
    tab.sourceKind = sourceKindOf(tab.sourceType);
}

int CZNTFuncDisplayExtDlg::mfi_RowsOfSource(const Tab& tab) const
{
    // Gives 0 both for a source without rows and for no source at all, because casting a null
    // pointer gives null again.
    const auto* rows = dynamic_cast<const CZNTTimeRows*>(mfpC_SourceOf(tab));
    return rows ? rows->mfi_GetRowCount() : 0;
}

// Gives a row's time as five characters, so 7 hours 5 minutes becomes "07:05". A row past the end
// falls back to the last one: row 7 of a time switch with 3 rows shows row 3. With no rows, or a
// row whose time cannot be read, the result is a single space.
QByteArray CZNTFuncDisplayExtDlg::mfC_TimeOfRow(const CZNTBlockItem* timeSwitch, unsigned row)
{
    const auto* rows = dynamic_cast<const CZNTTimeRows*>(timeSwitch);
    const int n = rows ? rows->mfi_GetRowCount() : 0;
    int hour = 0, minute = 0;
    if (n == 0 || !rows->mfb_GetRowTime(std::min(int(row), n), hour, minute))
        return " ";
    return QString::asprintf("%02d:%02d", hour, minute).toLatin1();
}

std::vector<int> CZNTFuncDisplayExtDlg::mfC_GetGroupIds() const { return mC_Tabs.mfC_GetIds(); }

// ---------------------------------------------------------------- current tab

void CZNTFuncDisplayExtDlg::mf_LoadTab(int index, bool opening)
{
    // Selecting comes first, because mfC_ValuePattern and the display functions called below work
    // on the current tab.
    Tab& tab = mC_Tabs.mf_Select(index);
    const CZNTFuncDisplay& c = *tab.copy;
    mf_CheckPinInfo(tab);
    mui_X = c.mfui_GetPositionX();
    mui_Y = c.mfui_GetPositionY();
    mui_L = c.mfui_GetPositionL();
    // A sheet block remembers the length of its string separately, for the return from a date or
    // time; an item starts from its present length.
    mui_PrevL = mi_Mode == 0 ? c.mfui_GetPrevPosL() : c.mfui_GetPositionL();
    // Limited to 2 because mf_FillControls looks up the radio with this id and uses it without a
    // test; a stored 3 would find no button. The property below is limited for the same reason.
    mui_Option = std::min(2u, c.mfui_GetTextDateTimeOpt());
    mui_Property = std::min(2u, c.mfui_GetFixedFlickerScrollOpt());
    mui_Flicker = c.mfui_GetFlickerVal();
    mui_Scroll = c.mfui_GetScrollVal();
    // The block stores one level and one key. Both pages start from them, and mf_StoreTab writes
    // back the pair of the page that is in use.
    mui_TextLevel = mui_ValueLevel = c.mfui_GetSLevel();
    mb_TextKey = mb_ValueKey = c.mfb_GetCheckOption1();
    mui_LG = c.mfui_GetPositionLG();
    mi_Gmin = c.mfui_GetGminVal();
    mi_Gmax = c.mfui_GetGmaxVal();
    mui_SetTime = c.mfui_GetStime();
    if (opening && tab.kind != Tab::Text && tab.sourceKind == 3) {
        // The edited block opens on a row its time switch has (the first
        // when it has none). Another tab shows its stored row; its special
        // key or its row edit then says why the row comes down.
        const int n = mfi_RowsOfSource(tab);
        // With 3 rows a stored row 7 opens as 3, and with no rows as 1. Only the member changes
        // here; the copy takes it over at the next mf_StoreTab.
        if (n == 0 || unsigned(n) < mui_SetTime)
            mui_SetTime = n == 0 ? 1u : unsigned(n);
    }
    mi_Ratio = CZNTFuncDisplay::mfi_RatioIndex(c.mfui_GetRatio());
    mb_Bar = c.mfb_GetCheckOption2();
    if (tab.kind != Tab::Text && tab.sourceKind == 3) {
        // A row's time is shown as its text, never as a bar; a bar left from
        // an earlier source goes, as its box is closed for a time switch.
        mb_Bar = false;
        mi_Gmin = mi_Gmax = 1;
        mui_LG = 1;
        // The copy is corrected along with the members, since the redraw at the end of this
        // function reads the copy.
        tab.copy->mfb_SetCheckOption2(false);
        tab.copy->mf_SetGminVal(1);
        tab.copy->mf_SetGmaxVal(1);
        tab.copy->mfui_SetPositionLG(1);
    }
    // A date shows the format of the document as it is now, not the text stored when the date was
    // chosen.
    mC_DisplayText = tab.kind == Tab::Text && mui_Option == 1 ? CZNTFuncDisplay::mfC_GetDateFormatStr(mp_Doc) : c.mfC_GetText();
    // This has to follow the setting of mi_Ratio, which the pattern depends on.
    if (tab.kind != Tab::Text && tab.sourceType == TypeCode::Flicker)
        mC_DisplayText = mfC_ValuePattern();
    // A link to a block that no longer exists is dropped in the copy. The tab stays Linked, so
    // mf_LoadCombo below still reports the missing source.
    if (tab.kind == Tab::Linked && !mfpC_SourceOf(tab))
        tab.copy->mfps_GetWordInput()->mi_SourceType = tab.copy->mfps_GetWordInput()->mi_SourceNo = 0;
    mb_Loading = true;
    kal::model::SetWholeText(mp_CommentEdit, kal::platform::fromCp1251(c.mfC_GetComment()));
    mp_ShowComment->setChecked(c.mfb_GetCmntDspFlag() != 0);
    mp_ShowSigNum->setChecked(c.mfb_GetSigNumDspFlag() != 0);
    mp_ShowMonitor->setChecked(c.mfb_GetMntrInfoDspFlag() != 0);
    // mf_FillControls leaves the text edit alone for a date or time. Without this, a string from
    // the tab shown before would remain and be taken over when the string option is chosen.
    if (tab.kind == Tab::Text && mui_Option != 0)
        mp_Text->clear();
    mb_Loading = false;
    // Shows the right page and fills the combo before the numbers are put into the edits.
    mf_DisplayControls();
    mf_FillControls();
    mf_ShowScreen(tab.kind != Tab::Text && mb_Bar);
}

void CZNTFuncDisplayExtDlg::mf_StoreTab()
{
    // There is no current tab to write to when the group is empty.
    if (mC_Tabs.empty())
        return;
    Tab& tab = mC_Tabs.mfC_Current();
    CZNTFuncDisplay& c = *tab.copy;
    // The kind of value passes through unchanged. OnValueChosen puts a new one directly into the
    // copy, so it has no member of its own.
    const int kind = c.mfs_GetWordInput()->mi_Value;
    // Each branch writes the settings of its own page, including that page's level and key; the
    // other page's members are dropped.
    if (tab.kind == Tab::Text) {
        c.mf_SetTextDisplayParams(kind, mui_X, mui_Y, mui_L, mui_PrevL, mC_DisplayText, mui_Property, mui_Flicker,
                                  mui_Scroll, mui_Option, mui_TextLevel, mb_TextKey);
    } else {
        c.mf_SetValueDisplayParams(kind, mui_X, mui_Y, mC_DisplayText, mb_ValueKey, mb_Bar, CZNTFuncDisplay::kRatios[mi_Ratio], mi_Gmin,
                                   mi_Gmax, mui_LG, mui_ValueLevel, mui_SetTime);
    }
    c.mf_SetCommentInfo(kal::platform::toCp1251(mp_CommentEdit->text()), mp_ShowComment->isChecked(),
                        mp_ShowSigNum->isChecked(), mp_ShowMonitor->isChecked());
}

void CZNTFuncDisplayExtDlg::mf_FillControls()
{
    // Brings the controls in line with the members. Handlers call it after correcting a number, so
    // that the edit shows what was really kept.
    mb_Loading = true;
    mp_X->setText(QString::number(mui_X));
    mp_Y->setText(QString::number(mui_Y));
    mp_L->setText(QString::number(mui_L));
    mp_Options->button(int(mui_Option))->setChecked(true);
    mp_Properties->button(int(mui_Property))->setChecked(true);
    mp_FlickerVal->setText(QString::number(mui_Flicker));
    mp_ScrollVal->setText(QString::number(mui_Scroll));
    mp_TextLevel->setText(QString::number(mui_TextLevel));
    mp_TextKey->setChecked(mb_TextKey);
    // While the date or the time is shown the edit keeps the string, which
    // comes back when the string option is chosen again.
    if (mui_Option == 0 && mC_Tabs.mfC_Current().kind == Tab::Text)
        kal::model::SetWholeText(mp_Text, kal::display::WinText(mC_DisplayText));
    // The key and a bar exclude each other, so a stored key shows as unchecked while the bar is
    // on.
    mp_ValueKey->setChecked(mb_ValueKey && !mb_Bar);
    mp_Bar->setChecked(mb_Bar);
    mp_ValueLevel->setText(QString::number(mui_ValueLevel));
    mp_Gmin->setText(QString::number(mi_Gmin));
    mp_Gmax->setText(QString::number(mi_Gmax));
    mp_LG->setText(QString::number(mui_LG));
    mp_SetTime->setText(QString::number(mui_SetTime));
    mp_Ratios->button(mi_Ratio)->setChecked(true);
    mb_Loading = false;
}

// ---------------------------------------------------------------- pages

void CZNTFuncDisplayExtDlg::mf_DisplayControls()
{
    const Tab& tab = mC_Tabs.mfC_Current();
    const bool text = tab.kind == Tab::Text;
    mp_TextPage->setVisible(text);
    mp_ValuePage->setVisible(!text);
    if (text) {
        mf_EnableTextPage();
        return;
    }
    // A value has no length edit. The up-down buttons of the length disappear with it, because
    // eventFilter sees the edit being hidden.
    mp_LLabel->hide();
    mp_L->hide();
    mp_LOff->hide();
    // Filled before the page is enabled, as mf_EnableValuePage then decides whether the combo is
    // visible at all.
    mf_LoadCombo();
    mf_EnableValuePage();
}

void CZNTFuncDisplayExtDlg::mf_EnableTextPage()
{
    // Text, length and property belong to a string; a date or time closes them and opens the
    // special key instead.
    const bool string = mui_Option == 0;
    mp_LLabel->show();
    mp_L->setVisible(string);
    mp_LOff->setVisible(!string);
    mp_L->setEnabled(string && mui_Property != 2 ? true : string);
    mp_Text->setEnabled(string);
    for (QAbstractButton* b : mp_Properties->buttons())
        b->setEnabled(string);
    // Of the two period edits, at most the one of the chosen property is open.
    mp_FlickerVal->setEnabled(string && mui_Property == 1);
    mp_ScrollVal->setEnabled(string && mui_Property == 2);
    // The special key and its protection belong to a date or time.
    mp_TextKey->setEnabled(!string);
    mp_TextLevel->setEnabled(!string && mb_TextKey);
    mp_TextPassword->setEnabled(!string && mb_TextKey);
}

void CZNTFuncDisplayExtDlg::mf_EnableValuePage()
{
    const Tab& tab = mC_Tabs.mfC_Current();
    const int kind = tab.sourceKind;
    // Without a source the controls keep whatever state they had.
    if (kind == 0)
        return;
    const bool timeSwitch = kind == 3, signal = kind == 10;
    // A resolution applies to a number shown as digits, so it closes for a time, a signal and a
    // bar.
    const bool ratios = !timeSwitch && !signal && !mb_Bar;
    for (QAbstractButton* b : mp_Ratios->buttons())
        b->setEnabled(ratios);
    mp_Bar->setEnabled(!timeSwitch);
    for (QLineEdit* e : {mp_Gmin, mp_Gmax, mp_LG})
        e->setEnabled(mb_Bar && !timeSwitch);
    mp_ValueKey->setEnabled(!signal);
    // The level and the password protect changes made through the special key; without the key, or
    // with a bar in its place, they are closed.
    mp_ValueLevel->setEnabled(!signal && mb_ValueKey && !mb_Bar);
    mp_ValuePassword->setEnabled(!signal && mb_ValueKey && !mb_Bar);
    mp_Combo->setVisible(!timeSwitch);
    mp_Combo->setEnabled(!timeSwitch);
    mp_Picture->setEnabled(!timeSwitch);
    mp_SetTimeLabel->setVisible(timeSwitch);
    mp_SetTime->setVisible(timeSwitch);
    // With no rows there is nothing to choose from, so the row edit is visible but closed.
    mp_SetTime->setEnabled(timeSwitch && mfi_RowsOfSource(tab) > 0);
}

void CZNTFuncDisplayExtDlg::mf_LoadCombo()
{
    Tab& tab = mC_Tabs.mfC_Current();
    mp_Combo->clear();
    CZNTBlockItem* source = mfpC_SourceOf(tab);
    // The message is for a linked source that cannot be found; a wired tab without one just gets
    // an empty picture and combo.
    if (!source) {
        if (tab.kind == Tab::Linked)
            ShowMessage(kSourceMismatch, MessageIcon::None, MessageButtons::Ok);
        mp_Picture->clear();
        return;
    }
    mp_Picture->setPixmap(kal::logic::DevicePicture(source));
    // A time switch is shown by row, through the row edit, so its combo stays empty.
    if (tab.sourceKind == 3)
        return;
    const QByteArray icon = source->mfC_GetIconNameV();
    // These two kinds of analog input offer a single value whose name comes from the string
    // resources, so the general list is not used for them.
    if (icon == "ANALOG INPUT PT100" || icon == "ANALOG INPUT TC") {
        mp_Combo->addItem(kal::platform::LoadString(icon == "ANALOG INPUT TC" ? 33025 : 33024));
        mp_Combo->setCurrentIndex(0);
        return;
    }
    const CZNTComnInput names = mfC_ValueNamesOf(tab);
    const int series = tab.copy->mfi_Series();
    mp_Combo->addItems(names.mf_GetComboNames(tab.sourceType, series));
    QString text;
    int index = 0;
    // If the stored value is not found among the names, the combo stays on the entry it took when
    // it was filled.
    if (names.mf_PrepareComboStrs(tab.sourceType, tab.copy->mfs_GetWordInput()->mi_Value, series, text, index))
        mp_Combo->setCurrentIndex(index);
}

// ---------------------------------------------------------------- preview

ZNTScreenEntry CZNTFuncDisplayExtDlg::mf_EntryOf(Tab& tab, bool edited)
{
    // Reads the copy and not the members. This is why the handlers call mf_StoreTab before
    // mf_ShowScreen.
    const CZNTFuncDisplay& c = *tab.copy;
    ZNTScreenEntry e;
    e.kind = tab.kind == Tab::Wired ? ZNTScreenEntry::WiredValue
           : tab.kind == Tab::Linked ? ZNTScreenEntry::LinkedValue : ZNTScreenEntry::Text;
    e.x = c.mfui_GetPositionX();
    e.y = c.mfui_GetPositionY();
    e.l = c.mfui_GetPositionL();
    e.userOption = c.mfui_GetTextDateTimeOpt();
    e.textProperty = c.mfui_GetFixedFlickerScrollOpt();
    e.specialKey = c.mfb_GetCheckOption1();
    e.barGraph = c.mfb_GetCheckOption2();
    e.lg = c.mfui_GetPositionLG();
    e.edited = edited;
    e.text = kal::platform::toCp1251(kal::display::WinText(c.mfC_GetText()));
    // A text is complete at this point; the rest concerns the value's source.
    if (tab.kind == Tab::Text)
        return e;
    if (CZNTBlockItem* source = mfpC_SourceOf(tab)) {
        if (source->IsA() == TypeCode::RTC) {
            // The screen shows the time of a row the time switch has; the
            // block keeps its row until its own tab brings it down.
            e.text = mfC_TimeOfRow(source, tab.copy->mfui_GetStime());
            // Drawing thus also updates the copy's text, which is why the tab is passed as
            // non-const.
            tab.copy->mfC_SetText(e.text);
        }
        e.hiddenValue = hiddenPattern(int(source->IsA()), tab.kind == Tab::Linked);
    }
    return e;
}

// The edited block is drawn in red over the composed screen only where the
// dialog's writers draw it: a text placed on the screen, a value whose field
// (X + LG, bar graph or not) ends on its row and, on a sheet, still has its
// wire. Otherwise its characters stay as the screen composed them.
bool CZNTFuncDisplayExtDlg::mfb_DrawsEditedOnTop(const Tab& tab) const
{
    CZNTFuncDisplay& c = *tab.copy;
    if (tab.kind == Tab::Text)
        return kal::display::LcdPlaceFits(c.mfui_GetPositionX(), c.mfui_GetPositionY());
    // X counts from 1, so a field of 4 at X = 9 fills columns 9 to 12 and its sum of 13 still
    // fits; at X = 10 the sum is 14 and it does not.
    if (c.mfui_GetPositionLG() + c.mfui_GetPositionX() > 13)
        return false;
    // A linked value has no wire to check.
    if (tab.kind == Tab::Linked)
        return true;
    CZNTPin* wordPin = c.mfpC_GetPinObj(1);
    return wordPin && wordPin->mfi_GetWireId() >= 0;
}

void CZNTFuncDisplayExtDlg::mf_ShowScreen(bool clear)
{
    // Once a redraw has asked for clearing, later ones keep the cleared background; this function
    // never sets it back.
    mb_ScreenCleared = mb_ScreenCleared || clear;
    std::vector<ZNTScreenEntry> entries;
    // Each redraw composes the blocks of all tabs anew, so overlaps with blocks on other tabs show
    // up while one is edited. At least one tab must exist, as the current one is used here.
    for (const auto& tab : mC_Tabs)
        entries.push_back(mf_EntryOf(*tab, tab.get() == &mC_Tabs.mfC_Current()));
    const ZNTScreenLayout screen = kal::display::ComposeScreen(entries);
    const bool onTop = mfb_DrawsEditedOnTop(mC_Tabs.mfC_Current());
    const QColor& empty = mb_ScreenCleared ? kCleared : kScreen;
    mp_Warning->setText(screen.overlap ? kal::platform::LoadString(13087) : QString());
    for (int i = 0; i < ZNTScreenLayout::kCells; ++i) {
        // Cells run row by row, 12 to a row, counted from 0: cell 30 is row 2, column 6.
        const int row = i / 12, column = i % 12;
        mp_Grid->mf_SetCell(row, column, kal::platform::fromCp1251(screen.chars.mid(i, 1)).at(0),
                            onTop && screen.edited[size_t(i)] ? kRed : kBlue);
        // Where bars overlap, the edited block's red one wins over the blue of the others.
        mp_Grid->mf_SetBack(row, column, screen.editedBar[size_t(i)] ? kRed : screen.bar[size_t(i)] ? kBlue : empty);
    }
}

// ---------------------------------------------------------------- text page

void CZNTFuncDisplayExtDlg::OnOptionChosen(int option)
{
    mui_Option = unsigned(option);
    if (option == 0) {
        mb_TextKey = true;
        // Choosing a date or time set the length to 10 or 5; the string gets back the length it
        // had before.
        mui_L = mui_PrevL;
        mC_DisplayText = kal::display::ControllerText(mp_Text->text());
    } else if (option == 1) {
        mui_L = 10;
        // Ten characters fit on a row of 12 only from columns 1 to 3, so a date at X = 5 moves to
        // column 1.
        mui_X = mui_X > 3 ? 1 : mui_X;
        mC_DisplayText = CZNTFuncDisplay::mfC_GetDateFormatStr(mp_Doc);
        mb_TextKey = true;
    } else {
        mui_L = 5;
        // Five characters can start at column 8 at the latest and then fill 8 to 12; a time
        // further right moves to column 1.
        mui_X = mui_X > 8 ? 1 : mui_X;
        mC_DisplayText = CZNTFuncDisplay::mfC_GetTimeFormatStr();
        mb_TextKey = true;
    }
    // The date and the time keep the string's property (its radios only
    // close), so that it is still there when the string comes back; the
    // length of a scrolled string opens again with its radio.
    mf_StoreTab();
    mf_FillControls();
    mf_EnableTextPage();
    // Has to follow mf_EnableTextPage, which opens the length edit for any string.
    if (option == 0 && mui_Property == 2)
        mp_L->setEnabled(false);
    mf_ShowScreen();
}

void CZNTFuncDisplayExtDlg::OnPropertyChosen(int property)
{
    // Scrolling needs a field that ends on its row. If it does not, the property falls back to
    // fixed and the radios are set again, since the click has already moved the mark.
    if (property == 2 && !FieldEndsOnRow(mui_X, mui_L)) {
        ShowMessage(kScrollTooLong, MessageIcon::None, MessageButtons::Ok);
        mui_Property = 0;
        mf_FillControls();
        mf_EnableTextPage();
        return;
    }
    mui_Property = unsigned(property);
    if (property == 0 && mui_Option == 0)
        mC_DisplayText = kal::display::ControllerText(mp_Text->text());
    mf_StoreTab();
    mf_EnableTextPage();
    mf_ShowScreen();
}

void CZNTFuncDisplayExtDlg::OnPositionEdited(QLineEdit* edit)
{
    // An empty edit is a number still being typed. The member keeps its value, and OK refuses an
    // edit left empty.
    if (edit->text().isEmpty())
        return;
    const bool isX = edit == mp_X;
    bool ok = false;
    const unsigned value = edit->text().toUInt(&ok);
    const unsigned highest = isX ? kScreenColumns : unsigned(kLcdRows);
    if (!ok || value < 1 || value > highest) {
        // The edit gets the last good number back before the message names the range.
        edit->setText(QString::number(isX ? mui_X : mui_Y));
        kal::logic::ShowRangeMessage(edit, 1, int(highest));
        return;
    }
    const Tab& tab = mC_Tabs.mfC_Current();
    (isX ? mui_X : mui_Y) = value;
    const int length = int(mC_DisplayText.size());
    // A string's field is given by X and its length, not by the characters typed. If it would run
    // past the row, X goes back to 1 and the length stays.
    if (isX && tab.kind == Tab::Text && mui_Option == 0 && !FieldEndsOnRow(mui_X, mui_L)) {
        ShowMessage(kSumTooLong, MessageIcon::None, MessageButtons::Ok);
        mui_X = 1;
    } else if (isX) {
        // A date or time moved too far right stops at its last possible column, without a message.
        if (mui_Option == 1 && mui_X > kal::display::kDateLastColumn)
            mui_X = kal::display::kDateLastColumn;
        else if (mui_Option == 2 && mui_X > kal::display::kTimeLastColumn)
            mui_X = kal::display::kTimeLastColumn;
        if (tab.sourceKind == 0 && mui_Option == 0) {
            mC_DisplayText = kal::display::ControllerText(mp_Text->text());
        } else {
            // For a value the length of its pattern counts; a bar counts as 1 here and has its
            // real length checked below.
            const int n = mb_Bar ? 1 : length;
            if (int(mui_X) + n > 12)
                mui_X = unsigned(std::max(1, 13 - n));
        }
        if (tab.kind != Tab::Text && mb_Bar && !FieldEndsOnRow(mui_X, mui_LG)) {
            ShowMessage(kSumTooLong, MessageIcon::None, MessageButtons::Ok);
            // The bar keeps its length and moves left: X = 10 with a length of 5 becomes 8 and
            // fills columns 8 to 12.
            mui_X = 13 - mui_LG;
        }
    } else if ((tab.sourceKind != 0 || mui_Option != 0) && !mb_Bar && int(mui_X) + length > 12) {
        mui_X = unsigned(std::max(1, 13 - length));
    }
    mf_StoreTab();
    // Shows the corrected X in the edit.
    mf_FillControls();
    // A moved bar is redrawn on a cleared screen.
    mf_ShowScreen(tab.kind != Tab::Text && mb_Bar);
}

void CZNTFuncDisplayExtDlg::OnLengthEdited()
{
    bool ok = false;
    const unsigned value = mp_L->text().toUInt(&ok);
    if (mp_L->text().isEmpty())
        return;
    if (!ok || value < 1 || value > kScreenColumns) {
        mp_L->setText(QString::number(mui_L));
        kal::logic::ShowRangeMessage(mp_L, 1, int(kScreenColumns));
        return;
    }
    mui_L = value;
    if (mui_Option == 0 && !FieldEndsOnRow(mui_X, mui_L)) {
        ShowMessage(kSumTooLong, MessageIcon::None, MessageButtons::Ok);
        // The length gives way here, and X stays where the user put it.
        mui_L = 1;
    }
    if (mui_Option == 0) {
        mC_DisplayText = kal::display::ControllerText(mp_Text->text());
        // Remembered for strings only, so that the fixed 10 or 5 of a date or time never replaces
        // the string's own length.
        mui_PrevL = mui_L;
    }
    mf_StoreTab();
    mf_FillControls();
    mf_ShowScreen();
}

void CZNTFuncDisplayExtDlg::OnTextEdited()
{
    // The check works on the bytes of the code page, as these are what the display stores, and a
    // single refused byte rejects the whole edit.
    const QByteArray typed = kal::platform::toCp1251(mp_Text->text());
    const bool allowed = std::all_of(typed.begin(), typed.end(),
                                     [](char c) { return kal::display::DisplayByteAllowed(quint8(c), kAnsiCodePage); });
    if (!allowed) {
        // A character the screen cannot show gives the previous text back.
        kal::model::SetWholeText(mp_Text, kal::display::WinText(mC_DisplayText));
        return;
    }
    mC_DisplayText = kal::display::ControllerText(mp_Text->text());
    mf_StoreTab();
    mf_ShowScreen();
}

// Gives an edit its up-down buttons and registers the pair, so that the arrow keys, showing,
// hiding and enabling act on both. The edit must already have its parent, which becomes the
// buttons' parent as well.
QWidget* CZNTFuncDisplayExtDlg::mf_AddSpin(int id, QLineEdit* buddy, int low, int high)
{
    auto* spin = new kal::logic::CZNTSpinButtons(id, buddy, low, high, buddy->parentWidget());
    // A step is an edit of the number, handled as if it were typed.
    for (QToolButton* button : spin->findChildren<QToolButton*>())
        connect(button, &QToolButton::clicked, this, [buddy] { Q_EMIT buddy->textEdited(buddy->text()); });
    mC_Spins[buddy] = spin;
    buddy->installEventFilter(this);
    return spin;
}

void CZNTFuncDisplayExtDlg::mf_StepSpin(QLineEdit* buddy, int delta)
{
    // mf_AddSpin is the place that fills this map, so the cast holds. An edit that was never
    // registered would make at() throw.
    auto* spin = static_cast<kal::logic::CZNTSpinButtons*>(mC_Spins.at(buddy));
    const QString before = buddy->text();
    spin->mf_Step(delta);
    // At the end of the range a step changes nothing, and then no edit is reported.
    if (buddy->text() != before)
        Q_EMIT buddy->textEdited(buddy->text());
}

// The buttons come and go, and open and close, with their edit.
void CZNTFuncDisplayExtDlg::mf_MirrorSpin(QLineEdit* buddy)
{
    QWidget* spin = mC_Spins.at(buddy);
    // isHidden tells whether the edit itself was hidden. isVisible would also be false while the
    // page or the dialog is not on the screen yet, and the buttons would be hidden for good.
    spin->setVisible(!buddy->isHidden());
    spin->setEnabled(buddy->isEnabled());
}

bool CZNTFuncDisplayExtDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (auto* buddy = qobject_cast<QLineEdit*>(watched); buddy && mC_Spins.count(buddy)) {
        switch (event->type()) {
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Up || key == Qt::Key_Down) {
                mf_StepSpin(buddy, key == Qt::Key_Up ? 1 : -1);
                // The arrow key is used up here and does not reach the edit.
                return true;
            }
            break;
        }
        case QEvent::EnabledChange:
        case QEvent::ShowToParent:
        case QEvent::HideToParent: mf_MirrorSpin(buddy); break;
        default: break;
        }
    }
    // One more character into a full text line says why it does not go in.
    if (watched == mp_Text && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // A selection is replaced by the typed character, so no message is due then. The key is
        // passed on in either case; the typing limit keeps the character out.
        if (!key->text().isEmpty() && key->text().at(0).isPrint() && mp_Text->text().size() >= CZNTFuncDisplay::kTextLimit
            && !mp_Text->hasSelectedText())
            ShowMessage(CZNTFuncDisplay::kTextLimitMsg, MessageIcon::None, MessageButtons::Ok);
    }
    return CZNTParamSet::eventFilter(watched, event);
}

// Shared by the flicker and scroll periods and both protection levels. `member` is the last
// accepted value: it is restored into the edit on a bad entry and replaced on a good one.
void CZNTFuncDisplayExtDlg::OnNumberEdited(QLineEdit* edit, unsigned& member, int low, int high)
{
    if (edit->text().isEmpty())
        return;
    bool ok = false;
    const int value = edit->text().toInt(&ok);
    if (!ok || value < low || value > high) {
        edit->setText(QString::number(member));
        // The level edit is open only while the key is on, so the key stays set along with it.
        if (edit == mp_TextLevel)
            mb_TextKey = true;
        kal::logic::ShowRangeMessage(edit, low, high);
        return;
    }
    member = unsigned(value);
    mf_StoreTab();
    mf_ShowScreen();
}

void CZNTFuncDisplayExtDlg::OnPassword(bool valuePage)
{
    // The password dialog gets the document and the level of the page in use; its result is not
    // read, so nothing in the tab changes.
    CZNTFuncDisplayPasswordDlg dialog(mp_Doc, int(valuePage ? mui_ValueLevel : mui_TextLevel), this);
    dialog.setObjectName(QStringLiteral("IDD_2087"));
    CZNTLogicParamDialogs::ms_Exec(dialog);
}

// ---------------------------------------------------------------- value page

QByteArray CZNTFuncDisplayExtDlg::mfC_ValuePattern() const
{
    // Builds the characters that stand for the value, from the value kind in the copy and the
    // chosen resolution. Both must be up to date before the call.
    const Tab& tab = mC_Tabs.mfC_Current();
    const CZNTComnInput names = mfC_ValueNamesOf(tab);
    return kal::platform::toCp1251(names.mfC_GetDispFormatStr(tab.copy->mfs_GetWordInput()->mi_Value,
                                                              int(CZNTFuncDisplay::kRatios[mi_Ratio]), tab.copy->mfi_Series()));
}

// A value that runs past the row's end starts further left.
void CZNTFuncDisplayExtDlg::mf_FitValueX()
{
    const int length = int(mC_DisplayText.size());
    // X + length - 1 is the last column used. Five characters at X = 10 would end in column 14, so
    // X becomes 8; anything longer than 12 starts at 1.
    if (int(mui_X) + length - 1 > 12)
        mui_X = unsigned(std::max(1, 13 - length));
}

void CZNTFuncDisplayExtDlg::OnValueChosen()
{
    Tab& tab = mC_Tabs.mfC_Current();
    // A signal with a single entry leaves nothing to choose.
    if (tab.sourceKind == 10 && mp_Combo->count() == 1)
        return;
    int kind = tab.copy->mfs_GetWordInput()->mi_Value;
    const CZNTComnInput names = mfC_ValueNamesOf(tab);
    // An empty combo reports -1 as its index, which is raised to 0 here.
    names.mf_LoadValue(kind, tab.sourceType, std::max(0, mp_Combo->currentIndex()), tab.copy->mfi_Series());
    // The copy needs the new kind now: the pattern below is built from it, and mf_StoreTab reads
    // it back from there.
    tab.copy->mfps_GetWordInput()->mi_Value = kind;
    tab.copy->mf_SetSourceValueName(kal::platform::toCp1251(mp_Combo->currentText()));
    mC_DisplayText = mfC_ValuePattern();
    // A wired value keeps its X when its kind changes; a linked one moves left if its pattern has
    // become too long.
    if (tab.kind != Tab::Wired)
        mf_FitValueX();
    mf_StoreTab();
    mf_FillControls();
    mf_ShowScreen(mb_Bar);
}

void CZNTFuncDisplayExtDlg::OnRatioChosen(int index)
{
    mi_Ratio = std::clamp(index, 0, 3);
    // A resolution belongs to digits, so choosing one ends the bar.
    mb_Bar = false;
    mC_DisplayText = mfC_ValuePattern();
    // A different resolution can change the pattern's length, so the fit is checked after the
    // pattern is made.
    mf_FitValueX();
    mf_StoreTab();
    mf_FillControls();
    mf_EnableValuePage();
    mf_ShowScreen(true);
}

void CZNTFuncDisplayExtDlg::OnBarGraph()
{
    mb_Bar = mp_Bar->isChecked();
    if (mb_Bar) {
        // A bar and the special key cannot be had together; the one chosen last wins.
        mb_ValueKey = false;
    } else {
        // Without a bar its limits and length go back to 1, the values a block without a bar holds
        // in this dialog.
        mi_Gmin = mi_Gmax = 1;
        mui_LG = 1;
        if (!mb_ValueKey && mC_Tabs.mfC_Current().sourceKind != 10)
            mC_DisplayText = mfC_ValuePattern();
        // The value takes the bar's place and must end on its row.
        mf_FitValueX();
    }
    mf_StoreTab();
    mf_FillControls();
    mf_EnableValuePage();
    // A bar drawn anew, or a new resolution without one, starts from a cleared screen.
    mf_ShowScreen(mb_Bar || !mb_ValueKey);
}

void CZNTFuncDisplayExtDlg::OnBarLengthEdited()
{
    if (mp_LG->text().isEmpty())
        return;
    bool ok = false;
    const unsigned value = mp_LG->text().toUInt(&ok);
    if (!ok || value < 1 || value > kScreenColumns) {
        mp_LG->setText(QString::number(mui_LG));
        kal::logic::ShowRangeMessage(mp_LG, 1, int(kScreenColumns));
        return;
    }
    mui_LG = value;
    if (!FieldEndsOnRow(mui_X, mui_LG)) {
        ShowMessage(kSumTooLong, MessageIcon::None, MessageButtons::Ok);
        // Here the length gives way and X stays: at X = 9 a length of 6 is cut to 4, which fills
        // columns 9 to 12. The edit is refilled to show it.
        mui_LG = 13 - mui_X;
        mf_FillControls();
    }
    mf_StoreTab();
    mf_ShowScreen(true);
}

void CZNTFuncDisplayExtDlg::OnSpecialKey(bool on)
{
    Tab& tab = mC_Tabs.mfC_Current();
    // Must be worked out before mb_Bar is reset below, as it asks whether a bar was on the screen
    // until now.
    const bool clear = on && (mb_Bar || tab.sourceKind != 3);
    mb_ValueKey = on;
    mui_LG = 1;
    mb_Bar = false;
    mC_DisplayText = mfC_ValuePattern();
    if (tab.sourceKind == 3) {
        mi_Gmin = mi_Gmax = 1;
        const int n = mfi_RowsOfSource(tab);
        // A row past the last one is brought down: with 3 rows, row 7 becomes 3 and a message says
        // so, while with no rows it becomes 1 silently. The copy gets the new row with the next
        // mf_StoreTab.
        if (n <= 50 && unsigned(n) < mui_SetTime) {
            if (n == 0) {
                mui_SetTime = 1;
            } else {
                ShowMessage(kRowLimit, MessageIcon::None, MessageButtons::Ok);
                mui_SetTime = unsigned(n);
            }
            mf_FillControls();
            mf_EnableValuePage();
            return;
        }
        mC_DisplayText = n == 0 ? QByteArray() : mfC_TimeOfRow(mfpC_SourceOf(tab), mui_SetTime);
    } else {
        mf_FitValueX();
    }
    mf_StoreTab();
    mf_FillControls();
    mf_EnableValuePage();
    mf_ShowScreen(clear);
}

void CZNTFuncDisplayExtDlg::OnSetTimeEdited()
{
    if (mp_SetTime->text().isEmpty())
        return;
    Tab& tab = mC_Tabs.mfC_Current();
    // Kept so that a refused row can be put back into the edit.
    const unsigned old = mui_SetTime;
    mb_Bar = false;
    mi_Gmin = mi_Gmax = 1;
    mui_LG = 1;
    bool ok = false;
    const unsigned row = mp_SetTime->text().toUInt(&ok);
    if (!ok || row < 1 || row > kal::display::kMaxSetTimeRow) {
        mp_SetTime->setText(QString::number(old));
        kal::logic::ShowRangeMessage(mp_SetTime, 1, int(kal::display::kMaxSetTimeRow));
        return;
    }
    const int n = mfi_RowsOfSource(tab);
    // With 3 rows, typing 5 shows the limit message and restores the previous row. With no rows
    // the row becomes 1 and the text empty.
    if (n < 51 && unsigned(n) < row) {
        if (n == 0) {
            mui_SetTime = 1;
            mC_DisplayText.clear();
        } else {
            ShowMessage(kRowLimit, MessageIcon::None, MessageButtons::Ok);
            mui_SetTime = old;
        }
        mf_FillControls();
        return;
    }
    mui_SetTime = row;
    // The row's time is the text to show, and its length also counts when X is edited later.
    mC_DisplayText = mfC_TimeOfRow(mfpC_SourceOf(tab), row);
    mf_StoreTab();
    mf_ShowScreen();
}

// ---------------------------------------------------------------- OK

bool CZNTFuncDisplayExtDlg::mfb_ExchangeEntries()
{
    struct Entry {
        QLineEdit* edit;
        int low, high;
    };
    const int period = int(kal::display::kMaxPeriod), level = int(kal::display::kMaxLevel);
    // The edits of both pages are checked, whichever page is visible. The handlers let an empty
    // edit pass while typing, so this is where one is caught.
    const Entry entries[] = {{mp_X, 1, int(kScreenColumns)},
                             {mp_Y, 1, kLcdRows},
                             {mp_L, 1, int(kScreenColumns)},
                             {mp_FlickerVal, int(kal::display::kMinFlicker), period},
                             {mp_ScrollVal, 0, period},
                             {mp_TextLevel, 0, level},
                             {mp_LG, 1, int(kScreenColumns)},
                             {mp_Gmax, -32768, 32767},
                             {mp_Gmin, -32768, 32767},
                             {mp_ValueLevel, 0, level},
                             {mp_SetTime, 1, int(kal::display::kMaxSetTimeRow)}};
    for (const Entry& e : entries) {
        // 0 means a good number, a positive result is the number of the error message, and a
        // negative one means outside the range.
        const int fault = kal::display::CheckIntegerText(e.edit->text(), e.low, e.high);
        if (fault == 0)
            continue;
        if (fault > 0) {
            kal::model::ShowError(unsigned(fault));
            e.edit->setFocus();
            e.edit->selectAll();
        } else {
            kal::logic::ShowRangeMessage(e.edit, e.low, e.high);
        }
        // Stops at the first fault, so the user gets one message at a time.
        return false;
    }
    return true;
}

// The program with the edited copies in place must still fit the controller.
bool CZNTFuncDisplayExtDlg::mfb_SizeFits()
{
    // Without the size service there is nothing to measure with, and the check passes.
    if (!mp_Doc || !mp_Doc->mfr_Services().mp_CodeSize)
        return true;
    // Size is measured on the document itself, so the copies are put into the real blocks for a
    // moment. Their former contents are kept here.
    std::vector<std::pair<CZNTFuncDisplay*, std::unique_ptr<CZNTFuncDisplay>>> saved;
    for (const auto& tab : mC_Tabs)
        if (auto* real = dynamic_cast<CZNTFuncDisplay*>(mp_Doc->mfpC_GetBlockItem(tab->id))) {
            auto keep = std::make_unique<CZNTFuncDisplay>();
            keep->mf_Copy(real);
            real->mf_Copy(tab->copy.get());
            saved.emplace_back(real, std::move(keep));
        }
    int capacity = 0, used = 0;
    // Has to run between the exchange above and the restoring below, while the document holds the
    // edited blocks.
    const bool known = mp_Doc->mfb_CodeCapacity(capacity, used);
    // The real blocks get their contents back whatever the result; nothing may return before this
    // loop, or refused or unconfirmed edits would stay in the document.
    for (auto& [real, keep] : saved)
        real->mf_Copy(keep.get());
    // If the capacity is not known, the program counts as fitting.
    return !known || used <= capacity;
}

void CZNTFuncDisplayExtDlg::accept()
{
    if (kal::logic::RefusedForWriteProtection(mfpC_GetBlock()))
        return;
    if (!mfb_ExchangeEntries())
        return;
    // Trailing blanks of the current tab's text are dropped, so "AB  " is stored as "AB" and a
    // text of blanks alone becomes empty.
    while (mC_DisplayText.endsWith(' '))
        mC_DisplayText.chop(1);
    // The size check works on the copies, so the open tab has to be stored before it.
    mf_StoreTab();
    if (!mfb_SizeFits()) {
        ShowMessage(kCodeFull, MessageIcon::Error);
        return;
    }
    CZNTParamSet::accept();
    // The base class may keep the dialog open, and then nothing must be written.
    if (result() != QDialog::Accepted)
        return;
    // From here on the real blocks change; each earlier return leaves them untouched.
    mC_Tabs.mf_WriteBack(mp_Doc);
    if (mp_Doc)
        mp_Doc->mf_DisplayUsedMemory();
}
