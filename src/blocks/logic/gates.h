#pragma once
// The six fixed logic gates: AND, NAND, OR and NOR with four bit inputs,
// XOR with two, NOT with one, each with one bit output. A gate has no
// parameters: the base's record, copies and signal dialog serve it.
#include "kinds/typecodes.h"
#include "model/blockitem.h"

// Common part of the gates: the icon, the device and the pins.
class CZNTLogicGate : public CZNTBlockItem {
public:
    static constexpr int kIconWidth = 36;
    static constexpr int kIconHeight = 48;

    // Caption id of the gate's signal dialog in the string table (0 for
    // an item that is no gate).
    static unsigned mfui_GetCaptionId(unsigned typeCode);

protected:
    CZNTLogicGate(const char* iconName);
    CZNTLogicGate(const char* iconName, QPoint position, unsigned blockNo, CZNTDoc* doc);
    // The gate's pins: `inputs` bit inputs at the left, the output at 36, 24.
    void mf_CreateGatePins(int inputs);
};

#define KAL_LOGIC_GATE(Class, Code, Inputs)                                                    \
    class Class : public CZNTLogicGate {                                                       \
        KAL_DECLARE_SERIAL(Class)                                                              \
    public:                                                                                    \
        Class();                                                                               \
        Class(QPoint position, unsigned blockNo, CZNTDoc* doc);                                \
        unsigned IsA() const override { return Code; }                                         \
        void mf_CreatePins() override { mf_CreateGatePins(Inputs); }                           \
    };

KAL_LOGIC_GATE(CZNTFuncAnd, TypeCode::And, 4)
KAL_LOGIC_GATE(CZNTFuncNand, TypeCode::Nand, 4)
KAL_LOGIC_GATE(CZNTFuncOr, TypeCode::Or, 4)
KAL_LOGIC_GATE(CZNTFuncNor, TypeCode::Nor, 4)
KAL_LOGIC_GATE(CZNTFuncXOr, TypeCode::XOr, 2)
KAL_LOGIC_GATE(CZNTFuncNot, TypeCode::Not, 1)

#undef KAL_LOGIC_GATE
