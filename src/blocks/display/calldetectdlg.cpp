/*
 * Shows a call-detection block's values for editing and collects them again on confirmation. The
 * constructor fills the widgets from a copy of the values, accept checks the phone number and ring
 * count, and mf_TakeValues moves the widget contents back into that copy. The block itself is
 * never written here: the caller fetches the result with mfC_GetValues and applies it.
 */
#include "blocks/display/calldetectdlg.h"

#include "appstate/zntapp.h"
#include "blocks/display/smsrules.h"
#include "blocks/logic/timerkit.h"
#include "kinds/typecodes.h"
#include "model/doc.h"
#include "model/typinglimit.h"
#include "platform/messageservice.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CZNTFnCallDetectDlg::CZNTFnCallDetectDlg(CZNTFnCallDetect* block, const ZNTCallDetectEdit& values, QWidget* parent)
    : CZNTParamSet(block, 1546, parent), m_Values(values)
{
    setWindowTitle(QStringLiteral("Определение вызова"));
    // This template numbers the comment and its options apart from the base's.
    mp_CommentEdit->setObjectName(mfC_ControlName(8604));
    mp_ShowComment->setObjectName(mfC_ControlName(8628));
    mp_ShowSigNum->setObjectName(mfC_ControlName(8620));
    mp_ShowMonitor->setObjectName(mfC_ControlName(8621));
    auto* form = new QFormLayout;
    mp_Phone = new QLineEdit(QString::fromLatin1(values.mC_Phone), this);
    mp_Phone->setObjectName(mfC_ControlName(IDC_PHONE));
    // This caps only the length; whether the text is a usable number is decided by
    // CheckPhoneNumber in accept.
    kal::model::LimitTyping(mp_Phone, 28);
    form->addRow(QStringLiteral("Номер телефона"), mp_Phone);
    // Makes a named check box on its own form row; the flags are integers, so anything but 0 shows
    // as checked.
    auto checkBox = [this, form](int id, const QString& text, int on) {
        auto* box = new QCheckBox(text, this);
        box->setObjectName(mfC_ControlName(id));
        box->setChecked(on != 0);
        form->addRow(box);
        return box;
    };
    mp_Acknowledge = checkBox(IDC_ACKNOWLEDGE, QStringLiteral("Подтверждение"), values.mi_Acknowledge);
    // The box is created but never shown, and mf_TakeValues stores 0 whatever its state.
    mp_Acknowledge->hide();
    mp_Maintenance = checkBox(IDC_MAINTENANCE, QStringLiteral("Обслуживание"), values.mi_Maintenance);
    mp_Retentive = checkBox(IDC_RETENTIVE, QStringLiteral("Сохранение"), values.mi_Retentive);
    auto* rings = new QHBoxLayout;
    mp_Rings = new QLineEdit(QString::number(values.mi_RingNumber), this);
    mp_Rings->setObjectName(mfC_ControlName(IDC_RINGS));
    kal::model::LimitTyping(mp_Rings, 2);
    // The validator only keeps the typing to a whole number of up to two digits; CheckRingCount
    // has the final word in accept.
    mp_Rings->setValidator(new QIntValidator(0, 99, mp_Rings));
    rings->addWidget(mp_Rings);
    // The arrows step the count the edit holds.
    rings->addWidget(new kal::logic::CZNTSpinButtons(IDC_RING_SPIN, mp_Rings, 1, 20, this));
    form->addRow(QStringLiteral("Количество звонков до определения вызова  (общее для всех ФБ ОВ)"), rings);
    mfp_GetBodyLayout()->addLayout(form);

    // Only a program at rest in the diagram takes new values.
    const bool editable = mfb_IsEditMode() && block && block->mfpC_GetDocument()
        && block->mfpC_GetDocument()->IsA() != TypeCode::HmiDoc;
    // With OK disabled the dialog still opens and shows the values. That covers a missing block, a
    // block without a document and an HMI document, as well as any time outside edit mode.
    if (QPushButton* ok = mp_Buttons->button(QDialogButtonBox::Ok))
        ok->setEnabled(editable);
    kal::logic::AddHelpButton(mp_Buttons, IDC_HELP, 0x20000 + 1546);
}

void CZNTFnCallDetectDlg::accept()
{
    // The number first, then the ring count; each refusal is a plain box and
    // leaves its edit selected for retyping.
    for (QLineEdit* edit : {mp_Phone, mp_Rings}) {
        // Both checks return 0 for good text and otherwise the number of the message to show. The
        // loop returns at the first fault, so with both edits wrong the user sees only the phone
        // message and meets the ring message on the next try.
        const int fault = edit == mp_Phone ? kal::display::CheckPhoneNumber(edit->text())
                                           : kal::display::CheckRingCount(edit->text());
        if (fault == 0)
            continue;
        kal::platform::ShowMessage(unsigned(fault), kal::platform::MessageIcon::None, kal::platform::MessageButtons::Ok);
        edit->setFocus();
        edit->selectAll();
        return;
    }
    // The base class is reached only when both edits have passed.
    CZNTParamSet::accept();
}

// Copies the widgets into m_Values after the base class has taken its own part. The number is
// trimmed and stored as Latin-1, matching how the constructor reads it.
void CZNTFnCallDetectDlg::mf_TakeValues()
{
    CZNTParamSet::mf_TakeValues();
    m_Values.mC_Phone = mp_Phone->text().trimmed().toLatin1();
    m_Values.mi_Acknowledge = 0;
    m_Values.mi_Maintenance = mp_Maintenance->isChecked() ? 1 : 0;
    m_Values.mi_Retentive = mp_Retentive->isChecked() ? 1 : 0;
    // toInt would turn an empty or unreadable text into 0, so this relies on accept having checked
    // the edit first.
    m_Values.mi_RingNumber = mp_Rings->text().toInt();
    m_Values.mC_Comment = mfC_GetComment();
    m_Values.mb_ShowComment = mfb_GetCmntDspFlag();
    m_Values.mb_ShowSigNum = mfb_GetSigNumDspFlag();
    m_Values.mb_ShowMonitor = mfb_GetMntrInfoDspFlag();
}
