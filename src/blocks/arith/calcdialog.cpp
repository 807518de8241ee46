/*
 * Runs the formula dialog of the calculation block and the simulation window opened from it. The
 * formula is held twice, as a character string and as a row of pictures with three head items in
 * front, and inserting or deleting keeps both in step. The simulation evaluates the entries in an
 * engine of its own and leaves the block alone. On OK, accept() checks the entries, the formula
 * and the code capacity before it writes anything, then has the block evaluate and derives the
 * limit flags.
 */
#include "blocks/arith/calcdialog.h"

#include "blocks/arith/calculation.h"
#include "blocks/arith/formulaengine.h"
#include "blocks/arith/wordinputsection.h"
#include "blocks/logic/booldialog.h"
#include "blocks/logic/dialogpictures.h"
#include "blocks/logic/logicdialogs.h"
#include "blocks/logic/onlinechange.h"
#include "blocks/logic/timerkit.h"
#include "blocks/logic/tokenrow.h"
#include "kinds/typecodes.h"
#include "model/doc.h"
#include "model/messages.h"
#include "platform/messageservice.h"
#include "platform/strings.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using kal::logic::ControlName;
using kal::platform::LoadString;

namespace {

constexpr unsigned kTooLong = 61526;
constexpr unsigned kBadFormula = 61528;
constexpr unsigned kNoFormula = 61529;
constexpr unsigned kCodeFull = 13325;
// Character i of the expression is row item i + kHead; the insert and delete code relies on this
// offset.
constexpr int kHead = 3; // block icon, "Y", "="

struct TokenButton {
    char token;
    int id;
};
const TokenButton kTokenButtons[] = {{'A', 1058}, {'B', 1059}, {'C', 1062}, {'D', 1063}, {'(', 1066}, {')', 1067},
                                     {'*', 8456}, {'/', 1069}, {'%', 1070}, {'+', 1071}, {'-', 1072}};

// One row of control numbers for each input, A to D, used in that order by the constructor.
const ZNTInputIds kCalcInputIds[4] = {{8037, 1100, 8549, 8466, 8464, 1121, 1101, "A:"},
                                  {8038, 1103, 8550, 8467, 8585, 1120, 1102, "B:"},
                                  {8042, 8205, 8552, 8468, 8460, 8204, 8202, "C:"},
                                  {8043, 8082, 8553, 8469, 8462, 8475, 8470, "D:"}};

QIcon TokenIcon(char token)
{
    return QIcon(kal::logic::TokenPicture(QString(QLatin1Char(token))));
}

QString BlockName(const CZNTBlockItem* block)
{
    return QStringLiteral("B%1").arg(block->mfui_GetDeviceNo(), 2, 10, QLatin1Char('0'));
}

// "ms" or "s" for a source that counts time in its own unit; empty else.
QString UnitOf(const CZNTBlockItem* source)
{
    int code = -1; // 0 10 ms, 1 100 ms, 2 1 s
    // A null source is switched on as 0, so its type is not asked for.
    switch (source ? source->IsA() : 0) {
    case TypeCode::Delay:
    case TypeCode::OneShot:
    case TypeCode::Flicker:
        // These blocks count their units from 1, so 3 becomes code 2, which is seconds; the other
        // groups already count from 0.
        code = int(source->mfui_GetTimeUnit()) - 1;
        break;
    case TypeCode::DelayAlt:
    case TypeCode::DelayOneShot:
    case TypeCode::RandomOneShot:
        code = source->mfi_GetTimeUnit();
        break;
    case TypeCode::Addition:
    case TypeCode::Subtraction:
    case TypeCode::Multiplication:
    case TypeCode::Division:
    case TypeCode::Calculation:
        code = int(source->mfui_GetTimeUnit());
        break;
    default:
        return QString();
    }
    // Both 10 ms and 100 ms are shown with the same text, because the code picks the unit name and
    // not the step. A code outside 0 to 2 gives an empty text.
    if (code == 0 || code == 1)
        return LoadString(61781);
    return code == 2 ? LoadString(61782) : QString();
}

} // namespace

