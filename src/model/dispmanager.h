#pragma once
// The display manager as a block item: it carries a copy of the program's
// display-manager table from the FBD view to the display manager's dialog
// and, on OK, back. It lives only while the dialog runs; it is never put
// into a map and never drawn.
#include "model/blockitem.h"
#include "model/dispmanagertable.h"


class CFBDDoc;

class CZNTDisplayManager : public CZNTBlockItem {
public:
    CZNTDisplayManager(QPoint position, CZNTViewServices* view, CFBDDoc* doc);

    unsigned IsA() const override { return 909; }

    // The dialog was left with OK and has handed back the edited table: the
    // document is marked modified (an edit with no undo step of its own).
    void mf_EditAccepted();

    CFBDDoc* mfpC_GetFbdDoc() const { return mp_FbdDoc; }
    CZNTViewServices* mfpC_GetView() const { return mp_View; }

    // The table as the dialog found it, and as it handed it back after OK.
    ZNTDispManagerTable mC_Table;

private:
    CZNTViewServices* mp_View;
    CFBDDoc* mp_FbdDoc;
};
