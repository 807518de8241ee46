#include "blocks/arith/arithdialog.h"

#include "blocks/arith/addition.h"
#include "blocks/arith/division.h"
#include "blocks/arith/multiplication.h"
#include "blocks/arith/refresh.h"
#include "blocks/arith/subtraction.h"
#include "blocks/logic/dialogpictures.h"
#include "blocks/logic/onlinechange.h"
#include "blocks/logic/timerkit.h"
#include "model/comninputui.h"
#include "platform/strings.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

using kal::logic::ControlName;

namespace {

struct ArithKind {
    int dialogId;
    unsigned isA;
    const char* caption;
    const char* formula;
    const char* output;
};

const ArithKind kKinds[] = {
    {1421, 823, "Сложение", "Y = A + B", "Y"},
    {2077, 824, "Вычитание", "Y = A - B", "Y"},
    {2078, 825, "Умножение", "Y = A * B", "Y"},
    {2079, 826, "Деление", "Q = A / B\nR = A % B", "Q,R"},
};

const ArithKind& KindOf(int dialogId)
{
    for (const ArithKind& kind : kKinds)
        if (kind.dialogId == dialogId)
            return kind;
    return kKinds[0];
}

// The word blocks refreshed after OK.
const unsigned kWordBlocks[] = {331, 332, 334, 333, 336, 323, 330, 329, 315, 338, 339};

struct InputIds {
    int label, edit, spin, range, picture, combo, device;
    const char* name;
};
const InputIds kInputIds[2] = {{8037, 8457, 8547, 8460, 8458, 8455, 1101, "A:"},
                               {8038, 8454, 8548, 8461, 8459, 8456, 1102, "B:"}};

} // namespace

CZNTFuncArithDlg::CZNTFuncArithDlg(CZNTArithBlock* block, int dialogId)
    : CZNTParamSet(block, dialogId), mp_Block(block)
{
    setWindowTitle(QString::fromUtf8(KindOf(dialogId).caption));
    m_Records = {*block->mfps_GetInputA(), *block->mfps_GetInputB()};
    mf_BuildPictures();
    auto* box = new QGroupBox(QStringLiteral("Входные величины"), this);
    new QGridLayout(box);
    for (int input = 1; input <= 2; ++input)
        mf_BuildInput(input, box);
    mfp_GetBodyLayout()->addWidget(box);
    for (int input = 1; input <= 2; ++input)
        mf_LoadBitMapsOrEdits(input);
    // The first entry the user can change takes the focus.
    for (const InputControls& c : m_Inputs) {
        QWidget* first = c.constant->mfp_Edit()->isVisibleTo(this) ? static_cast<QWidget*>(c.constant->mfp_Edit())
                                                                   : static_cast<QWidget*>(c.combo);
        first->setFocus();
        if (auto* edit = qobject_cast<QLineEdit*>(first))
            edit->selectAll();
        break;
    }
}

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
    mp_Pictures->setIconSize(QSize(kind.isA == 826 ? 105 : 80, 55));
    mp_Pictures->setStyleSheet(QStringLiteral("background: rgb(192,192,192)"));
    mp_Pictures->setFixedHeight(100);
    mp_Pictures->setFocusPolicy(Qt::NoFocus);
    mp_Pictures->setSelectionMode(QAbstractItemView::NoSelection);
    const QSize size = mp_Pictures->iconSize();
    auto* blockItem = new QListWidgetItem(QIcon(kal::logic::BlockPicture({"A", "B"}, QString::fromUtf8(kind.output), size)),
                                          QStringLiteral("B%1").arg(mp_Block->mfi_GetId(), 2, 10, QLatin1Char('0')));
    mp_Pictures->addItem(blockItem);
    mp_Pictures->addItem(new QListWidgetItem(QIcon(kal::logic::FormulaPicture(QString::fromUtf8(kind.formula), size)), QString()));
    mfp_GetBodyLayout()->addWidget(mp_Pictures);
}

void CZNTFuncArithDlg::mf_BuildInput(int input, QWidget* box)
{
    const InputIds& ids = kInputIds[input - 1];
    auto* grid = static_cast<QGridLayout*>(box->layout());
    const int row = (input - 1) * 2;
    auto* label = new QLabel(QString::fromUtf8(ids.name), box);
    label->setObjectName(ControlName(ids.label));
    grid->addWidget(label, row, 0);
    InputControls& c = m_Inputs[size_t(input - 1)];
    kal::logic::ZNTCountEntrySpec spec{0, ids.edit, ids.spin, 32767, -32768, true, 6};
    c.constant = new kal::logic::CZNTCountEntry(spec, box);
    c.constant->mf_SetCheckWhileTyping(false);
    auto* line = new QGridLayout;
    c.constant->mf_AddTo(line, 0, QString());
    c.constant->mfp_RangeLabel()->setObjectName(ControlName(ids.range));
    grid->addLayout(line, row, 1);
    c.picture = new QLabel(box);
    c.picture->setObjectName(ControlName(ids.picture));
    grid->addWidget(c.picture, row, 2);
    c.combo = new QComboBox(box);
    c.combo->setObjectName(ControlName(ids.combo));
    grid->addWidget(c.combo, row, 3);
    c.device = new QLabel(box);
    c.device->setObjectName(ControlName(ids.device));
    grid->addWidget(c.device, row, 4);
}

