/*
 * Builds one grid row for a word input and turns what the user picks there back into a record or a
 * block value. The constructor creates the widgets for both a constant and a wired source, then
 * mf_Load fills them and settles which set applies, with the source coming from ms_GivenSource or
 * from the block's wires. The getters branch on the same mfb_IsPinEmpty test, so a row stays
 * constant or wired for its whole life. The CZNTComnInput is held by reference, shared with its
 * owner, and must outlive the section.
 */
#include "blocks/arith/wordinputsection.h"

#include "blocks/arith/wordblock.h"
#include "blocks/arith/wordsource.h"
#include "blocks/logic/dialogpictures.h"
#include "blocks/logic/timerkit.h"
#include "kinds/typecodes.h"
#include "model/comninputui.h"
#include "platform/strings.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

using kal::logic::ControlName;

CZNTWordInputSection::CZNTWordInputSection(const ZNTInputIds& ids, CZNTWordBlock* block, int input,
                                           const _compareInput& record, CZNTComnInput& comnInput, QWidget* parent,
                                           QGridLayout* grid, int row)
    : QObject(parent), mp_Block(block), mi_Input(input), m_Record(record), mC_ComnInput(comnInput),
      mi_SameKindEntry(ids.sameKindEntry)
{
    auto* label = new QLabel(QString::fromUtf8(ids.name), parent);
    label->setObjectName(ControlName(ids.label));
    grid->addWidget(label, row, 0);
    kal::logic::ZNTCountEntrySpec spec{0, ids.edit, ids.spin, ids.high, ids.low, true, 6};
    mp_Constant = new kal::logic::CZNTCountEntry(spec, parent);
    // The range is left to mfb_Validate when the dialog is confirmed, so a half-typed number is
    // not refused.
    mp_Constant->mf_SetCheckWhileTyping(false);
    auto* line = new QGridLayout;
    mp_Constant->mf_AddTo(line, 0, QString());
    mp_Constant->mfp_RangeLabel()->setObjectName(ControlName(ids.range));
    grid->addLayout(line, row, 1);
    mp_Picture = new QLabel(parent);
    mp_Picture->setObjectName(ControlName(ids.picture));
    grid->addWidget(mp_Picture, row, 2);
    mp_Combo = new QComboBox(parent);
    mp_Combo->setObjectName(ControlName(ids.combo));
    grid->addWidget(mp_Combo, row, 3);
    mp_Device = new QLabel(parent);
    mp_Device->setObjectName(ControlName(ids.device));
    grid->addWidget(mp_Device, row, 4);
    // mf_Load writes to the edit, picture, list and device label, so it can run only after the
    // last of them exists.
    mf_Load();
    if (ids.device == 0)
        mp_Device->hide();
    // A unit label such as "%" makes sense only beside a typed constant; an ordinary label shows
    // in both cases.
    label->setVisible(!ids.labelIsUnit || mfb_IsPinEmpty());
}

void CZNTWordInputSection::mf_Load()
{
    const bool constant = mfb_IsPinEmpty();
    CZNTComnInputUi::mf_LoadBmpsOrEdits(constant, mp_Combo, mp_Picture, mp_Constant->mfp_Edit(),
                                        mp_Constant->mfp_RangeLabel());
    mp_Constant->mfp_Spin()->setVisible(constant);
    if (constant) {
        mp_Constant->mf_SetValue(m_Record.mi_Value);
        mp_Device->hide();
        return;
    }
    ZNTGivenSource given;
    // The callback is asked before the wires. When it answers, mp_Source stays null: the icon test
    // below then sees an empty name, and mfi_CurrentValue gives 0.
    mb_GivenSource = ms_GivenSource && ms_GivenSource(mi_Input, given);
    if (mb_GivenSource) {
        mui_SourceType = given.type;
        mC_SourceText = given.name;
        mp_Device->setText(mC_SourceText);
        mp_Picture->setPixmap(given.picture);
    } else if (!mfb_TraceSource()) {
        return;
    }
    // A source of the block's own type gets one fixed entry, and the early return skips the
    // general value list.
    if (mi_SameKindEntry && mui_SourceType == mp_Block->IsA()) {
        mp_Combo->addItem(kal::platform::LoadString(mi_SameKindEntry));
        mp_Combo->setCurrentIndex(0);
        return;
    }
    const QByteArray icon = mp_Source ? mp_Source->mfC_GetIconNameV() : QByteArray();
    // Both temperature inputs share the type code of other input signals, so the icon name tells
    // them apart: PT100 loads string 33024, TC loads 33025.
    if (mui_SourceType == TypeCode::Sig && (icon == "ANALOG INPUT PT100" || icon == "ANALOG INPUT TC")) {
        mp_Combo->addItem(kal::platform::LoadString(icon == "ANALOG INPUT PT100" ? 33024 : 33025));
        mp_Combo->setCurrentIndex(0);
        return;
    }
    const int series = mp_Block->mfi_Series();
    CZNTComnInputUi::mf_LoadComboBox(mC_ComnInput, int(mui_SourceType), series, mp_Combo);
    QString name;
    int index = 0;
    // For a wired input mi_Value holds a value kind, not a number, and is translated here into the
    // list position to preselect.
    if (mC_ComnInput.mf_PrepareComboStrs(int(mui_SourceType), m_Record.mi_Value, series, name, index))
        mp_Combo->setCurrentIndex(index);
}

