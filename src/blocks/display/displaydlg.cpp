/*
 * Lets the user edit, on one 40-cell screen preview, a display block together with the blocks that
 * share its screen, one tab for each. The constructor builds the controls, then mf_PrepareGroup
 * makes a working copy of each block and loads the tab of the block the dialog was opened for.
 * Edits go into the current tab's copy, which mf_StoreTab fills from the controls and
 * mf_ShowScreen draws with the others. Switching tabs stores the old tab before loading the new
 * one. The blocks themselves change only in accept, which writes all the copies back.
 */
#include "blocks/display/displaydlg.h"

#include "appstate/zntapp.h"
#include "blocks/display/display.h"
#include "blocks/display/lcdgrid.h"
#include "blocks/display/smsrules.h"
#include "blocks/logic/dialogpictures.h"
#include "blocks/logic/timerkit.h"
#include "kinds/typecodes.h"
#include "model/comninput.h"
#include "model/doc.h"
#include "model/fbddoc.h"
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
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>

#include <algorithm>
#include <limits>

namespace {

// The preview is one run of cells, ten to a row, and a text that passes the end of a row goes on
// in the next. The zero-based start is (Y - 1) * 10 + X - 1: X 8, Y 1 gives 7, so five characters
// take cells 7 to 11, the last two on row 2.
constexpr int kCells = 40;
constexpr unsigned kRangeMessage = 61713; // "Пожалуйста, введите целое число в диапазоне %1."

// Characters the first series shows.
bool showable(const QByteArray& text)
{
    // An empty text passes, so the user can clear the text edit.
    return std::all_of(text.begin(), text.end(), kal::display::FirstSeriesShows);
}

} // namespace