CZNTFuncCalculationDlg::CZNTFuncCalculationDlg(CZNTFuncCalculation* block)
    : CZNTParamSet(block, 2082), mp_Calc(block)
{
    setWindowTitle(QStringLiteral("Вычисление"));
    // Through the getters that look the sources up: a retentive timer's
    // display mode as it is now names the block's values.
    m_Records = {*block->mfps_GetInputA(), *block->mfps_GetInputB(), *block->mfps_GetInputC(),
                 *block->mfps_GetInputD()};
    const QByteArray formula = block->mfs_GetFormula();
    // The stored formula starts with two characters, "Y=", that the row shows as head items, so
    // "Y=A+B" is edited as "A+B". accept() puts them back.
    mC_Expression = formula.isEmpty() ? QByteArray() : formula.mid(2).trimmed();
    mf_BuildRow();
    mf_BuildButtons();
    kal::logic::AddHelpButton(mp_Buttons, 8130, 0x20000 + 2082);
    auto* box = new QGroupBox(QStringLiteral("Входные величины"), this);
    auto* grid = new QGridLayout(box);
    for (int n = 0; n < 4; ++n)
        m_Inputs[size_t(n)] = new CZNTWordInputSection(kCalcInputIds[n], block, n + 1, m_Records[size_t(n)], mC_ComnInput,
                                                       box, grid, n);
    mfp_GetBodyLayout()->addWidget(box);
    kal::logic::SetTabOrderByLayout(this);
    // Sets the starting state of the delete button, which needs both the row and the button to
    // exist.
    mf_EnableDeleteBtn();
    mp_Row->setFocus();
}

void CZNTFuncCalculationDlg::mf_BuildRow()
{
    mp_Row = new kal::logic::CZNTTokenRow(8476, this);
    mp_Row->mf_SetHeadLength(kHead);
    mp_Row->mf_SetUnchosenClickChoosesEquals(true);
    mp_Row->addItem(new QListWidgetItem(QIcon(kal::logic::DevicePicture(mp_Calc)), BlockName(mp_Calc)));
    mp_Row->addItem(new QListWidgetItem(TokenIcon('Y'), QString()));
    mp_Row->addItem(new QListWidgetItem(TokenIcon('='), QString()));
    // One item per character, which is what keeps row positions and string positions a fixed
    // distance apart.
    for (char token : mC_Expression)
        mp_Row->addItem(new QListWidgetItem(TokenIcon(token), QString()));
    mp_Row->mf_FocusLast();
    // Connected after the row is filled, so filling it does not call the handlers.
    connect(mp_Row, &kal::logic::CZNTTokenRow::deletePressed, this, &CZNTFuncCalculationDlg::mf_OnBtnDelete);
    connect(mp_Row, &kal::logic::CZNTTokenRow::tokenSelectionChanged, this, &CZNTFuncCalculationDlg::mf_EnableDeleteBtn);
    mfp_GetBodyLayout()->addWidget(mp_Row);
}

