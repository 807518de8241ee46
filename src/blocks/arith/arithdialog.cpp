/*
 * Runs the parameter dialog shared by the four arithmetic blocks, with a table keyed by dialog
 * number supplying caption, formula and output names. The constructor copies the block's two input
 * records and builds one section for each input. On OK, accept() first runs the checks, then
 * writes the sections into the block, recomputes its result and refreshes the dependent word
 * blocks. That order matters, because the result is computed from the values held by the block and
 * the other blocks read what this one holds.
 */
#include "blocks/arith/arithdialog.h"

#include "blocks/arith/addition.h"
#include "blocks/arith/division.h"
#include "blocks/arith/multiplication.h"
#include "blocks/arith/refresh.h"
#include "blocks/arith/subtraction.h"
#include "blocks/arith/wordinputsection.h"
#include "blocks/logic/dialogpictures.h"
#include "blocks/logic/onlinechange.h"
#include "blocks/logic/timerkit.h"
#include "kinds/typecodes.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

#include <span>

using kal::logic::ControlName;

namespace {

// One row per dialog; isA is what the dialog reports as its type and also selects the wider
// picture for division.
struct ArithKind {
    int dialogId;
    unsigned isA;
    const char* caption;
    const char* formula;
    const char* output;
    // The range line under the constants when it is not the accepted range:
    // the division template has always read -32767 though -32768 is taken.
    const char* rangeText;
};

const ArithKind kKinds[] = {
    {1421, 823, "Сложение", "Y = A + B", "Y", nullptr},
    {2077, 824, "Вычитание", "Y = A - B", "Y", nullptr},
    {2078, 825, "Умножение", "Y = A * B", "Y", nullptr},
    {2079, 826, "Деление", "Q = A / B\nR = A % B", "Q,R", "(от -32767 до 32767)"},
};

// An unknown dialog number falls back to the first row, addition, so the returned reference is
// always valid.
const ArithKind& KindOf(int dialogId)
{
    for (const ArithKind& kind : kKinds)
        if (kind.dialogId == dialogId)
            return kind;
    return kKinds[0];
}

// The word blocks refreshed after OK.
// The word blocks refreshed after OK, so they read the values chosen here;
// the addition dialog leaves the display blocks with what they last fetched.
const unsigned kWordBlocks[] = {TypeCode::Addition, TypeCode::Subtraction, TypeCode::Division, TypeCode::Multiplication, TypeCode::Calculation, TypeCode::UDCounter, TypeCode::PWM, TypeCode::SpeedDetect, TypeCode::Display, TypeCode::PID, TypeCode::AnalogOutput};
const unsigned kAdditionDlgRefreshes[] = {TypeCode::Addition, TypeCode::Subtraction, TypeCode::Division, TypeCode::Multiplication, TypeCode::Calculation, TypeCode::UDCounter, TypeCode::PWM, TypeCode::SpeedDetect, TypeCode::PID, TypeCode::AnalogOutput};

// One row of control numbers for input A and one for B, in the order of the section loop in the
// constructor.
const ZNTInputIds kArithInputIds[2] = {{8037, 8457, 8547, 8460, 8458, 8455, 1101, "A:"},
                                  {8038, 8454, 8548, 8461, 8459, 8456, 1102, "B:"}};

} // namespace

CZNTFuncArithDlg::CZNTFuncArithDlg(CZNTArithBlock* block, int dialogId)
    : CZNTParamSet(block, dialogId), mp_Block(block)
{
    setWindowTitle(QString::fromUtf8(KindOf(dialogId).caption));
    // These are copies of the block's records; accept() takes the edited ones from the sections
    // and writes the chosen value kinds back.
    m_Records = {*block->mfps_GetInputA(), *block->mfps_GetInputB()};
    mf_BuildPictures();
    kal::logic::AddHelpButton(mp_Buttons, 8130, 0x20000 + dialogId);
    auto* box = new QGroupBox(QStringLiteral("Входные величины"), this);
    auto* grid = new QGridLayout(box);
    // Inputs are numbered from 1, while the arrays and the grid rows start at 0, hence the input -
    // 1.
    for (int input = 1; input <= 2; ++input)
        m_Inputs[size_t(input - 1)] = new CZNTWordInputSection(kArithInputIds[input - 1], block, input, m_Records[size_t(input - 1)],
                                                               mC_ComnInput, box, grid, input - 1);
    mfp_GetBodyLayout()->addWidget(box);
    // Only the division row has a text here. The labels are looked up by object name, so the
    // sections must already exist, and a label that is not found is skipped.
    if (const char* rangeText = KindOf(dialogId).rangeText)
        for (const ZNTInputIds& ids : kArithInputIds)
            if (auto* range = findChild<QLabel*>(ControlName(ids.range)))
                range->setText(QString::fromUtf8(rangeText));
    // Comes after the pictures and both sections are in the layout, since the tab order is taken
    // from it.
    kal::logic::SetTabOrderByLayout(this);
    // The first entry takes the focus with its text selected.
    QWidget* first = m_Inputs[0]->mfp_FirstControl();
    first->setFocus();
    if (auto* edit = qobject_cast<QLineEdit*>(first))
        edit->selectAll();
}

