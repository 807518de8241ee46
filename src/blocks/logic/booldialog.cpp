/*
 * Lets the user build a Boolean block's formula token by token, check it and try it in a
 * simulation. The formula is held twice, as the letters of mC_Formula and as the items of mp_Row,
 * where item i stands for character i, so an edit has to change both at the same position. The
 * constructor translates the block's digits into letters; mfb_Open reads the wiring and creates
 * the controls, and the editing methods need it first because mp_Row is null until then. accept
 * refuses a malformed or oversized formula, and mfC_GetLogicalExpr gives the digits back.
 */
#include "blocks/logic/booldialog.h"

#include "blocks/logic/boolexprparser.h"
#include "blocks/logic/boolformula.h"
#include "blocks/logic/boolsimdialog.h"
#include "blocks/logic/booltrace.h"
#include "blocks/logic/dialogpictures.h"
#include "blocks/logic/funcbool.h"
#include "blocks/logic/logicdialogs.h"
#include "blocks/logic/onlinechange.h"
#include "blocks/logic/timerkit.h"
#include "blocks/logic/tokenrow.h"
#include "model/doc.h"
#include "model/messages.h"
#include "platform/strings.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using kal::logic::ControlName;
using kal::platform::LoadString;

namespace {

constexpr unsigned kNoInputWired = 13049;
constexpr unsigned kTooLong = 13220;
constexpr unsigned kBadExpression = 13047;
constexpr unsigned kCodeFull = 13325;

// Operator tokens in button order, their words and symbols.
struct Operator {
    char token;
    int button;
    // Shown in word style for the four operators; a parenthesis looks the same in both styles
    // because IsOperator leaves it out.
    const char* word;
};
const Operator kOperators[] = {{'(', 1066, "("}, {')', 1067, ")"}, {'*', 1068, "AND"},
                               {'+', 1069, "OR"}, {'^', 1070, "XOR"}, {'!', 1071, "NOT"}};
const int kInputButtons[4] = {1058, 1059, 1062, 1063};
const int kInputLabels[4] = {8037, 8038, 8042, 8043};

bool IsOperator(char token)
{
    return token == '*' || token == '+' || token == '^' || token == '!';
}

} // namespace

CZNTFuncBoolDlg::CZNTFuncBoolDlg(CZNTFuncBool* block) : CZNTParamSet(block, 2008), mp_Bool(block)
{
    setWindowTitle(QStringLiteral("Логический/Булев"));
    // A character outside the token table leaves the formula empty.
    QByteArray letters;
    if (kal::logic::DigitsToLetters(block->mfC_GetLogicalExp(), letters))
        mC_Formula = letters;
}

bool CZNTFuncBoolDlg::mfb_Open()
{
    // Taken before the formula can be replaced by the bare head, so a block without a formula
    // counts from 0 and accept later sees the whole new text as growth: Z=A*B gives 5.
    mi_OpenLength = int(mC_Formula.size());
    mf_GetPinInformation();
    // Just the four inputs are asked, since the fifth pin is the output, which
    // mf_GetPinInformation marks as connected whatever the wiring.
    if (std::none_of(m_Pins.begin(), m_Pins.begin() + 4, [](const auto& pin) { return pin.connected; })) {
        kal::model::ShowError(kNoInputWired);
        return false;
    }
    if (mfb_StartsOver())
        mC_Formula = LoadString(61780).toLatin1();
    // Needs the pins for the button pictures, and the final formula for the head length and the ON
    // or OFF choice.
    mf_BuildControls();
    kal::logic::AddHelpButton(mp_Buttons, 8130, 0x20000 + 2008);
    mf_FillRow();
    mf_LoadOperatorSymbols();
    const bool editMode = mfb_IsEditMode();
    // Input buttons are only switched off here, never on, because mf_BuildControls has already
    // disabled those without a wire. Simulation stays enabled, and Delete follows the mode in
    // mf_EnableDeleteBtn.
    if (!editMode) {
        for (QPushButton* b : m_InputButtons)
            b->setEnabled(false);
        for (QPushButton* b : m_OperatorButtons)
            b->setEnabled(false);
        for (QWidget* w : {static_cast<QWidget*>(mp_On), static_cast<QWidget*>(mp_Off), static_cast<QWidget*>(mp_Style)})
            w->setEnabled(false);
    }
    kal::logic::SetTabOrderByLayout(this);
    mf_EndOpening();
    return true;
}

