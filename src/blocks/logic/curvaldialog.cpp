/*
 * Builds a dialog from a descriptor, with one entry and one write button for each current value,
 * and sends a chosen value to the controller. The getter is called once, in the constructor; later
 * changes in the block do not reach the entries. mf_Write checks write protection, gathers the
 * values of all entries, and then stores and sends in the order the descriptor asks for.
 */
#include "blocks/logic/curvaldialog.h"

#include "blocks/logic/onlinechange.h"
#include "blocks/logic/timerkit.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace kal::logic {

// The block is kept as a plain pointer and used by each write, so it must outlive the dialog.
CZNTCurValDlg::CZNTCurValDlg(CZNTBlockItem* block, const ZNTCurValDesc& desc, const Getter& get, Setter store,
                             const QString& unitText, QWidget* parent)
    : QDialog(parent), mp_Block(block), m_Desc(desc), m_Store(std::move(store))
{
    setObjectName(QStringLiteral("IDD_%1").arg(desc.dialogId));
    setWindowTitle(QString::fromUtf8(desc.caption));
    auto* layout = new QVBoxLayout(this);
    const std::vector<qint64> values = get();
    for (size_t i = 0; i < desc.fields.size(); ++i) {
        const ZNTCurFieldDesc& field = desc.fields[i];
        auto* group = new QGroupBox(QString::fromUtf8(field.caption), this);
        auto* grid = new QGridLayout(group);
        // Room for every number of the range, a minus sign included.
        const int digits = int(std::max(QString::number(field.minimum).size(), QString::number(field.maximum).size()));
        // The edit has room for at least five characters: 0 to 32767 needs 5, while a minimum of
        // -32768 raises it to 6.
        auto* entry = new CZNTCountEntry(
            {field.sliderId, field.editId, field.spinId, field.maximum, field.minimum, desc.limitLength, std::max(5, digits)},
            this);
        entry->mf_SetCheckWhileTyping(desc.checkTyping);
        entry->mf_SetEmptyKeepsSlider(desc.emptyKeepsSlider);
        entry->mf_AddTo(grid, 0, QString(), field.unitId ? unitText : QString());
        if (field.rangeId)
            entry->mfp_RangeLabel()->setObjectName(ControlName(field.rangeId));
        if (field.unitId && entry->mfp_UnitLabel())
            entry->mfp_UnitLabel()->setObjectName(ControlName(field.unitId));
        // A getter that returns fewer values than there are fields leaves the rest at 0.
        entry->mf_SetValue(i < values.size() ? values[i] : 0);
        auto* write = new QPushButton(QString::fromUtf8(desc.writeText), group);
        write->setObjectName(ControlName(field.writeId));
        // Push buttons in a dialog are auto-default in Qt and would take Enter when focused; this
        // leaves the choice to writeIsDefault.
        write->setAutoDefault(false);
        write->setDefault(desc.writeIsDefault);
        grid->addWidget(write, 0, 1);
        connect(write, &QPushButton::clicked, this, [this, i] { mf_Write(int(i)); });
        layout->addWidget(group);
        // The three lists grow together, so one index finds the group, entry and write button of
        // the same field.
        m_Groups.push_back(group);
        m_Entries.push_back(entry);
        m_Writes.push_back(write);
    }
    // "Закрыть" ends the dialog as Cancel does; nothing is written.
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* close = buttons->addButton(QStringLiteral("Закрыть"), QDialogButtonBox::RejectRole);
    // Control 2 is the dialog's Cancel button, named as every dialog names it.
    close->setObjectName(desc.closeId == 2 ? QStringLiteral("IDCANCEL") : ControlName(desc.closeId));
    close->setDefault(!desc.writeIsDefault);
    AddHelpButton(buttons, desc.helpId, desc.helpContext);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    SetTabOrderByLayout(this);
}

void CZNTCurValDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Focus goes to the first enabled entry, with its text selected so that typing replaces it; if
    // none is enabled, the focus is left alone.
    for (CZNTCountEntry* entry : m_Entries) {
        if (entry->mfp_Edit()->isEnabled()) {
            entry->mfp_Edit()->setFocus();
            entry->mfp_Edit()->selectAll();
            return;
        }
    }
}

void CZNTCurValDlg::mf_Write(int i)
{
    if (RefusedForWriteProtection(mp_Block))
        return;
    std::vector<qint64> values;
    // The setter takes the full set in field order, so the other entries are gathered too. One
    // enabled entry that fails validation stops the write before anything is stored or sent.
    for (CZNTCountEntry* entry : m_Entries) {
        if (!entry->mfp_Edit()->isEnabled()) {
            // A disabled entry is not validated, as the user could not correct it; without a
            // number it counts as 0.
            values.push_back(entry->mfo_Value().value_or(0));
            continue;
        }
        if (!entry->mfb_Validate())
            return;
        values.push_back(*entry->mfo_Value());
    }
    // In this order the block keeps the values even if the controller does not take the one sent.
    if (m_Store && !m_Desc.storeAfterWrite)
        m_Store(values);
    const bool taken = ChangeCurValInCntr(mp_Block, m_Desc.fields[size_t(i)].valueKind, int(values[size_t(i)]));
    if (m_Store && m_Desc.storeAfterWrite && taken)
        m_Store(values);
}

} // namespace kal::logic