CZNTFuncDisplayDlg::CZNTFuncDisplayDlg(CZNTFuncDisplay* block, QWidget* parent) : CZNTParamSet(block, 1277, parent)
{
    setWindowTitle(QStringLiteral("Отобразить"));
    auto* body = mfp_GetBodyLayout();
    mp_Tabs = new QTabBar(this);
    mp_Tabs->setObjectName(mfC_ControlName(IDC_TABS));
    body->addWidget(mp_Tabs);
    mC_Tabs.mf_Attach(mp_Tabs);
    mp_Grid = new CZNTLcdGrid(10, this);
    mp_Grid->setObjectName(mfC_ControlName(IDC_GRID));
    body->addWidget(mp_Grid);
    mp_Warning = new QLabel(this);
    mp_Warning->setObjectName(mfC_ControlName(IDC_WARNING));
    body->addWidget(mp_Warning);

    auto* row = new QHBoxLayout;
    auto* position = new QGroupBox(QStringLiteral("Исходная позиция текста"), this);
    auto* positionLayout = new QGridLayout(position);
    mp_X = new QLineEdit(position);
    mp_X->setObjectName(mfC_ControlName(IDC_X));
    // The validators only limit what can be typed, two digits here and one for the row. The real
    // range is held by mf_PositionEdited and by the checks run on OK.
    mp_X->setValidator(new QIntValidator(0, 99, mp_X));
    mp_Y = new QLineEdit(position);
    mp_Y->setObjectName(mfC_ControlName(IDC_Y));
    mp_Y->setValidator(new QIntValidator(0, 9, mp_Y));
    positionLayout->addWidget(new QLabel(QStringLiteral("X = "), position), 0, 0);
    positionLayout->addWidget(mp_X, 0, 1);
    positionLayout->addWidget(new QLabel(QStringLiteral("Y = "), position), 1, 0);
    positionLayout->addWidget(mp_Y, 1, 1);
    row->addWidget(position);

    auto* choice = new QGroupBox(QStringLiteral("Выбор пользователя"), this);
    auto* choiceLayout = new QGridLayout(choice);
    mp_Modes = new QButtonGroup(this);
    const int modeIds[3] = {IDC_STRING, IDC_DATE, IDC_TIME};
    const char* modeTexts[3] = {"Строка", "Дата", "Время"};
    for (int m = 0; m < 3; ++m) {
        auto* radio = new QRadioButton(QString::fromUtf8(modeTexts[m]), choice);
        radio->setObjectName(mfC_ControlName(modeIds[m]));
        // The button id is the text option the block stores: 0 text, 1 date, 2 time. mf_LoadTab
        // and mf_StoreTab convert between the two without a table, so the order of the arrays
        // matters.
        mp_Modes->addButton(radio, m);
        choiceLayout->addWidget(radio, 0, m);
    }
    mp_Text = new QLineEdit(choice);
    mp_Text->setObjectName(mfC_ControlName(IDC_TEXT));
    kal::model::LimitTyping(mp_Text, CZNTFuncDisplay::kTextLimit);
    choiceLayout->addWidget(mp_Text, 1, 0, 1, 3);
    row->addWidget(choice);
    body->addLayout(row);

    auto* row2 = new QHBoxLayout;
    mp_SpecialKey = new QCheckBox(QStringLiteral("Специальная комбинация клавиш"), this);
    mp_SpecialKey->setObjectName(mfC_ControlName(IDC_SPECIAL_KEY));
    row2->addWidget(mp_SpecialKey);
    auto* ratio = new QGroupBox(QStringLiteral("Разрешение экрана"), this);
    auto* ratioLayout = new QHBoxLayout(ratio);
    mp_Ratios = new QButtonGroup(this);
    const int ratioIds[4] = {IDC_RATIO1, IDC_RATIO10, IDC_RATIO100, IDC_RATIO1000};
    for (int r = 0; r < 4; ++r) {
        auto* radio = new QRadioButton(QStringLiteral("1/%1").arg(CZNTFuncDisplay::kRatios[r]), ratio);
        radio->setObjectName(mfC_ControlName(ratioIds[r]));
        // The id is the index into kRatios, which is how the handlers turn the checked button back
        // into a divisor.
        mp_Ratios->addButton(radio, r);
        ratioLayout->addWidget(radio);
    }
    row2->addWidget(ratio);
    mp_Picture = new QLabel(this);
    mp_Picture->setObjectName(mfC_ControlName(IDC_PICTURE));
    mp_Picture->setFixedSize(32, 32);
    row2->addWidget(mp_Picture);
    mp_Combo = new QComboBox(this);
    mp_Combo->setObjectName(mfC_ControlName(IDC_COMBO));
    row2->addWidget(mp_Combo);
    body->addLayout(row2);

    kal::logic::AddHelpButton(mp_Buttons, IDC_HELP, mfi_GetHelpId());
    // OK reads the column as a number first, then the row with its range,
    // and holds the column to the screen's width last. Text that is no
    // number gets the number message, a number out of range the range one.
    const auto positionCheck = [](QLineEdit* edit, int lowest, int highest) {
        // The returned check outlives this call, so it captures the edit and the limits by value.
        // A negative fault stands for a number out of range; other results are passed on as they
        // are.
        return [edit, lowest, highest] {
            const int fault = kal::display::CheckIntegerText(edit->text(), lowest, highest);
            return fault < 0 ? kRangeMessage : unsigned(fault);
        };
    };
    const QString columns = QStringLiteral("от 1 до %1").arg(kal::display::LcdWidth(0));
    // An out-of-range number is put back as soon as it is typed, so what these checks mainly meet
    // is an edit left empty, which mf_PositionEdited lets through. The first one has no real upper
    // limit, so that a bad row is reported before a column that is merely too large.
    mf_AddCheck(mp_X, positionCheck(mp_X, 0, std::numeric_limits<int>::max()), columns);
    mf_AddCheck(mp_Y, positionCheck(mp_Y, 1, kal::display::kLcdRows), QStringLiteral("от 1 до %1").arg(kal::display::kLcdRows));
    mf_AddCheck(mp_X, positionCheck(mp_X, 1, kal::display::LcdWidth(0)), columns);

    // Needs the finished controls, because it loads the first tab into them. The switch handler
    // and the signals are connected afterwards, so showing that tab cannot store half-filled
    // controls into a copy.
    mf_PrepareGroup(block);
    mC_Tabs.mf_OnSwitch(this, [this](int index) {
        // The controls still hold the tab being left and mf_StoreTab writes to the current copy,
        // so storing must come before mf_LoadTab selects the new tab. The other way round, the old
        // entries would land in the new block.
        mf_StoreTab();
        mf_LoadTab(index);
    });
    // The signals connected here come from the user's actions only. setText, setChecked and
    // setCurrentIndex do not raise them, so mf_LoadTab can fill the controls, and the handlers can
    // correct an edit, without calling the handlers again.
    connect(mp_Text, &QLineEdit::textEdited, this, [this] { mf_TextEdited(); });
    // A character typed past the 63 the text takes is refused with a word why.
    connect(mp_Text, &QLineEdit::inputRejected, this, [] {
        kal::platform::ShowMessage(CZNTFuncDisplay::kTextLimitMsg, kal::platform::MessageIcon::None, kal::platform::MessageButtons::Ok);
    });
    connect(mp_X, &QLineEdit::textEdited, this, [this] { mf_PositionEdited(true); });
    connect(mp_Y, &QLineEdit::textEdited, this, [this] { mf_PositionEdited(false); });
    connect(mp_Modes, &QButtonGroup::idClicked, this, [this](int mode) { mf_ModeChosen(mode); });
    connect(mp_Ratios, &QButtonGroup::idClicked, this, [this](int) { mf_ValueChosen(); });
    connect(mp_Combo, &QComboBox::activated, this, [this](int) { mf_ValueChosen(); });
    if (QPushButton* ok = mp_Buttons->button(QDialogButtonBox::Ok))
        ok->setEnabled(theApp().mfb_IsEditMode());
}

