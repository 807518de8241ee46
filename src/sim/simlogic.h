#pragma once
// Simulated bit-logic blocks: the gates, the Boolean expression, set/reset,
// toggle and shift. None keeps a current value in the working registers.
#include "kinds/typecodes.h"
#include "sim/siminreset.h"

#include <QByteArray>

// N bit inputs on pins 0..N-1, taken over by Move and marked as possible
// operation keys.
template <int N>
class CSimFuncBitInputs : public CSimCode {
public:
    using CSimCode::CSimCode;
    void Move(const CSimCode& other) override
    {
        CSimCode::Move(other);
        if (const auto* o = dynamic_cast<const CSimFuncBitInputs*>(&other)) {
            for (int i = 0; i < N; ++i) {
                mC_In[i] = o->mC_In[i];
                mf_MarkKey(mC_In[i]);
            }
        }
    }
    int mfi_InputPins() const override { return N; }
    int mfi_GetDependId(int index) const override { return index >= 0 && index < N ? mC_In[index].mi_SourceId : -1; }

    CSimDevice mC_In[N];
};

// Four-input gates share their inputs and how unwired inputs drop out.
class CSimFuncGate4 : public CSimFuncBitInputs<4> {
public:
    using CSimFuncBitInputs::CSimFuncBitInputs;
    void mf_Execute() override;

protected:
    virtual bool mfb_IsAnd() const = 0;    // AND/NAND combine with AND
    virtual bool mfb_Negated() const = 0;  // NAND/NOR negate the result
};

class CSimFuncAND : public CSimFuncGate4 {
public:
    using CSimFuncGate4::CSimFuncGate4;
    unsigned IsA() const override { return TypeCode::Sim(TypeCode::And); }
    CSimCode* mfC_GenClone() const override { return new CSimFuncAND; }
protected:
    bool mfb_IsAnd() const override { return true; }
    bool mfb_Negated() const override { return false; }
};

class CSimFuncNAND : public CSimFuncGate4 {
public:
    using CSimFuncGate4::CSimFuncGate4;
    unsigned IsA() const override { return TypeCode::Sim(TypeCode::Nand); }
    CSimCode* mfC_GenClone() const override { return new CSimFuncNAND; }
protected:
    bool mfb_IsAnd() const override { return true; }
    bool mfb_Negated() const override { return true; }
};

class CSimFuncOR : public CSimFuncGate4 {
public:
    using CSimFuncGate4::CSimFuncGate4;
    unsigned IsA() const override { return TypeCode::Sim(TypeCode::Or); }
    CSimCode* mfC_GenClone() const override { return new CSimFuncOR; }
protected:
    bool mfb_IsAnd() const override { return false; }
    bool mfb_Negated() const override { return false; }
};

class CSimFuncNOR : public CSimFuncGate4 {
public:
    using CSimFuncGate4::CSimFuncGate4;
    unsigned IsA() const override { return TypeCode::Sim(TypeCode::Nor); }
    CSimCode* mfC_GenClone() const override { return new CSimFuncNOR; }
protected:
    bool mfb_IsAnd() const override { return false; }
    bool mfb_Negated() const override { return true; }
};

class CSimFuncXOR : public CSimFuncBitInputs<2> {
public:
    using CSimFuncBitInputs::CSimFuncBitInputs;
    unsigned IsA() const override { return TypeCode::Sim(TypeCode::XOr); }
    CSimCode* mfC_GenClone() const override { return new CSimFuncXOR; }
    void mf_Execute() override;
};

class CSimFuncNOT : public CSimCode {
public:
    using CSimCode::CSimCode;
    unsigned IsA() const override { return TypeCode::Sim(TypeCode::Not); }
    CSimCode* mfC_GenClone() const override { return new CSimFuncNOT; }
    void mf_Execute() override;
    void Move(const CSimCode& other) override;
    int mfi_InputPins() const override { return 1; }
    int mfi_GetDependId(int index) const override { return index == 0 ? mC_In.mi_SourceId : -1; }