// Follows the wire from the input's pin to its source block. On false the device label and picture
// stay unset and mf_Load stops before filling the list.
bool CZNTWordInputSection::mfb_TraceSource()
{
    mp_Source = mp_Block->mfC_GetInputs().mf_Trace(mp_Block, mp_Block->mfC_GetInputs().mfi_PinOfInput(mi_Input), true).source;
    if (!mp_Source)
        return false;
    mui_SourceType = mp_Source->IsA();
    // The time unit has to reach the shared CZNTComnInput before mf_Load uses that object to build
    // the list.
    if (mui_SourceType == TypeCode::RetTimer)
        mC_ComnInput.mi_TimeDispMode = mp_Source->mfi_GetTimeUnit();
    mC_SourceText = kal::logic::DeviceName(mui_SourceType, mp_Source->mfui_GetDeviceNo());
    mp_Device->setText(mC_SourceText);
    mp_Picture->setPixmap(kal::logic::DevicePicture(mp_Source));
    return true;
}

bool CZNTWordInputSection::mfb_Validate() const
{
    return !mfb_IsPinEmpty() || mp_Constant->mfb_Validate();
}

qint32 CZNTWordInputSection::mfi_Constant() const
{
    // An edit that holds no value counts as 0.
    return mp_Constant->mfo_Value().value_or(0);
}

_compareInput CZNTWordInputSection::mfC_Record() const
{
    _compareInput record = m_Record;
    if (mfb_IsPinEmpty())
        return {0, 0, mfi_Constant()};
    // A given source has no wire to ask, so its stored type is used; otherwise the block reports
    // the connected type. With type 0 the stored value kind is returned unchanged.
    const unsigned type = mb_GivenSource ? mui_SourceType
                                         : mp_Block->mfui_GetConnectDevIsA(mp_Block->mfC_GetInputs().mfi_PinOfInput(mi_Input));
    if (type != 0)
        mC_ComnInput.mf_LoadValue(record.mi_Value, int(type), mp_Combo->currentIndex(), mp_Block->mfi_Series());
    return record;
}

QString CZNTWordInputSection::mfC_ValueName() const
{
    return mp_Combo->currentText();
}

qint32 CZNTWordInputSection::mfi_CurrentValue() const
{
    if (mfb_IsPinEmpty())
        return mfi_Constant();
    qint32 value = 0;
    // The record's mi_Value is passed as the value kind to read, so the result follows the current
    // list selection even before the dialog is confirmed.
    if (mp_Source)
        kal::arith::ReadSourceValue(mp_Source, mfC_Record().mi_Value, value);
    return value;
}

// A constant goes to the block as a number, a wired choice as the text of the selected entry.
void CZNTWordInputSection::mf_ApplyTo(CZNTWordBlock* block) const
{
    if (mfb_IsPinEmpty())
        block->mf_SetValue(mi_Input, mfi_Constant());
    else
        block->mf_SetValueName(mi_Input, mfC_ValueName());
}

QWidget* CZNTWordInputSection::mfp_FirstControl() const
{
    return mfb_IsPinEmpty() ? static_cast<QWidget*>(mp_Constant->mfp_Edit()) : static_cast<QWidget*>(mp_Combo);
}