void CZNTFuncCalculationDlg::mf_BuildButtons()
{
    const bool editMode = mfb_IsEditMode();
    auto* row = new QHBoxLayout;
    for (const TokenButton& b : kTokenButtons) {
        auto* button = new QPushButton(this);
        button->setObjectName(ControlName(b.id));
        button->setAutoDefault(false);
        if (b.token >= 'A' && b.token <= 'D') {
            button->setText(QString(QLatin1Char(b.token)));
        } else {
            button->setIcon(TokenIcon(b.token));
            button->setIconSize(QSize(24, 24));
        }
        // The token buttons are disabled outside edit mode, while the simulation button stays
        // usable because it does not change the block.
        button->setEnabled(editMode);
        const char token = b.token;
        // The token is captured by value, so the button keeps its own character after the loop has
        // moved on.
        connect(button, &QPushButton::clicked, this, [this, token] { mf_Insert(token); });
        row->addWidget(button);
        m_TokenButtons.push_back(button);
    }
    mp_Delete = new QPushButton(QStringLiteral("Удалить"), this);
    mp_Delete->setObjectName(ControlName(1099));
    mp_Delete->setAutoDefault(false);
    connect(mp_Delete, &QPushButton::clicked, this, &CZNTFuncCalculationDlg::mf_OnBtnDelete);
    auto* simulation = new QPushButton(QStringLiteral("Моделирование"), this);
    simulation->setObjectName(ControlName(1074));
    simulation->setAutoDefault(false);
    connect(simulation, &QPushButton::clicked, this, &CZNTFuncCalculationDlg::mf_OnBtnSimulation);
    row->addWidget(mp_Delete);
    row->addWidget(simulation);
    mfp_GetBodyLayout()->addLayout(row);
}

void CZNTFuncCalculationDlg::mf_EnableDeleteBtn()
{
    // The row's selection signal is connected before the button is created, hence the test of the
    // pointer.
    if (mp_Delete)
        mp_Delete->setEnabled(mfb_IsEditMode() && mp_Row->mfb_AnyTokenSelected());
}

void CZNTFuncCalculationDlg::mf_Insert(char token)
{
    // The count includes the three head items, so the buttons can build an expression of at most
    // kMaxItems - 3 characters.
    if (mp_Row->count() >= kMaxItems) {
        kal::model::ShowError(kTooLong, QStringLiteral("64"));
        return;
    }
    // The position counts row items, head included. With "A+B" the row has six items, and position
    // 4 inserts at index 1, between A and the plus sign. A position below kHead would give a
    // negative index.
    const int position = mp_Row->mfi_InsertPosition();
    mC_Expression.insert(position - kHead, token);
    mp_Row->mf_InsertToken(position, TokenIcon(token), QString());
    // Holds the net change in tokens since the dialog opened, and may go below zero; accept() adds
    // it to the used code size.
    ++mi_Added;
}

void CZNTFuncCalculationDlg::mf_OnBtnDelete()
{
    // The row's delete key signal also leads here, so disabling the button alone would not stop a
    // change outside edit mode.
    if (!mfb_IsEditMode())
        return;
    // The returned row positions are turned into string positions by taking off the head. Removing
    // a character moves the later ones down by one, so the loop depends on the order in which the
    // row reports them.
    for (int i : mp_Row->mf_TakeSelectedTokens()) {
        mC_Expression.remove(i - kHead, 1);
        --mi_Added;
    }
}

// Checks the expression without "Y=" and without outer spaces, the same form accept() stores. On
// failure it has already shown the error and moved the focus, so callers simply return.
bool CZNTFuncCalculationDlg::mfb_CheckFormula()
{
    if (CZNTFuncCalculation::mfC_FormulaIsValid(mC_Expression.trimmed()))
        return true;
    kal::model::ShowError(kBadFormula);
    mp_Row->setFocus();
    return false;
}

// The first wired input from A to D whose source has a unit decides. If A is a constant, B comes
// from an addition without a unit and C from a delay in seconds, the result is shown in seconds.
QString CZNTFuncCalculationDlg::mfC_SimulationUnit() const
{
    for (const CZNTWordInputSection* input : m_Inputs)
        if (!input->mfb_IsPinEmpty() && input->mfp_Source()) {
            const QString unit = UnitOf(input->mfp_Source());
            if (!unit.isEmpty())
                return unit;
        }
    return QString();
}