    CSimDevice mC_In;
};

// Operator and value stack of the Boolean block: 64 bytes. A push past the
// end is dropped and remembered, so no expression can write past it.
class CByteStack {
public:
    void clear() { mi_Count = 0; mb_Overflow = false; }
    void push(std::uint8_t value)
    {
        if (mi_Count >= static_cast<int>(sizeof m_Bytes)) {
            mb_Overflow = true;
            return;
        }
        m_Bytes[mi_Count++] = value;
    }
    std::uint8_t pop() { return mi_Count == 0 ? 0 : m_Bytes[--mi_Count]; }
    std::uint8_t top() const { return mi_Count == 0 ? 0 : m_Bytes[mi_Count - 1]; }
    int length() const { return mi_Count; }
    bool overflowed() const { return mb_Overflow; }

private:
    std::uint8_t m_Bytes[64] = {};
    int mi_Count = 0;
    bool mb_Overflow = false;
};

class CSimFuncBool : public CSimCode {
public:
    using CSimCode::CSimCode;
    unsigned IsA() const override { return TypeCode::Sim(TypeCode::FuncBool); }
    CSimCode* mfC_GenClone() const override { return new CSimFuncBool; }
    void mf_PreExecute() override;
    void mf_Execute() override;
    void mf_SufExecute() override { mC_Postfix.clear(); }
    void Move(const CSimCode& other) override;
    int mfi_InputPins() const override { return 4; }
    int mfi_GetDependId(int index) const override;

    static int Priority(std::uint8_t op);

    QByteArray mC_Expression; // e.g. "4=0*1"
    // All zero at first: source 0 names no object. Code generation gives
    // every pin its device, an unwired one no source.
    CSimDevice mC_In[4]{CSimDevice(0, 0, 0), CSimDevice(0, 0, 0), CSimDevice(0, 0, 0), CSimDevice(0, 0, 0)};
    QByteArray mC_Postfix;
    // Bit n: the output while the inputs stand at n (input i is bit i of n).
    std::uint16_t mui_Outputs = 0;
    int mi_Error = 0;
};

class CSimFuncSetReset : public CSimCode {
public:
    using CSimCode::CSimCode;
    unsigned IsA() const override { return TypeCode::Sim(TypeCode::SetReset); }
    CSimCode* mfC_GenClone() const override { return new CSimFuncSetReset; }
    void mf_Execute() override;
    void Move(const CSimCode& other) override;
    int mfi_InputPins() const override { return 2; }
    int mfi_GetDependId(int index) const override;

    CSimDevice mC_Set;
    CSimDevice mC_Reset;
    int mi_Priority = 0;     // 0 set wins, else reset wins
    int mi_OutputOption = 0;
};

class CSimFuncAlt : public CSimFuncInReset {
public:
    using CSimFuncInReset::CSimFuncInReset;
    unsigned IsA() const override { return TypeCode::Sim(TypeCode::Alt); }
    CSimCode* mfC_GenClone() const override { return new CSimFuncAlt; }
    void mf_PreExecute() override { mi_State = 0; }
    void mf_Execute() override;

    int mi_State = 0;
};

class CSimFuncShift : public CSimCode {
public:
    using CSimCode::CSimCode;
    unsigned IsA() const override { return TypeCode::Sim(TypeCode::Shift); }
    CSimCode* mfC_GenClone() const override { return new CSimFuncShift; }
    void mf_PreExecute() override;
    void mf_Execute() override;
    void Move(const CSimCode& other) override;
    int mfi_InputPins() const override { return 4; }
    int mfi_GetDependId(int index) const override;

    CSimDevice mC_Data;
    CSimDevice mC_Shift;
    CSimDevice mC_SetDev;
    CSimDevice mC_ResetDev;
    int mi_State = 0;
    int mi_PrevData = 0;
};
