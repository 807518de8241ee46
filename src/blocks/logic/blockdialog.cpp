/*
 * Builds a parameter dialog from a description and moves values between its controls and a working
 * copy of the block's parameters. Counts, choices and the retain box are read into that copy by
 * mfb_TakeEntries, while a unit change is written to it at once. A mode switch and OK both go
 * through mfb_TakeEntries, so neither succeeds while an enabled entry is invalid. On OK, a storing
 * dialog then writes the copy to the block and refreshes the dependent blocks before it closes.
 */
#include "blocks/logic/blockdialog.h"

#include "blocks/arith/refresh.h"
#include "blocks/logic/logictext.h"
#include "blocks/logic/onlinechange.h"
#include "blocks/logic/timerkit.h"
#include "model/blockitem.h"
#include "model/doc.h"
#include "model/messages.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

namespace kal::logic {

namespace {

constexpr unsigned kUnitLocked = 61668;

QString Text(const char* text)
{
    return QString::fromUtf8(text);
}

} // namespace

CZNTBlockParamDlg::CZNTBlockParamDlg(CZNTBlockItem* block, const ZNTBlockDlgDesc& desc, const ZNTBlockParams& params,
                                     QWidget* parent)
    : CZNTParamSet(block, desc.dialogId, parent), m_Desc(desc), m_Params(params), m_Opened(params)
{
    setWindowTitle(Text(desc.caption));
    mp_ShowSigNum->setObjectName(ControlName(desc.sigNumId));
    if (desc.monitorId == 0)
        mp_ShowMonitor->hide();
    else
        mp_ShowMonitor->setObjectName(ControlName(desc.monitorId));
    // Choices must be built before counts: this sets mi_Mode, which mf_BuildCounts uses at its end
    // to enable the right entries.
    mf_BuildChoices();
    mf_BuildCounts();
    mf_BuildButtons();
    // Without a help context of its own, dialog 2020 gets 0x20000 + 2020 = 133092.
    AddHelpButton(mp_Buttons, desc.helpId, desc.helpContext ? desc.helpContext : 0x20000 + desc.dialogId);
    SetTabOrderByLayout(this);
}

void CZNTBlockParamDlg::mf_BuildCounts()
{
    const bool editMode = mfb_IsEditMode();
    QGroupBox* group = nullptr;
    QGridLayout* grid = nullptr;
    for (const ZNTCountFieldDesc& field : m_Desc.fields) {
        // Fields without a slider share one group (hours and minutes), and
        // so do all fields of a dialog that names a shared group (upper and
        // lower threshold), each row labelled; otherwise a slider field has
        // a group of its own, captioned with the field's name.
        const bool ownGroup = field.sliderId && !m_Desc.sharedGroup;
        // A field without its own group joins the grid opened last. Hours and minutes, both
        // without sliders, therefore land as two rows in the one group opened for the hours.
        if (!grid || ownGroup) {
            const char* caption = ownGroup ? field.caption : m_Desc.sharedGroup;
            group = new QGroupBox(caption ? Text(caption) : QString(), this);
            grid = new QGridLayout(group);
            mfp_GetBodyLayout()->addWidget(group);
        }
        ZNTCountEntrySpec spec{field.sliderId, field.editId, field.spinId, field.maximum, 0, field.limitLength};
        auto* entry = new CZNTCountEntry(spec, this);
        entry->mf_SetCheckWhileTyping(true);
        entry->mf_SetValue(m_Params.values[size_t(field.param)]);
        const QString label = ownGroup ? QString() : Text(field.caption);
        entry->mf_AddTo(grid, grid->rowCount(), label, m_Desc.fixedUnit ? Text(m_Desc.fixedUnit) : QString());
        // Entries are pushed in description order; mf_ApplyMode and mfb_TakeEntries rely on index
        // i meaning the same field in both lists.
        m_Counts.push_back(entry);
    }
    // A description with unit radios must also set unitParam, since its default of -1 would index
    // outside the values. The same holds for retainId and retainParam.
    if (m_Desc.unitIds[0]) {
        mp_Unit = new CZNTUnitRadios(m_Desc.unitIds, m_Desc.unitBase, this);
        mp_Unit->mf_SetCode(int(m_Params.values[size_t(m_Desc.unitParam)]));
        // The unit cannot change while a program runs.
        mp_Unit->mf_SetEnabled(editMode);
        connect(mp_Unit, &CZNTUnitRadios::clicked, this, &CZNTBlockParamDlg::mf_OnUnitClicked);
        mfp_GetBodyLayout()->addWidget(mp_Unit->mfp_Group());
    }
    if (m_Desc.retainId) {
        mp_Retain = new QCheckBox(QStringLiteral("Запомнить выходной сигнал после прекращения подачи питания"), this);
        mp_Retain->setObjectName(ControlName(m_Desc.retainId));
        mp_Retain->setChecked(m_Params.values[size_t(m_Desc.retainParam)] != 0);
        // A hidden box still keeps the stored value, because mfb_TakeEntries reads its state back
        // whether or not it is visible.
        mp_Retain->setVisible(!m_Desc.retainSecondSeriesOnly || IsSecondSeries(mfpC_GetBlock()));
        mp_Retain->setEnabled(editMode);
        mfp_GetBodyLayout()->addWidget(mp_Retain);
    }
    mf_ApplyMode(mi_Mode);
}

void CZNTBlockParamDlg::mf_BuildChoices()
{
    const bool editMode = mfb_IsEditMode();
    for (const ZNTChoiceDesc& choice : m_Desc.choices) {
        auto* box = new QGroupBox(Text(choice.caption), this);
        auto* layout = new QHBoxLayout(box);
        auto* group = new QButtonGroup(box);
        for (size_t i = 0; i < choice.ids.size(); ++i) {
            auto* radio = new QRadioButton(Text(choice.texts[i]), box);
            radio->setObjectName(ControlName(choice.ids[i]));
            radio->setEnabled(editMode || !choice.lockedOnline);
            // The button id is the position in the list, so checkedId gives the parameter value
            // directly; texts must have as many items as ids.
            group->addButton(radio, int(i));
            layout->addWidget(radio);
        }
        const int chosen = int(m_Params.values[size_t(choice.param)]);
        // A stored value that matches no radio leaves the group unchecked, and mfb_TakeEntries
        // then keeps that value as it is.
        if (QAbstractButton* radio = group->button(chosen))
            radio->setChecked(true);
        if (choice.isMode) {
            mi_Mode = chosen;
            connect(group, &QButtonGroup::idClicked, this, &CZNTBlockParamDlg::mf_OnModeClicked);
        }
        m_Choices.push_back(group);
        mfp_GetBodyLayout()->addWidget(box);
    }
}

void CZNTBlockParamDlg::mf_BuildButtons()
{
    auto* row = new QHBoxLayout;
    if (m_Desc.curValButton) {
        mp_CurVal = new QPushButton(Text(m_Desc.curValText), this);
        mp_CurVal->setObjectName(ControlName(m_Desc.curValButton));
        // Without auto-default, Enter goes to the dialog's default button even when the focus is
        // on this one.
        mp_CurVal->setAutoDefault(false);
        // Current values exist only while a program runs.
        mp_CurVal->setEnabled(!mfb_IsEditMode());
        connect(mp_CurVal, &QPushButton::clicked, this, &CZNTBlockParamDlg::mf_CallCurrValHandler);
        row->addWidget(mp_CurVal);
    }
    if (m_Desc.detailsButton) {
        mp_Details = new QPushButton(QStringLiteral("Подробности"), this);
        mp_Details->setObjectName(ControlName(m_Desc.detailsButton));
        mp_Details->setAutoDefault(false);
        connect(mp_Details, &QPushButton::clicked, this, &CZNTBlockParamDlg::mf_OnDetails);
        row->addWidget(mp_Details);
    }
    row->addStretch(1);
    mfp_GetBodyLayout()->addLayout(row);
}

void CZNTBlockParamDlg::showEvent(QShowEvent* event)
{
    CZNTParamSet::showEvent(event);
    for (CZNTCountEntry* entry : m_Counts) {
        // Entries of the mode not chosen are disabled, so the focus goes to the first one the user
        // can edit.
        if (!entry->mfp_Edit()->isEnabled())
            continue;
        entry->mfp_Edit()->setFocus();
        entry->mfp_Edit()->selectAll();
        return;
    }
}

// A field with onlyForMode -1 stays enabled in every mode; one with 0 is enabled in mode 0 and
// disabled in mode 1.
void CZNTBlockParamDlg::mf_ApplyMode(int mode)
{
    for (size_t i = 0; i < m_Counts.size(); ++i) {
        const int only = m_Desc.fields[i].onlyForMode;
        m_Counts[i]->mf_SetEnabled(only < 0 || only == mode);
    }
}

// The new radio is already checked when this runs, but mi_Mode and the enabled entries still
// belong to the old mode, so it is the old entries that get validated. On failure the old radio is
// checked again; setChecked does not emit idClicked, so this slot is not entered a second time.
void CZNTBlockParamDlg::mf_OnModeClicked(int index)
{
    QButtonGroup* group = qobject_cast<QButtonGroup*>(sender());
    // The entries of the pair being left must be valid first.
    if (!mfb_TakeEntries()) {
        if (group && group->button(mi_Mode))
            group->button(mi_Mode)->setChecked(true);
        return;
    }
    mi_Mode = index;
    mf_ApplyMode(index);
}

// The code goes into the working copy at once, as mfb_TakeEntries does not read the unit radios.
// Clicking the unit already chosen raises no error, even on a locked block.
void CZNTBlockParamDlg::mf_OnUnitClicked(int code)
{
    CZNTBlockItem* block = mfpC_GetBlock();
    const int previous = int(m_Params.values[size_t(m_Desc.unitParam)]);
    if (code != previous && block && block->mfb_GetTimeUnitLock()) {
        // A word block compares this timer's unit with another's.
        kal::model::ShowError(kUnitLocked);
        mp_Unit->mf_SetCode(previous);
        return;
    }
    m_Params.values[size_t(m_Desc.unitParam)] = code;
}

void CZNTBlockParamDlg::mf_OnDetails()
{
    if (!mfn_RunDetails)
        return;
    // The options do not depend on the entries: they open whatever the edits
    // hold, and the flicker's entries are checked once the options are chosen.
    const int unit = m_Desc.unitParam >= 0 ? int(m_Params.values[size_t(m_Desc.unitParam)]) : -1;
    // The runner changes the working copy directly. The result of taking the entries is not needed
    // here, because OK takes and checks them again.
    if (mfn_RunDetails(m_Params, unit, this) && m_Desc.detailsTakesEntries)
        mfb_TakeEntries();
}

void CZNTBlockParamDlg::mf_CallCurrValHandler()
{
    if (!mfn_RunCurVal)
        return;
    // This is the unit now chosen in the dialog, which the block may not hold yet; -1 means the
    // dialog has no unit.
    const int unit = m_Desc.unitParam >= 0 ? int(m_Params.values[size_t(m_Desc.unitParam)]) : -1;
    mfn_RunCurVal(mfpC_GetBlock(), unit, mi_Mode, this);
}

// Stops at the first invalid entry, by which time the valid ones before it are already in the
// working copy. Disabled entries are skipped, so the parameters of the other mode keep their
// values.
bool CZNTBlockParamDlg::mfb_TakeEntries()
{
    for (size_t i = 0; i < m_Counts.size(); ++i) {
        if (!m_Counts[i]->mfp_Edit()->isEnabled())
            continue;
        if (!m_Counts[i]->mfb_Validate())
            return false;
        m_Params.values[size_t(m_Desc.fields[i].param)] = *m_Counts[i]->mfo_Value();
    }
    size_t c = 0;
    for (const ZNTChoiceDesc& choice : m_Desc.choices) {
        const int chosen = m_Choices[c++]->checkedId();
        if (chosen >= 0)
            m_Params.values[size_t(choice.param)] = chosen;
    }
    if (mp_Retain)
        m_Params.values[size_t(m_Desc.retainParam)] = mp_Retain->isChecked() ? 1 : 0;
    return true;
}

void CZNTBlockParamDlg::mf_StoreAndRefresh()
{
    if (!mfn_StoreInBlock)
        return;
    CZNTBlockItem* block = mfpC_GetBlock();
    // The comparison is with the values at opening, so switching the unit and back again does not
    // count as a change.
    const bool unitChanged = m_Desc.unitParam >= 0
        && m_Params.values[size_t(m_Desc.unitParam)] != m_Opened.values[size_t(m_Desc.unitParam)];
    // The block must hold the new values before the refresh, and changed units are updated before
    // the word blocks are recomputed. A block without a document is stored but refreshes nothing.
    mfn_StoreInBlock(m_Params);
    CZNTDoc* doc = block ? block->mfpC_GetDocument() : nullptr;
    if (!doc)
        return;
    if (unitChanged)
        kal::arith::UpdateTimeUnitsOfDocument(doc);
    kal::arith::RefreshWordBlocksUntilSettled(doc, m_Desc.refreshTypes);
}

// Each early return skips the base accept, so the dialog stays open with its entries. Write
// protection is tested first, before anything is taken or stored.
void CZNTBlockParamDlg::accept()
{
    if (m_Desc.okGuardsWriteProtect && RefusedForWriteProtection(mfpC_GetBlock()))
        return;
    if (!mfb_TakeEntries() || !mfb_CheckEntries())
        return;
    if (m_Desc.storesOnOk)
        mf_StoreAndRefresh();
    CZNTParamSet::accept();
}

} // namespace kal::logic
