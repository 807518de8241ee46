/*
 * Builds the fixed gates on one shared base: a macro gives each gate class its two constructors,
 * and both pass the icon name to the base, which sets the block's identity. The positioned
 * constructor also creates the pins through the class's own mf_CreatePins, which hands its input
 * count back to mf_CreateGatePins. The default constructor passes block number 0 and creates no
 * pins.
 */
#include "blocks/logic/gates.h"

#include "blocks/logic/blockidentity.h"
#include "blocks/logic/pintable.h"
#include "kinds/typecodes.h"
#include "model/pin.h"

using kal::logic::SetLogicBlockIdentity;
using kal::logic::ZNTPinLayout;

KAL_IMPLEMENT_SERIAL(CZNTFuncAnd, CZNTBlockItem, 0)
KAL_IMPLEMENT_SERIAL(CZNTFuncNand, CZNTBlockItem, 0)
KAL_IMPLEMENT_SERIAL(CZNTFuncOr, CZNTBlockItem, 0)
KAL_IMPLEMENT_SERIAL(CZNTFuncNor, CZNTBlockItem, 0)
KAL_IMPLEMENT_SERIAL(CZNTFuncXOr, CZNTBlockItem, 0)
KAL_IMPLEMENT_SERIAL(CZNTFuncNot, CZNTBlockItem, 0)

CZNTLogicGate::CZNTLogicGate(const char* iconName)
{
    SetLogicBlockIdentity(this, iconName, 0);
}

CZNTLogicGate::CZNTLogicGate(const char* iconName, QPoint position, unsigned blockNo, CZNTDoc* doc)
    : CZNTBlockItem(position, kIconWidth, kIconHeight, doc)
{
    SetLogicBlockIdentity(this, iconName, blockNo);
}

void CZNTLogicGate::mf_CreateGatePins(int inputs)
{
    static const ZNTPinLayout four[] = {{0, 6, 0, PIN_BIT_IN}, {0, 18, 0, PIN_BIT_IN}, {0, 30, 0, PIN_BIT_IN},
                                      {0, 42, 0, PIN_BIT_IN}, {36, 24, 1, PIN_BIT_OUT}};
    static const ZNTPinLayout two[] = {{0, 12, 0, PIN_BIT_IN}, {0, 36, 0, PIN_BIT_IN}, {36, 24, 1, PIN_BIT_OUT}};
    static const ZNTPinLayout one[] = {{0, 24, 0, PIN_BIT_IN}, {36, 24, 1, PIN_BIT_OUT}};
    // Any count other than 4 or 2 ends in the one-input table, so a gate with three inputs would
    // need a table and a branch of its own.
    if (inputs == 4)
        kal::logic::CreatePinsFromTable(this, four);
    else if (inputs == 2)
        kal::logic::CreatePinsFromTable(this, two);
    else
        kal::logic::CreatePinsFromTable(this, one);
}

unsigned CZNTLogicGate::mfui_GetCaptionId(unsigned typeCode)
{
    switch (typeCode) {
    case TypeCode::And: return 13037;
    case TypeCode::Nand: return 13041;
    case TypeCode::Or: return 13038;
    case TypeCode::Nor: return 13042;
    case TypeCode::XOr: return 13040;
    case TypeCode::Not: return 13039;
    default: return 0;
    }
}

// The pins are created in the gate's constructor and not in the base's, because a virtual call
// made while CZNTLogicGate is still being built would not reach the gate's override of
// mf_CreatePins.
#define KAL_LOGIC_GATE_IMPL(Class, Icon)                                                       \
    Class::Class() : CZNTLogicGate(Icon) {}                                                    \
    Class::Class(QPoint position, unsigned blockNo, CZNTDoc* doc)                              \
        : CZNTLogicGate(Icon, position, blockNo, doc)                                          \
    {                                                                                          \
        mf_CreatePins();                                                                       \
    }

KAL_LOGIC_GATE_IMPL(CZNTFuncAnd, "AND")
KAL_LOGIC_GATE_IMPL(CZNTFuncNand, "NAND")
KAL_LOGIC_GATE_IMPL(CZNTFuncOr, "OR")
KAL_LOGIC_GATE_IMPL(CZNTFuncNor, "NOR")
KAL_LOGIC_GATE_IMPL(CZNTFuncXOr, "XOR")
KAL_LOGIC_GATE_IMPL(CZNTFuncNot, "NOT")