CZNTFuncDisplayDlg::~CZNTFuncDisplayDlg() = default;

// Collects the display blocks that share the screen with this one, gives each a tab with a working
// copy, and opens the tab of the block itself.
void CZNTFuncDisplayDlg::mf_PrepareGroup(CZNTFuncDisplay* block)
{
    CZNTDoc* doc = block->mfpC_GetDocument();
    // The trigger is the block connected at pin 0, as device letter and number. An unconnected pin
    // gives {0, 0}, so two blocks without a trigger compare equal.
    auto triggerOf = [](CZNTBlockItem* b) {
        CZNTBlockItem* t = b->mfpC_GetConnectBlk(0);
        return t ? std::pair<unsigned, unsigned>{t->mfui_GetDeviceLetter(), t->mfui_GetDeviceNo()}
                 : std::pair<unsigned, unsigned>{0, 0};
    };
    const auto trigger = triggerOf(block);
    std::vector<CZNTFuncDisplay*> group;
    if (CZNTBlockMap* blocks = doc ? doc->mf_GetBlockItemsMap() : nullptr) {
        for (const auto& entry : *blocks) {
            auto* d = dynamic_cast<CZNTFuncDisplay*>(entry.value);
            if (!d || d->mfi_GetWndId() == CZNTFuncDisplay::kDispManagerWndId)
                continue;
            // The sharing is one-sided: opened from a triggered block, the group also takes the
            // blocks without a trigger, but opened from a block without one it takes only its own
            // like.
            const auto other = triggerOf(d);
            // Blocks without a trigger share the screen of every trigger.
            if (d == block || other == trigger || (trigger.first != 0 && other.first == 0))
                group.push_back(d);
        }
    }
    // The block must have a tab even if the loop did not pick it up, for example without a
    // document. Otherwise another block's tab would open in its place.
    if (std::find(group.begin(), group.end(), block) == group.end())
        group.push_back(block);
    std::sort(group.begin(), group.end(),
              [](CZNTFuncDisplay* a, CZNTFuncDisplay* b) { return a->mfui_GetDeviceNo() < b->mfui_GetDeviceNo(); });
    int selected = 0;
    for (CZNTFuncDisplay* d : group) {
        auto tab = std::make_unique<Tab>();
        // The id is what leads from the copy back to the block on OK. Until then only the copy is
        // changed, so a cancel has nothing to undo.
        tab->id = d->mfi_GetId();
        tab->copy = std::make_unique<CZNTFuncDisplay>();
        tab->copy->mf_SetDocument(doc);
        tab->copy->mf_Copy(d);
        tab->copy->mf_SetDeviceInfo(d->mfui_GetDeviceLetter(), d->mfui_GetDeviceNo());
        // The first series shows only these characters; the copy starts without the others.
        tab->copy->mfC_SetText(kal::display::FirstSeriesText(d->mfC_GetText()));
        const _compareInput* word = d->mfs_GetWordInput();
        if (word->mi_SourceType != 0 && doc) {
            if (CZNTBlockItem* source = doc->mfpC_GetBlockItem(unsigned(word->mi_SourceType), unsigned(word->mi_SourceNo))) {
                tab->sourceType = int(source->IsA());
                // A value of 2 marks a Gain source, for which mf_EnableControls turns the ratio
                // buttons on; 1 is any other source found. If the document does not hold the
                // source block, neither field is set and the tab keeps its initial ones.
                tab->sourceKind = tab->sourceType == TypeCode::Gain ? 2 : 1;
            }
        }
        if (d == block)
            selected = int(mC_Tabs.size());
        // The index of this tab was taken from the size before adding, so the comparison with the
        // block has to stay above this line.
        mC_Tabs.mf_Add(std::move(tab), QString::fromLatin1(d->mf_GetDeviceName()));
    }
    mC_Tabs.mf_Show(selected);
    mf_LoadTab(selected, true);
}