void CZNTFuncArithDlg::mf_LoadBitMapsOrEdits(int input)
{
    InputControls& c = m_Inputs[size_t(input - 1)];
    const _compareInput& record = m_Records[size_t(input - 1)];
    const bool constant = mfb_IsPinEmpty(input);
    CZNTComnInputUi::mf_LoadBmpsOrEdits(constant, c.combo, c.picture, c.constant->mfp_Edit(), c.constant->mfp_RangeLabel());
    c.constant->mfp_Spin()->setVisible(constant);
    if (constant) {
        c.constant->mf_SetValue(record.mi_Value);
        c.device->hide();
        return;
    }
    const ZNTSourceTrace trace = mp_Block->mfC_GetInputs().mf_Trace(mp_Block, input, true);
    CZNTBlockItem* source = trace.source;
    if (!source)
        return;
    const unsigned type = source->IsA();
    if (type == 322)
        mC_ComnInput.mi_TimeDispMode = source->mfi_GetTimeUnit();
    c.device->setText(kal::logic::DeviceName(type, source->mfui_GetDeviceNo()));
    c.picture->setPixmap(kal::logic::DevicePicture(source));
    const QByteArray icon = source->mfC_GetIconNameV();
    if (type == 301 && (icon == "ANALOG INPUT PT100" || icon == "ANALOG INPUT TC")) {
        c.combo->addItem(kal::platform::LoadString(icon == "ANALOG INPUT PT100" ? 33024 : 33025));
        c.combo->setCurrentIndex(0);
        return;
    }
    CZNTComnInputUi::mf_LoadComboBox(mC_ComnInput, int(type), c.combo);
    QString name;
    int index = 0;
    if (mC_ComnInput.mf_PrepareComboStrs(int(type), record.mi_Value, name, index))
        c.combo->setCurrentIndex(index);
}

void CZNTFuncArithDlg::mf_SetResult()
{
    const qint32 a = mp_Block->mfi_GetValueA();
    const qint32 b = mp_Block->mfi_GetValueB();
    switch (mp_Block->IsA()) {
    case 331:
        static_cast<CZNTFuncAddition*>(mp_Block)->mf_SetResult(CZNTFuncAddition::mfi_Compute(a, b));
        break;
    case 332:
        static_cast<CZNTFuncSubtraction*>(mp_Block)->mf_SetResult(CZNTFuncSubtraction::mfi_Compute(a, b));
        break;
    case 333:
        static_cast<CZNTFuncMultiplication*>(mp_Block)->mf_SetResult(CZNTFuncMultiplication::mfi_Compute(a, b));
        break;
    case 334: {
        qint32 quotient = 0, remainder = 0;
        CZNTFuncDivision::mf_Compute(a, b, quotient, remainder);
        static_cast<CZNTFuncDivision*>(mp_Block)->mf_SetResult(quotient, remainder);
        break;
    }
    default:
        break;
    }
}

void CZNTFuncArithDlg::accept()
{
    if (kal::logic::RefusedForWriteProtection())
        return;
    for (int input = 1; input <= 2; ++input)
        if (mfb_IsPinEmpty(input) && !m_Inputs[size_t(input - 1)].constant->mfb_Validate())
            return;
    if (!mfb_CheckEntries())
        return;
    for (int input = 1; input <= 2; ++input) {
        _compareInput& record = m_Records[size_t(input - 1)];
        const InputControls& c = m_Inputs[size_t(input - 1)];
        const unsigned type = mp_Block->mfui_GetConnectDevIsA(input);
        if (type != 0)
            mC_ComnInput.mf_LoadValue(record.mi_Value, int(type), c.combo->currentIndex());
        if (mfb_IsPinEmpty(input)) {
            const qint32 value = *c.constant->mfo_Value();
            record = {0, 0, value};
            mp_Block->mf_SetValue(input, value);
        } else {
            mp_Block->mf_SetValueName(input, c.combo->currentText());
        }
    }
    mf_SetResult();
    // The block takes the chosen value kinds before the word blocks refresh,
    // so they (and this block) read the new choice.
    for (int input = 1; input <= 2; ++input)
        mp_Block->mfs_GetInput(input)->mi_Value = m_Records[size_t(input - 1)].mi_Value;
    kal::arith::RefreshWordBlocksUntilSettled(mp_Block->mfpC_GetDocument(), kWordBlocks);
    CZNTParamSet::accept();
}
