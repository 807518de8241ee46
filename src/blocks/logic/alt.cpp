/*
 * Builds the alternate block with its three pins and passes its one parameter, mi_Retain, between
 * the block, a mid item and the parameter dialog.
 */
#include "blocks/logic/alt.h"

#include "blocks/logic/blockidentity.h"
#include "blocks/logic/logicsources.h"
#include "blocks/logic/logictext.h"
#include "blocks/logic/paramedit.h"
#include "blocks/logic/pintable.h"
#include "model/pin.h"

using namespace kal::logic;

KAL_IMPLEMENT_SERIAL(CZNTFuncAlt, CZNTBlockItem, 0)

namespace {
// The positions fit the 36 by 36 size given in the constructor: inputs at the left edge, output
// halfway down the right edge.
constexpr ZNTPinLayout kAltPins[] = {{0, 9, 0, PIN_BIT_IN}, {0, 27, 0, PIN_BIT_IN2}, {36, 18, 1, PIN_BIT_OUT}};
} // namespace

CZNTFuncAlt::CZNTFuncAlt()
{
    SetLogicBlockIdentity(this, "ALT", 0);
}

CZNTFuncAlt::CZNTFuncAlt(QPoint position, unsigned blockNo, CZNTDoc* doc) : CZNTBlockItem(position, 36, 36, doc)
{
    SetLogicBlockIdentity(this, "ALT", blockNo);
    mf_CreatePins();
}

void CZNTFuncAlt::mf_CreatePins()
{
    CreatePinsFromTable(this, kAltPins);
}

void CZNTFuncAlt::mf_CopyFromMid(const CMidBlockItem* item, int keep)
{
    CZNTBlockItem::mf_CopyFromMid(item, keep);
    ZNTSourceValues v;
    // If the read fails, or on the first series, the value left by the base copy stays.
    if (IsSecondSeries(this) && ReadMid(*this, item, v, 1))
        mi_Retain = int(v.values[0]);
}

void CZNTFuncAlt::OnLButtonDblClk(unsigned)
{
    ZNTParamEditRules rules;
    rules.dialogId = 2020;
    rules.sendsOnline = false;
    rules.takesMonitorFlag = false;
    rules.get = [this] { return ZNTBlockParams{{mi_Retain}, {}}; };
    rules.set = [this](const ZNTBlockParams& p) {
        // An empty result leaves the option unchanged instead of reading past the end.
        if (!p.values.empty())
            mi_Retain = int(p.values[0]);
    };
    RunParamEdit(this, rules);
}