void CZNTFuncCalculationDlg::mf_OnBtnSimulation()
{
    // The inputs are checked before the formula, so a bad constant is reported first. An empty
    // formula gets its own message here, whereas accept() reports it as a bad formula.
    for (CZNTWordInputSection* input : m_Inputs)
        if (!input->mfb_Validate())
            return;
    if (mC_Expression.isEmpty()) {
        kal::platform::ShowMessage(kNoFormula);
        return;
    }
    if (!mfb_CheckFormula())
        return;
    std::array<QString, 4> sources;
    std::array<qint32, 4> values{};
    for (size_t n = 0; n < 4; ++n) {
        sources[n] = m_Inputs[n]->mfC_SourceText();
        // Takes the values from the sections, so constants typed but not yet confirmed are used.
        values[n] = m_Inputs[n]->mfi_CurrentValue();
    }
    // The simulation computes on its own: the block stays as it is.
    CZNTCalcSimDlg simulation(BlockName(mp_Calc), "Y=" + mC_Expression, sources, values, mfC_SimulationUnit());
    // mfb_Open computes the result; if the evaluation fails, the window is not shown.
    if (simulation.mfb_Open())
        CZNTLogicParamDialogs::ms_Exec(simulation);
}

// All refusals come before the first write to the block, so a refused OK leaves the formula,
// inputs and flags as they were and the dialog open.
void CZNTFuncCalculationDlg::accept()
{
    if (kal::logic::RefusedForWriteProtection(mfpC_GetBlock()))
        return;
    if (mC_Expression.isEmpty()) {
        // An empty formula is refused; the block keeps its own.
        kal::model::ShowError(kBadFormula);
        mp_Row->setFocus();
        return;
    }
    for (CZNTWordInputSection* input : m_Inputs)
        if (!input->mfb_Validate())
            return;
    if (!mfb_CheckEntries() || !mfb_CheckFormula())
        return;
    int capacity = 0, used = 0;
    CZNTDoc* doc = mp_Calc->mfpC_GetDocument();
    // Without a document or a known capacity this check is skipped. With 90 used, 3 added and a
    // capacity of 92, 93 is too much and OK is refused; a shorter formula lowers the sum.
    if (doc && doc->mfb_CodeCapacity(capacity, used)
        && used + mi_Added > capacity) {
        kal::model::ShowError(kCodeFull);
        return;
    }
    // The block takes the formula, the constants and the value names.
    for (int slot = 0; slot < 4; ++slot)
        mp_Calc->mfC_GetInputs().mfi_TimeSlot(slot) = -1;
    // The four time slots are set to -1 ahead of this loop, so the reset cannot wipe out anything
    // the sections write.
    for (size_t n = 0; n < 4; ++n) {
        m_Records[n] = m_Inputs[n]->mfC_Record();
        m_Inputs[n]->mf_ApplyTo(mp_Calc);
    }
    const QByteArray formula = "Y=" + mC_Expression.trimmed();
    mp_Calc->mf_SetFormula(formula);
    mp_Calc->mf_SetEvaluated(1);
    // Needs the new formula and the applied inputs in the block, so it follows both. The result,
    // the divisor flag and the operands read below come from the block after this call.
    mp_Calc->mfi_EvaluateFormula();
    // The same evaluation on a copy tells whether it stopped at the limit.
    CZNTFormulaEngine engine;
    // The return value is not needed, as mfb_CheckFormula has accepted the same text. The engine
    // is then used in the same order as in mfb_Open: check, operands, evaluation.
    engine.mfC_FormulaIsValid(mC_Expression.trimmed());
    // The engine numbers its operands from 0, the block its inputs from 1.
    for (int n = 0; n < 4; ++n)
        engine.mf_SetOperand(n, mp_Calc->mfi_GetValue(n + 1));
    engine.mfi_EvaluateFormula(formula);
    const bool saturated = engine.mfb_GetSaturated() != 0;
    mi_Result = mp_Calc->mfi_GetResult();
    // A result exactly on the limit counts only if the engine stopped there. For the upper limit,
    // 32767 reached by plain arithmetic is no overflow, 32767 with saturation is one, and 40000 is
    // one in either case.
    mb_UnderFlow = mi_Result < -32768 || (saturated && mi_Result == -32768) ? 1 : 0;
    mb_OverFlow = mi_Result > 32767 || (saturated && mi_Result == 32767) ? 1 : 0;
    mb_Divisor = mp_Calc->mfb_GetDivisor();
    mp_Calc->mf_SetUnderFlow(mb_UnderFlow);
    mp_Calc->mf_SetOverFlow(mb_OverFlow);
    // The new formula may change the code size, so the document's memory display is brought up to
    // date.
    if (doc)
        doc->mf_DisplayUsedMemory();
    CZNTParamSet::accept();
}

