#pragma once
// The connection dialog of a display block of the display manager: what
// value the block shows on its screen, nothing, the word output of a
// function block or an analog input, chosen from a list of candidates.
#include "model/paramset.h"


class CZNTFuncDisplay;
class CZNTViewServices;
class QButtonGroup;
class QTreeWidget;

// The chosen connection: type 0 free, 1 function block, 2 analog input; the
// source's letter ('B', 'I' or 0), number and value kind.
struct ZNTDisplayConnection {
    int type = 0;
    unsigned letter = 0;
    unsigned number = 0;
    int valueKind = 0;
};

class CZNTSetConnectionDlg : public CZNTParamSet {
    Q_OBJECT
public:
    enum ControlId { IDC_FREE = 8535, IDC_BLOCK = 8536, IDC_ANALOG = 8537, IDC_SOURCES = 8534 };

    // `view`, when given, is the FBD view whose undo buffer the choice of a
    // function block empties.
    CZNTSetConnectionDlg(CZNTFuncDisplay* block, CZNTViewServices* view = nullptr, QWidget* parent = nullptr);

    const ZNTDisplayConnection& mfC_GetConnection() const { return mC_Result; }

    // Runs the dialog for `block`; TRUE on OK with the choice in `out`. The
    // display manager writes it into the block.
    static bool mfb_Run(CZNTFuncDisplay* block, CZNTViewServices* view, ZNTDisplayConnection& out);

public Q_SLOTS:
    void accept() override;

private:
    void mf_FillSourceList();
    void OnClickSourceList();
    void mf_EnableOk(bool on);

    CZNTFuncDisplay* mp_Display;
    CZNTViewServices* mp_View;
    ZNTDisplayConnection mC_Result;
    QButtonGroup* mp_Types = nullptr;
    QTreeWidget* mp_List = nullptr;
};