std::vector<int> CZNTFuncDisplayDlg::mfC_GetGroupIds() const { return mC_Tabs.mfC_GetIds(); }

// Makes the tab current and fills the controls from its copy. Some values are put right in the
// copy first, so those corrections also reach the block on OK, even if the user touches nothing.
void CZNTFuncDisplayDlg::mf_LoadTab(int index, bool opening)
{
    Tab& tab = mC_Tabs.mf_Select(index);
    CZNTFuncDisplay& c = *tab.copy;
    mb_Loading = true;
    // A column beyond the ten of this screen cannot be shown or entered here, so the item starts
    // at the left edge.
    if (c.mfui_GetPositionX() > 10)
        c.mfui_SetPositionX(1);
    // The date pattern is built again from the program's present date format, which may differ
    // from the text the block kept.
    if (c.mfui_GetTextDateTimeOpt() == 1 && tab.sourceKind == 0)
        c.mfC_SetText(CZNTFuncDisplay::mfC_GetDateFormatStr(c.mfpC_GetDocument()));
    // A text that runs past the screen is cut when the dialog opens on it;
    // another tab keeps its text as it is.
    const int start = (int(c.mfui_GetPositionY()) - 1) * 10 + int(c.mfui_GetPositionX()) - 1;
    // With X 6 and Y 4 the start is 35, which leaves room for 40 - 35 = 5 characters. A start
    // beyond the screen gives an empty text, not a negative length, which left() would take as the
    // whole text.
    if (opening && tab.sourceKind == 0 && c.mfui_GetTextDateTimeOpt() == 0 && c.mfC_GetText().size() + start > kCells)
        c.mfC_SetText(c.mfC_GetText().left(std::max(0, kCells - start)));
    // A flicker timer's value shows the pattern of its value, whatever text the block kept.
    if (tab.sourceType == TypeCode::Flicker)
        c.mfC_SetText(kal::platform::toCp1251(
            CZNTComnInput().mfC_GetDispFormatStr(c.mfs_GetWordInput()->mi_Value, int(c.mfui_GetRatio()), c.mfi_Series())));
    mp_X->setText(QString::number(c.mfui_GetPositionX()));
    mp_Y->setText(QString::number(c.mfui_GetPositionY()));
    mp_SpecialKey->setChecked(c.mfb_GetOption());
    // An option above 2 selects the time button, since button() would return null for it. An
    // unknown ratio likewise falls back to 1/1 through mfi_RatioIndex.
    mp_Modes->button(int(std::min(2u, c.mfui_GetTextDateTimeOpt())))->setChecked(true);
    mp_Ratios->button(CZNTFuncDisplay::mfi_RatioIndex(c.mfui_GetRatio()))->setChecked(true);
    // For a date, a time or a source value the copy's text is a pattern made by the dialog, so the
    // text edit stays empty and the pattern appears only on the preview.
    const bool plainText = tab.sourceKind == 0 && c.mfui_GetTextDateTimeOpt() == 0;
    kal::model::SetWholeText(mp_Text, plainText ? kal::platform::fromCp1251(c.mfC_GetText()) : QString());
    mp_Combo->clear();
    if (tab.sourceKind != 0) {
        CZNTComnInput names;
        mp_Combo->addItems(names.mf_GetComboNames(tab.sourceType, c.mfi_Series()));
        QString text;
        int comboIndex = 0;
        if (names.mf_PrepareComboStrs(tab.sourceType, c.mfs_GetWordInput()->mi_Value, c.mfi_Series(), text, comboIndex))
            mp_Combo->setCurrentIndex(comboIndex);
    }
    kal::model::SetWholeText(mp_CommentEdit, kal::platform::fromCp1251(c.mfC_GetComment()));
    mp_ShowComment->setChecked(c.mfb_GetCmntDspFlag() != 0);
    mp_ShowSigNum->setChecked(c.mfb_GetSigNumDspFlag() != 0);
    mp_ShowMonitor->setChecked(c.mfb_GetMntrInfoDspFlag() != 0);
    mb_Loading = false;
    mf_ShowSourcePicture();
    // Reads the checked mode button and the tab's source, so it has to follow the filling of the
    // controls.
    mf_EnableControls();
    mf_ShowScreen();
}

