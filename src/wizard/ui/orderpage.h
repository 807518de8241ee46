#pragma once
// The function-order page: with two or more functions in the chain, every
// distinct order of them drawn as a small circuit, the most natural first,
// with a preview of the selected one; Next applies the chosen order.
#include "wizard/model/arrangeitems.h"
#include "wizard/ui/wizardpage.h"

#include <map>

class CCircuitListBox;
class CPreviewWnd;

class CFunctionOrderPage : public CZNTWizardPage {
    Q_OBJECT
public:
    CFunctionOrderPage();
    ~CFunctionOrderPage() override;

    bool OnSetActive() override;
    bool OnKillActive(bool forward) override;
    CCircuitListBox* List() const { return mp_List; }
    CPreviewWnd* Preview() const { return mp_Preview; }
    CArrangeItems* Arrangement(int row) const;

    // The score of an arrangement for the functions of `priorities` (item
    // kinds in their order of preference): 0 for the order of preference
    // seen from the output; lower comes first.
    static int Score(CArrangeItems& arrangement, const std::vector<int>& priorities);

protected:
    bool CreateControls() override;

private:
    void PreviewSelected();
    void ClearArrangements();

    CCircuitListBox* mp_List = nullptr;
    CPreviewWnd* mp_Preview = nullptr;
    std::map<int, std::unique_ptr<CArrangeItems>> mC_Rows;
};