void CZNTFuncBoolDlg::mf_EndOpening()
{
    mf_EnableDeleteBtn();
    mp_Row->setFocus();
}

void CZNTFuncBoolDlg::mf_GetPinInformation()
{
    for (int i = 0; i < 4; ++i) {
        kal::logic::ZNTBoolPin& pin = m_Pins[size_t(i)];
        const CZNTBlockItem* source = kal::logic::BoolInputSource(mp_Bool, i);
        pin.connected = source != nullptr;
        if (!source)
            continue;
        source->mf_GetDeviceInfo(pin.letter, pin.number);
        pin.picture = kal::logic::DevicePicture(source);
        pin.text = QString::fromLatin1(source->mf_GetDeviceName().left(4));
    }
    kal::logic::ZNTBoolPin& z = m_Pins[4];
    mp_Bool->mf_GetDeviceInfo(z.letter, z.number);
    z.connected = true;
    z.picture = kal::logic::DevicePicture(mp_Bool);
    z.text = QString::fromLatin1(mp_Bool->mf_GetDeviceName().left(4));
}

void CZNTFuncBoolDlg::mf_BuildControls()
{
    mp_Row = new kal::logic::CZNTTokenRow(1057, this);
    mp_Row->mf_SetHeadLength(mfi_HeadLength());
    mp_Row->mf_SetUnchosenClickChoosesEquals(mC_Formula.startsWith('!'));
    mp_Row->mf_SetFramed(true);
    connect(mp_Row, &kal::logic::CZNTTokenRow::deletePressed, this, &CZNTFuncBoolDlg::mf_OnBtnDelete);
    connect(mp_Row, &kal::logic::CZNTTokenRow::tokenSelectionChanged, this, &CZNTFuncBoolDlg::mf_EnableDeleteBtn);
    mp_Row->installEventFilter(this);
    mfp_GetBodyLayout()->addWidget(mp_Row);

    auto* inputs = new QGridLayout;
    for (int i = 0; i < 4; ++i) {
        m_InputLabels[size_t(i)] = new QLabel(m_Pins[size_t(i)].text, this);
        m_InputLabels[size_t(i)]->setObjectName(ControlName(kInputLabels[i]));
        m_InputLabels[size_t(i)]->setAlignment(Qt::AlignCenter);
        auto* button = new QPushButton(this);
        button->setObjectName(ControlName(kInputButtons[i]));
        // Push buttons in a dialog are auto-default unless told otherwise, and Enter could then
        // insert a token.
        button->setAutoDefault(false);
        const bool connected = m_Pins[size_t(i)].connected;
        button->setIcon(connected ? QIcon(m_Pins[size_t(i)].picture) : QIcon(kal::logic::CircledDigit(i + 1, 24)));
        button->setIconSize(connected ? QSize(32, 32) : QSize(24, 24));
        button->setEnabled(connected);
        const char token = char('A' + i);
        connect(button, &QPushButton::clicked, this, [this, token] { mf_Insert(token); });
        inputs->addWidget(m_InputLabels[size_t(i)], 0, i);
        inputs->addWidget(button, 1, i);
        m_InputButtons[size_t(i)] = button;
    }
    for (size_t k = 0; k < std::size(kOperators); ++k) {
        auto* button = new QPushButton(this);
        button->setObjectName(ControlName(kOperators[k].button));
        button->setAutoDefault(false);
        button->setIconSize(QSize(32, 32));
        const char token = kOperators[k].token;
        connect(button, &QPushButton::clicked, this, [this, token] { mf_Insert(token); });
        inputs->addWidget(button, 1, int(5 + k));
        m_OperatorButtons[k] = button;
    }
    mfp_GetBodyLayout()->addLayout(inputs);

    auto* row = new QHBoxLayout;
    auto* logic = new QGroupBox(this);
    auto* logicLayout = new QHBoxLayout(logic);
    mp_On = new QRadioButton(QStringLiteral("ON логика"), logic);
    mp_On->setObjectName(ControlName(1077));
    mp_Off = new QRadioButton(QStringLiteral("OFF логика"), logic);
    mp_Off->setObjectName(ControlName(1076));
    (mC_Formula.startsWith('!') ? mp_Off : mp_On)->setChecked(true);
    // clicked, unlike toggled, is not emitted by setChecked, so mf_SetLogic can set the radio
    // button back without being called again.
    connect(mp_On, &QRadioButton::clicked, this, [this] { mf_SetLogic(true); });
    connect(mp_Off, &QRadioButton::clicked, this, [this] { mf_SetLogic(false); });
    logicLayout->addWidget(mp_On);
    logicLayout->addWidget(mp_Off);
    row->addWidget(logic);
    auto makeButton = [this, row](int id, const QString& text) {
        auto* button = new QPushButton(text, this);
        button->setObjectName(ControlName(id));
        button->setAutoDefault(false);
        row->addWidget(button);
        return button;
    };
    mp_Delete = makeButton(1099, QStringLiteral("Удалить"));
    mp_Style = makeButton(1075, QString());
    mp_Simulation = makeButton(1074, QStringLiteral("Моделирование"));
    connect(mp_Delete, &QPushButton::clicked, this, &CZNTFuncBoolDlg::mf_OnBtnDelete);
    connect(mp_Style, &QPushButton::clicked, this, &CZNTFuncBoolDlg::mf_OnBtnChangeOperatorSym);
    connect(mp_Simulation, &QPushButton::clicked, this, &CZNTFuncBoolDlg::mf_OnBtnSimulation);
    mfp_GetBodyLayout()->addLayout(row);
}