// The icon of the block or signal the value comes from; without one, an empty frame.
void CZNTFuncDisplayDlg::mf_ShowSourcePicture()
{
    const Tab& tab = mC_Tabs.mfC_Current();
    const CZNTFuncDisplay& c = *tab.copy;
    const _compareInput* word = c.mfs_GetWordInput();
    CZNTDoc* doc = c.mfpC_GetDocument();
    const CZNTBlockItem* source = tab.sourceKind != 0 && doc
        ? doc->mfpC_GetBlockItem(unsigned(word->mi_SourceType), unsigned(word->mi_SourceNo))
        : nullptr;
    mp_Picture->setPixmap(kal::logic::DevicePicture(source));
}

// Gives the number in the edit if it lies between 1 and the highest, otherwise the kept one. With
// a highest of 10 and 3 kept, "7" gives 7, while "12", "0" and an empty edit give 3.
unsigned CZNTFuncDisplayDlg::mfui_EnteredPosition(const QLineEdit* edit, unsigned highest, unsigned kept)
{
    bool ok = false;
    const unsigned value = edit->text().toUInt(&ok);
    return ok && value >= 1 && value <= highest ? value : kept;
}

// Writes the controls into the current tab's copy, all but the kind of value and the text, which
// are passed through from the copy. A handler that changes either must therefore set it in the
// copy before calling this.
void CZNTFuncDisplayDlg::mf_StoreTab()
{
    if (mC_Tabs.empty())
        return;
    CZNTFuncDisplay& c = *mC_Tabs.mfC_Current().copy;
    // A position edit that is empty or off the screen is not taken: the copy
    // keeps the last position it had.
    const unsigned x = mfui_EnteredPosition(mp_X, unsigned(kal::display::LcdWidth(0)), c.mfui_GetPositionX());
    const unsigned y = mfui_EnteredPosition(mp_Y, unsigned(kal::display::kLcdRows), c.mfui_GetPositionY());
    c.mf_SetDisplayParams(c.mfs_GetWordInput()->mi_Value, x, y, c.mfC_GetText(),
                          mp_SpecialKey->isChecked(), CZNTFuncDisplay::kRatios[std::max(0, mp_Ratios->checkedId())],
                          unsigned(std::max(0, mp_Modes->checkedId())));
    c.mf_SetCommentInfo(kal::platform::toCp1251(mp_CommentEdit->text()), mp_ShowComment->isChecked(),
                        mp_ShowSigNum->isChecked(), mp_ShowMonitor->isChecked());
}

void CZNTFuncDisplayDlg::mf_EnableControls()
{
    const Tab& tab = mC_Tabs.mfC_Current();
    const int mode = std::max(0, mp_Modes->checkedId());
    const bool source = tab.sourceKind != 0;
    // A date keeps the column mf_ModeChosen gave it, so the column edit is locked for it; a time
    // may still be moved. The text edit is open for plain text only, as the other patterns are
    // made by the dialog.
    mp_X->setEnabled(source || mode != 1);
    mp_Text->setEnabled(!source && mode == 0);
    mp_SpecialKey->setEnabled(source ? tab.sourceType != TypeCode::Sig : mode != 0);
    for (QAbstractButton* b : mp_Ratios->buttons())
        b->setEnabled(tab.sourceKind == 2);
    mp_Combo->setEnabled(source);
    mp_Picture->setEnabled(source);
    for (QAbstractButton* b : mp_Modes->buttons())
        b->setEnabled(!source);
}

