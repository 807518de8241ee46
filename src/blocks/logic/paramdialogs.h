#pragma once
// The block dialogs behind an interface, a member of the program's services
// (`CZNTServices::mp_ParamDialogs`): the dialogs are built in the UI library
// and tests script a fake. A parameter dialog gets the block's parameters in
// the block's own order and gives back what the user left there.
#include "model/dialoglauncher.h"

#include <QByteArray>
#include <vector>

class CZNTBlockItem;
class CZNTDoc;

// The parameters of a block: numbers in the block's order, and the Boolean
// block's expression.
struct ZNTBlockParams {
    std::vector<qint64> values;
    QByteArray text;
    bool operator==(const ZNTBlockParams&) const = default;
};

struct ZNTParamDialogData {
    ZNTCommentInfo comment;
    ZNTBlockParams params;
    int boolOperator = 1; // the Boolean dialog's operator style
};

class CZNTParamDialogs {
public:
    virtual ~CZNTParamDialogs() = default;
    // Runs parameter dialog `dialogId` modally on the block with `data`;
    // TRUE on OK with the entries in `data`. A dialog may store entries in
    // the block on OK, as the second-series timer dialogs do.
    virtual bool mfb_RunParamDialog(CZNTBlockItem* block, int dialogId, ZNTParamDialogData& data) = 0;
    // Builds parameter dialog `dialogId` on the block and runs its
    // change-current-value handler without showing it.
    virtual void mf_CallCurrValHandler(CZNTBlockItem* block, int dialogId) = 0;
};

namespace kal::logic {

// The parameter dialogs of the document's program; null outside a program.
CZNTParamDialogs* ParamDialogs(const CZNTDoc* doc);

} // namespace kal::logic
