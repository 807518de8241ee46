#include "wizard/ui/wizbooldlg.h"

#include "blocks/logic/dialogpictures.h"
#include "wizard/model/wizblockitem.h"
#include "wizard/model/wizmap.h"

#include <QDialogButtonBox>
#include <QPushButton>

CWizBoolDlg::CWizBoolDlg(CWizBlockItemMap* circuit, CWizBlockItem* item, CZNTFuncBool* scratch)
    : CZNTFuncBoolDlg(scratch), mp_Circuit(circuit), mp_Item(item)
{
    // An item keeps no operator style: the wizard always opens in style 1.
    mf_SetBoolOperator(1);
}

void CWizBoolDlg::mf_GetPinInformation()
{
    auto describe = [](kal::logic::ZNTBoolPin& pin, const CWizBlockItem* source) {
        pin.connected = source != nullptr;
        if (!source)
            return;
        pin.letter = source->GetDeviceCode();
        pin.number = source->GetDeviceNumber();
        pin.text = source->GetDeviceName().left(4);
        pin.picture = kal::logic::TokenPicture(pin.text);
    };
    for (int i = 0; i < 4; ++i)
        describe(m_Pins[size_t(i)], mp_Circuit ? mp_Circuit->FindConnected(mp_Item, i) : nullptr);
    describe(m_Pins[4], mp_Item);
}

bool CWizBoolDlg::mfb_StartsOver() const
{
    // The design's wiring may have changed since the expression was made.
    return CZNTFuncBoolDlg::mfb_StartsOver() || mfb_IsWiringModified();
}

void CWizBoolDlg::mf_EndOpening()
{
    // Nothing is deleted before the user chooses a token: Delete starts off
    // and the focus starts on OK, away from the row and its chosen last token.
    mfp_DeleteButton()->setEnabled(false);
    mp_Buttons->button(QDialogButtonBox::Ok)->setFocus();
}