// The type comes from the dialog number, whereas mf_SetResult and accept() ask the block itself,
// so the dialog must be opened with the number that fits its block.
unsigned CZNTFuncArithDlg::IsA() const
{
    return KindOf(mfi_GetDialogId()).isA;
}

void CZNTFuncArithDlg::mf_BuildPictures()
{
    const ArithKind& kind = KindOf(mfi_GetDialogId());
    mp_Pictures = new QListWidget(this);
    mp_Pictures->setObjectName(ControlName(1057));
    mp_Pictures->setViewMode(QListView::IconMode);
    // Division gets a wider picture, 105 instead of 80.
    mp_Pictures->setIconSize(QSize(kind.isA == 826 ? 105 : 80, 55));
    mp_Pictures->setStyleSheet(QStringLiteral("background: rgb(192,192,192)"));
    mp_Pictures->setFixedHeight(100);
    mp_Pictures->setFocusPolicy(Qt::NoFocus);
    mp_Pictures->setSelectionMode(QAbstractItemView::NoSelection);
    const QSize size = mp_Pictures->iconSize();
    // The number is padded to two digits with zeros: 3 gives "B03", 12 gives "B12", and 123 stays
    // "B123".
    auto* blockItem = new QListWidgetItem(QIcon(kal::logic::BlockPicture({"A", "B"}, QString::fromUtf8(kind.output), size)),
                                          QStringLiteral("B%1").arg(mp_Block->mfi_GetId(), 2, 10, QLatin1Char('0')));
    mp_Pictures->addItem(blockItem);
    mp_Pictures->addItem(new QListWidgetItem(QIcon(kal::logic::FormulaPicture(QString::fromUtf8(kind.formula), size)), QString()));
    mfp_GetBodyLayout()->addWidget(mp_Pictures);
}

// Reads A and B from the block and not from the dialog, so accept() calls it after the sections
// have been applied. Each case uses the block class's own rule, and a block of another type is
// left without a new result.
void CZNTFuncArithDlg::mf_SetResult()
{
    const qint32 a = mp_Block->mfi_GetValueA();
    const qint32 b = mp_Block->mfi_GetValueB();
    // IsA() decides the static_cast below, so a type code must match exactly the class named in
    // its case.
    switch (mp_Block->IsA()) {
    case TypeCode::Addition:
        static_cast<CZNTFuncAddition*>(mp_Block)->mf_SetResult(CZNTFuncAddition::mfi_Compute(a, b));
        break;
    case TypeCode::Subtraction:
        static_cast<CZNTFuncSubtraction*>(mp_Block)->mf_SetResult(CZNTFuncSubtraction::mfi_Compute(a, b));
        break;
    case TypeCode::Multiplication:
        static_cast<CZNTFuncMultiplication*>(mp_Block)->mf_SetResult(CZNTFuncMultiplication::mfi_Compute(a, b));
        break;
    case TypeCode::Division: {
        qint32 quotient = 0, remainder = 0;
        // Division has two results, returned through the reference arguments and stored together.
        CZNTFuncDivision::mf_ComputeConfirmed(a, b, quotient, remainder);
        static_cast<CZNTFuncDivision*>(mp_Block)->mf_SetResult(quotient, remainder);
        break;
    }
    default:
        break;
    }
}

// Each early return leaves the dialog open with the block's values not yet written by this method.
// The order is write protection, the two inputs, then the dialog's general check.
void CZNTFuncArithDlg::accept()
{
    if (kal::logic::RefusedForWriteProtection(mfpC_GetBlock()))
        return;
    for (CZNTWordInputSection* input : m_Inputs)
        if (!input->mfb_Validate())
            return;
    if (!mfb_CheckEntries())
        return;
    for (int input = 1; input <= 2; ++input) {
        // The records are collected here, but their value kinds go into the block in the second
        // loop, after the result has been set.
        m_Records[size_t(input - 1)] = m_Inputs[size_t(input - 1)]->mfC_Record();
        m_Inputs[size_t(input - 1)]->mf_ApplyTo(mp_Block);
    }
    mf_SetResult();
    // The block takes the chosen value kinds before the word blocks refresh,
    // so they (and this block) read the new choice.
    for (int input = 1; input <= 2; ++input)
        mp_Block->mfs_GetInput(input)->mi_Value = m_Records[size_t(input - 1)].mi_Value;
    // The addition dialog refreshes a list without the display blocks; the other three use the
    // full list.
    const bool addition = mp_Block->IsA() == TypeCode::Addition;
    kal::arith::RefreshWordBlocksUntilSettled(mp_Block->mfpC_GetDocument(),
                                              addition ? std::span<const unsigned>(kAdditionDlgRefreshes)
                                                       : std::span<const unsigned>(kWordBlocks));
    // Comes last, as the base class finishes the dialog once the block and its dependents are up
    // to date.
    CZNTParamSet::accept();
}