QString CZNTFuncBoolDlg::mf_TokenText(char token) const
{
    if (token >= 'A' && token <= 'D')
        return m_Pins[size_t(token - 'A')].text;
    return token == 'Z' ? m_Pins[4].text : QString();
}

QPixmap CZNTFuncBoolDlg::mf_TokenImage(char token) const
{
    if (token >= 'A' && token <= 'D') {
        const kal::logic::ZNTBoolPin& pin = m_Pins[size_t(token - 'A')];
        return pin.connected ? pin.picture : kal::logic::CircledDigit(token - 'A' + 1, 32);
    }
    if (token == 'Z')
        return m_Pins[4].picture;
    for (const Operator& op : kOperators)
        if (op.token == token)
            return kal::logic::TokenPicture(mi_Style == 1 && IsOperator(token) ? QString::fromLatin1(op.word)
                                                                               : QString(QLatin1Char(token)));
    return kal::logic::TokenPicture(QString(QLatin1Char(token)));
}

void CZNTFuncBoolDlg::mf_FillRow()
{
    for (char token : mC_Formula)
        mp_Row->addItem(new QListWidgetItem(QIcon(mf_TokenImage(token)), mf_TokenText(token)));
    mp_Row->mf_FocusLast();
}

void CZNTFuncBoolDlg::mf_LoadOperatorSymbols()
{
    // The caption names the style the button switches to.
    mp_Style->setText(LoadString(mi_Style == 1 ? 32834 : 32841));
    for (size_t k = 0; k < std::size(kOperators); ++k)
        m_OperatorButtons[k]->setIcon(QIcon(mf_TokenImage(kOperators[k].token)));
}