// Redraws the preview from the copies, not the controls, so a handler has to store its change
// first. The texts are laid over each other in tab order, then the current one is drawn again on
// top.
void CZNTFuncDisplayDlg::mf_ShowScreen()
{
    mp_Grid->mf_Clear();
    QByteArray screen(kCells, ' ');
    bool overlap = false;
    for (const auto& tab : mC_Tabs) {
        const CZNTFuncDisplay& c = *tab->copy;
        const int start = (int(c.mfui_GetPositionY()) - 1) * 10 + int(c.mfui_GetPositionX()) - 1;
        const QByteArray text = c.mfC_GetText().left(kCells);
        for (int i = 0; i < text.size(); ++i) {
            const int cell = start + i;
            if (cell < 0 || cell >= kCells)
                continue;
            // Only an occupied cell counts as an overlap. A character over an earlier text's space
            // raises no warning, but a space over an earlier character does, and it blanks that
            // character.
            overlap = overlap || screen[cell] != ' ';
            screen[cell] = text[i];
        }
    }
    mp_Warning->setText(overlap ? kal::platform::LoadString(13087) : QString());
    for (int i = 0; i < kCells; ++i)
        mp_Grid->mf_SetCell(i / 10, i % 10, QChar(QLatin1Char(screen[i])), QColor(0, 0, 255));
    // The block being edited in red over the others.
    const CZNTFuncDisplay& c = *mC_Tabs.mfC_Current().copy;
    // Drawn from the copy and not from the merged screen, so the edited text shows in full even
    // where a later tab covers it.
    const int start = (int(c.mfui_GetPositionY()) - 1) * 10 + int(c.mfui_GetPositionX()) - 1;
    const QByteArray text = c.mfC_GetText().left(kCells);
    for (int i = 0; i < text.size() && start + i < kCells; ++i) {
        if (start + i >= 0)
            mp_Grid->mf_SetCell((start + i) / 10, (start + i) % 10, QChar(QLatin1Char(text[i])), QColor(255, 0, 0));
    }
}

// Takes the typed text into the copy if all its characters can be shown; otherwise the whole edit
// is undone, not only the new character.
void CZNTFuncDisplayDlg::mf_TextEdited()
{
    CZNTFuncDisplay& c = *mC_Tabs.mfC_Current().copy;
    const QByteArray text = kal::platform::toCp1251(mp_Text->text());
    if (!showable(text)) {
        // A character the controller cannot show gives the previous text back.
        kal::model::SetWholeText(mp_Text, kal::platform::fromCp1251(c.mfC_GetText()));
        return;
    }
    // The text goes into the copy before mf_StoreTab, which passes on the copy's text and never
    // reads the text edit.
    c.mfC_SetText(text);
    mf_StoreTab();
    mf_ShowScreen();
}

// Checks a typed column or row at once, then moves or shortens the item so that it fits on the
// screen.
void CZNTFuncDisplayDlg::mf_PositionEdited(bool isX)
{
    QLineEdit* edit = isX ? mp_X : mp_Y;
    // An empty edit is a step on the way to a new number, so nothing is changed or reported. The
    // copy keeps its position meanwhile.
    if (edit->text().isEmpty())
        return;
    CZNTFuncDisplay& c = *mC_Tabs.mfC_Current().copy;
    const unsigned old = isX ? c.mfui_GetPositionX() : c.mfui_GetPositionY();
    // Text that is no number converts to 0 and is refused below with the numbers out of range.
    const unsigned value = edit->text().toUInt();
    const unsigned highest = unsigned(isX ? kal::display::LcdWidth(0) : kal::display::kLcdRows);
    if (value < 1 || value > highest) {
        // The position the block had comes back, and the user is told the range.
        edit->setText(QString::number(old));
        kal::logic::ShowRangeMessage(edit, 1, int(highest));
        return;
    }
    unsigned x = isX ? value : c.mfui_GetPositionX();
    const unsigned y = isX ? c.mfui_GetPositionY() : value;
    const int length = int(c.mfC_GetText().size());
    const int mode = std::max(0, mp_Modes->checkedId());
    // A value, date or time has to stay on one row, so it is moved left. Five characters at X 8
    // would end in column 12; 11 - 5 puts them at 6, ending in column 10. A text longer than the
    // row starts at 1.
    if (isX && (mC_Tabs.mfC_Current().sourceKind != 0 || mode != 0) && int(x) + length > 10)
        x = unsigned(std::max(1, 11 - length));
    // Plain text may run on into the next rows and is not moved; only the part past the last cell
    // is cut off, for good, as moving the item back does not restore it.
    if (mC_Tabs.mfC_Current().sourceKind == 0 && mode == 0) {
        const int start = (int(y) - 1) * 10 + int(x) - 1;
        if (length + start > kCells) {
            c.mfC_SetText(c.mfC_GetText().left(kCells - start));
            kal::model::SetWholeText(mp_Text, kal::platform::fromCp1251(c.mfC_GetText()));
        }
    }
    c.mfui_SetPositionX(x);
    c.mfui_SetPositionY(y);
    // mf_StoreTab reads the position from the edits, so the corrected numbers must be in them
    // before it runs. This also refills the other edit if it was empty.
    mp_X->setText(QString::number(x));
    mp_Y->setText(QString::number(y));
    mf_StoreTab();
    mf_ShowScreen();
}