// ---------------------------------------------------------------- simulation

CZNTCalcSimDlg::CZNTCalcSimDlg(const QString& blockName, const QByteArray& formula,
                               const std::array<QString, 4>& sources, const std::array<qint32, 4>& values,
                               const QString& unit, QWidget* parent)
    : QDialog(parent), mC_BlockName(blockName), mC_Formula(formula), mi_Values(values), mC_Unit(unit)
{
    setObjectName(QStringLiteral("IDD_1441"));
    setWindowTitle(QStringLiteral("Моделирование вычисления по формуле "));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    // The control numbers follow the order A to D, as do the values and source texts passed in.
    static const int valueIds[4] = {8478, 8479, 8480, 8481};
    static const int sourceIds[4] = {8484, 8485, 8486, 8487};
    for (int n = 0; n < 4; ++n) {
        grid->addWidget(new QLabel(QStringLiteral("%1 :").arg(QChar('A' + n)), this), n, 0);
        auto* value = new QLineEdit(QString::number(values[size_t(n)]), this);
        value->setObjectName(ControlName(valueIds[n]));
        // The values are for viewing; the evaluation reads mi_Values and not these fields.
        value->setEnabled(false);
        grid->addWidget(value, n, 1);
        auto* source = new QLabel(sources[size_t(n)], this);
        source->setObjectName(ControlName(sourceIds[n]));
        grid->addWidget(source, n, 2);
    }
    layout->addLayout(grid);
    auto* formulaField = new QLineEdit(QString::fromLatin1(formula), this);
    formulaField->setObjectName(ControlName(8482));
    formulaField->setReadOnly(true);
    layout->addWidget(formulaField);
    // Stays empty until mfb_Open has computed a result.
    mp_Result = new QLabel(this);
    mp_Result->setObjectName(ControlName(8483));
    layout->addWidget(mp_Result);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* close = buttons->addButton(QStringLiteral("Закрыть"), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("IDCANCEL"));
    kal::logic::AddHelpButton(buttons, 8130, 0x20000 + 1441);
    // Enter asks for the help; "Закрыть" closes.
    if (auto* help = buttons->findChild<QPushButton*>(ControlName(8130)))
        help->setDefault(true);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    kal::logic::SetTabOrderByLayout(this);
}

// Must be called before the window is shown, since it fills the result label. It returns false
// when the evaluation fails, and the label then keeps its text.
bool CZNTCalcSimDlg::mfb_Open()
{
    CZNTFormulaEngine engine;
    // The check takes the expression without "Y=", while the evaluation below takes the whole
    // formula.
    engine.mfC_FormulaIsValid(mC_Formula.mid(2).trimmed());
    engine.mf_SetOperands(mi_Values[0], mi_Values[1], mi_Values[2], mi_Values[3]);
    if (!engine.mfi_EvaluateFormula(mC_Formula))
        return false;
    // The shown result is limited to the word range, so 40000 appears as 32767.
    const qint32 result = std::clamp<qint32>(engine.mfi_GetResult(), -32768, 32767);
    // Gives a line such as "B05 = 120 ms"; without a unit the text ends after the number and a
    // space.
    mp_Result->setText(QStringLiteral("%1 = %2 %3").arg(mC_BlockName).arg(result).arg(mC_Unit));
    return true;
}