void CZNTFuncBoolDlg::mf_Insert(char token)
{
    // The limit counts the head too: 64 items leave 62 for the expression in ON logic and 61 in
    // OFF logic. This also keeps the expression within the 99 characters that CZNTBoolExprParser
    // can hold.
    if (mp_Row->count() >= kMaxItems) {
        kal::model::ShowError(kTooLong, QString::number(kMaxItems));
        return;
    }
    // Read once, before either copy changes, so that both get the token at the same place: '*' at
    // position 3 turns Z=A into Z=A*.
    const int position = mp_Row->mfi_InsertPosition();
    mC_Formula.insert(position, token);
    mp_Row->mf_InsertToken(position, QIcon(mf_TokenImage(token)), mf_TokenText(token));
}

void CZNTFuncBoolDlg::mf_OnBtnDelete()
{
    // The row's deletePressed signal arrives here too, and a disabled Delete button does not stop
    // it.
    if (!mfb_IsEditMode())
        return;
    // Each removal shifts the characters behind it, so the positions have to come in an order that
    // allows for this, such as highest first: for Z=A*B, removing 4 and then 3 leaves Z=A.
    for (int i : mp_Row->mf_TakeSelectedTokens())
        mC_Formula.remove(i, 1);
}

void CZNTFuncBoolDlg::mf_SetLogic(bool on)
{
    // The leading '!' is the record of OFF logic. A click on the choice already in force ends
    // here, so no second '!' is put in front.
    const bool isOn = !mC_Formula.startsWith('!');
    if (on == isOn)
        return;
    if (!on) {
        // OFF logic costs one more item, which a full row cannot take. The click has already moved
        // the radio button, so ON has to be checked again.
        if (mp_Row->count() >= kMaxItems) {
            kal::model::ShowError(kTooLong, QString::number(kMaxItems));
            mp_On->setChecked(true);
            mp_On->setFocus();
            return;
        }
        mC_Formula.prepend('!');
        mp_Row->insertItem(0, new QListWidgetItem(QIcon(mf_TokenImage('!')), QString()));
        // Has to follow the prepend, because mfi_HeadLength reads the '!' from mC_Formula: the
        // head grows from 2 (Z=) to 3 (!Z=).
        mp_Row->mf_SetHeadLength(mfi_HeadLength());
        // In OFF logic a click that leaves no token chosen chooses the "=".
        mp_Row->mf_SetUnchosenClickChoosesEquals(true);
        mp_Row->mf_FocusLast();
        return;
    }
    // Removed first, so that mfi_HeadLength below already gives 2, the length of the head without
    // its '!'.
    mC_Formula.remove(0, 1);
    mp_Row->mf_SetUnchosenClickChoosesEquals(false);
    mp_Row->mf_DropFirst(mfi_HeadLength());
    mp_Row->setFocus();
}

void CZNTFuncBoolDlg::mf_OnBtnChangeOperatorSym()
{
    mi_Style = mi_Style == 1 ? 0 : 1;
    mf_LoadOperatorSymbols();
    mp_Style->setText(LoadString(mi_Style == 1 ? 13165 : 13166));
    for (int i = 0; i < mp_Row->count() && i < mC_Formula.size(); ++i)
        if (IsOperator(mC_Formula[i]))
            mp_Row->item(i)->setIcon(QIcon(mf_TokenImage(mC_Formula[i])));
    mp_Row->setFocus();
    mp_Row->mf_MoveChoiceToLast();
}

bool CZNTFuncBoolDlg::eventFilter(QObject* watched, QEvent* event)
{
    // The filter is installed while mp_Delete is still null. Events are only watched here and go
    // on to the base class in either case.
    if (watched == mp_Row && mp_Delete) {
        if (event->type() == QEvent::FocusIn) {
            mf_EnableDeleteBtn();
        } else if (event->type() == QEvent::FocusOut) {
            // Delete works on the row's choice: it stays usable only when it
            // takes the focus itself, so that its click reaches it.
            mp_Delete->setEnabled(QApplication::focusWidget() == mp_Delete);
            update();
        }
    }
    return CZNTParamSet::eventFilter(watched, event);
}