// Switches between typed text, date and time. The text edit is not cleared, so returning to plain
// text brings the typed string back as long as the tab has not been loaded again.
void CZNTFuncDisplayDlg::mf_ModeChosen(int mode)
{
    CZNTFuncDisplay& c = *mC_Tabs.mfC_Current().copy;
    if (mode == 0) {
        c.mfC_SetText(kal::platform::toCp1251(mp_Text->text()));
    } else {
        // A date or time starts at column 1. Setting the edit is enough, because mf_StoreTab
        // carries it into the copy.
        mp_X->setText(QStringLiteral("1"));
        c.mfC_SetText(mode == 1 ? CZNTFuncDisplay::mfC_GetDateFormatStr(c.mfpC_GetDocument())
                                : CZNTFuncDisplay::mfC_GetTimeFormatStr());
    }
    mf_StoreTab();
    mf_EnableControls();
    mf_ShowScreen();
}

// Serves both the ratio buttons and the value list, as the pattern shown depends on both. The kind
// and the new pattern go into the copy first, since mf_StoreTab takes them from there.
void CZNTFuncDisplayDlg::mf_ValueChosen()
{
    Tab& tab = mC_Tabs.mfC_Current();
    CZNTFuncDisplay& c = *tab.copy;
    CZNTComnInput names;
    int kind = c.mfs_GetWordInput()->mi_Value;
    // Turns the list's index into the kind of value for this source and series. With nothing
    // selected the index is -1, and the first entry is used.
    names.mf_LoadValue(kind, tab.sourceType, std::max(0, mp_Combo->currentIndex()), c.mfi_Series());
    c.mfps_GetWordInput()->mi_Value = kind;
    const unsigned ratio = CZNTFuncDisplay::kRatios[std::max(0, mp_Ratios->checkedId())];
    c.mfC_SetText(kal::platform::toCp1251(names.mfC_GetDispFormatStr(kind, int(ratio), c.mfi_Series())));
    const int length = int(c.mfC_GetText().size());
    // An emptied column edit counts as the column the block has.
    int x = int(mfui_EnteredPosition(mp_X, unsigned(kal::display::LcdWidth(0)), c.mfui_GetPositionX()));
    // The pattern's length can change with the choice, so the column is fitted again: seven
    // characters at X 6 would end in column 12 and move to 11 - 7 = 4.
    if (x + length - 1 > 10)
        x = std::max(1, 11 - length);
    mp_X->setText(QString::number(x));
    mf_StoreTab();
    mf_ShowScreen();
}

void CZNTFuncDisplayDlg::accept()
{
    // A position that does not check out keeps the dialog open and the copy as it was.
    if (!mfb_CheckEntries())
        return;
    // Only the current tab still has entries in the controls; the other tabs were stored when the
    // user left them.
    mf_StoreTab();
    // The base class can decline to close the dialog. The result is checked after it, so that no
    // block is changed while the dialog stays open.
    CZNTParamSet::accept();
    if (result() != QDialog::Accepted)
        return;
    // Every block of the group takes its copy, by object id.
    CZNTDoc* doc = mfpC_GetBlock() ? mfpC_GetBlock()->mfpC_GetDocument() : nullptr;
    mC_Tabs.mf_WriteBack(doc);
    // Runs after the blocks have taken their copies, so the figure is worked out from the new
    // parameters.
    if (doc)
        doc->mf_DisplayUsedMemory();
}
