#pragma once
// The Boolean item's dialog in the wizard: the block's Boolean dialog on a
// scratch block, with the inputs and output taken from the designed circuit
// (the items wired to the item's pins) instead of the diagram's wires.
#include "blocks/logic/booldialog.h"

class CWizBlockItem;
class CWizBlockItemMap;

class CWizBoolDlg : public CZNTFuncBoolDlg {
    Q_OBJECT
public:
    CWizBoolDlg(CWizBlockItemMap* circuit, CWizBlockItem* item, CZNTFuncBool* scratch);

protected:
    void mf_GetPinInformation() override;
    bool mfb_StartsOver() const override;
    void mf_EndOpening() override;

private:
    CWizBlockItemMap* mp_Circuit;
    CWizBlockItem* mp_Item;
};