// The row is connected to this before the button is made, hence the null test.
void CZNTFuncBoolDlg::mf_EnableDeleteBtn()
{
    if (mp_Delete)
        mp_Delete->setEnabled(mp_Row->mfb_AnyTokenSelected() && mfb_IsEditMode());
}

// Turns A to D into 0 to 3 and Z into 4, the spelling the constructor reads back: !Z=A*C becomes
// !4=0*2. The head stays in the result, and a character outside the token set is dropped.
QByteArray CZNTFuncBoolDlg::mfC_GetLogicalExpr() const
{
    if (mC_Formula.size() <= mfi_HeadLength())
        return {};
    QByteArray digits;
    for (char c : mC_Formula) {
        if (c >= 'A' && c <= 'D')
            digits += char('0' + (c - 'A'));
        else if (c == 'Z')
            digits += '4';
        else if (QByteArray("!()*+=^").contains(c))
            digits += c;
    }
    return digits;
}

// Every token is followed by a space, the last one as well: with inputs I01 and I02 and output
// B05, Z=A*B reads "B05 = I01 * I02 ".
QString CZNTFuncBoolDlg::mfC_GetFormula() const
{
    // An input or the output stands as its pin's text, empty for an input
    // whose wire was deleted after the expression was made.
    QString text;
    for (char c : mC_Formula) {
        const bool pin = (c >= 'A' && c <= 'D') || c == 'Z';
        text += (pin ? mf_TokenText(c) : QString(QLatin1Char(c))) + QLatin1Char(' ');
    }
    return text;
}

bool CZNTFuncBoolDlg::mfb_IsWiringModified() const
{
    for (char c : mC_Formula)
        if (c >= 'A' && c <= 'D' && !m_Pins[size_t(c - 'A')].connected)
            return true;
    return false;
}

void CZNTFuncBoolDlg::mf_OnBtnSimulation()
{
    const CZNTDoc* program = mp_Bool ? mp_Bool->mfpC_GetDocument() : nullptr;
    CZNTBoolSimDlg simulation(mfC_GetFormula(), mC_Formula, m_Pins, program ? program->mfi_TargetPLC() : 0);
    if (simulation.mfb_Open() && CZNTLogicParamDialogs::ms_Exec(simulation) == QDialog::Accepted)
        mp_Row->setFocus();
}

// A return without the base call leaves the dialog open with its row unchanged, so the formula can
// still be corrected.
void CZNTFuncBoolDlg::accept()
{
    if (kal::logic::RefusedForWriteProtection(mfpC_GetBlock()))
        return;
    const int equals = mC_Formula.indexOf('=');
    // A copy, because CheckBoolExpression rewrites its argument with parentheses around NOT, while
    // mC_Formula has to go on matching the row. An empty expression is accepted unchecked, and
    // mfC_GetLogicalExpr then returns an empty text.
    QByteArray expression = mC_Formula.mid(equals + 1);
    if (!expression.isEmpty()) {
        if (!CheckBoolExpression(expression)) {
            kal::model::ShowError(kBadExpression);
            return;
        }
        int capacity = 0, used = 0;
        CZNTDoc* doc = mp_Bool->mfpC_GetDocument();
        // One character counts as one unit of code, and a shortened formula gives a negative
        // growth. Opened as Z=A*B and now Z=A*B+C, it grows by 2, so with 99 of 100 used the sum
        // of 101 is refused.
        const int growth = int(mC_Formula.size()) - mi_OpenLength;
        if (doc && doc->mfb_CodeCapacity(capacity, used) && used + growth > capacity) {
            kal::model::ShowError(kCodeFull);
            return;
        }
    }
    CZNTParamSet::accept();
}
