/*
 * A block without parameters of its own: it adds identity, pins and a dialog, and leaves storing,
 * copying and comparing to the base class.
 */
#include "blocks/logic/shift.h"

#include "blocks/logic/blockidentity.h"
#include "blocks/logic/logicsources.h"
#include "blocks/logic/paramedit.h"
#include "blocks/logic/pintable.h"
#include "model/pin.h"

using namespace kal::logic;

KAL_IMPLEMENT_SERIAL(CZNTFuncShift, CZNTBlockItem, 0)

namespace {
// The four inputs share one pin type and differ only by number, 0 to 3 from the top; the output is
// number 4.
constexpr ZNTPinLayout kShiftPins[] = {{0, 4, 0, PIN_BIT_IN},
                                     {0, 12, 0, PIN_BIT_IN},
                                     {0, 20, 0, PIN_BIT_IN},
                                     {0, 28, 0, PIN_BIT_IN},
                                     {36, 18, 1, PIN_BIT_OUT}};
} // namespace

CZNTFuncShift::CZNTFuncShift()
{
    SetLogicBlockIdentity(this, "SHIFT", 0);
}

CZNTFuncShift::CZNTFuncShift(QPoint position, unsigned blockNo, CZNTDoc* doc) : CZNTBlockItem(position, 36, 36, doc)
{
    SetLogicBlockIdentity(this, "SHIFT", blockNo);
    mf_CreatePins();
}

void CZNTFuncShift::mf_CreatePins()
{
    CreatePinsFromTable(this, kShiftPins);
}

void CZNTFuncShift::OnLButtonDblClk(unsigned)
{
    ZNTParamEditRules rules;
    rules.dialogId = 2080;
    rules.sendsOnline = false;
    rules.takesMonitorFlag = false;
    // With nothing to edit, get returns an empty list and set ignores what it receives.
    rules.get = [] { return ZNTBlockParams{}; };
    rules.set = [](const ZNTBlockParams&) {};
    RunParamEdit(this, rules);
}
