#pragma once
// Simulated arithmetic blocks and the formula block. Operands are word
// inputs; results are kept in the object, limited to -32768..32767, and the
// block's bit signals an overflow or a division by zero.
#include "kinds/typecodes.h"
#include "sim/simoperands.h"

#include <QByteArray>

#include <cstdint>

// The frame of the four arithmetic blocks: compute and switch the overflow bit.
class CSimFuncArith2 : public CSimFuncOperands {
public:
    using CSimFuncOperands::CSimFuncOperands;
    void mf_Execute() override;

protected:
    // Computes from mi_A and mi_B; true for an overflow or division by zero.
    virtual bool mfb_Compute() = 0;
};

// Addition, subtraction and multiplication: one saturated result.
class CSimFuncArithResult : public CSimFuncArith2 {
public:
    using CSimFuncArith2::CSimFuncArith2;
    void mf_PreExecute() override { mi_Result = 0; }
    int mfi_GetWordValue(int kind, int& value, int& extra) const override;

    int mi_Result = 0;

protected:
    bool mfb_Compute() override;
    virtual std::int64_t mfll_Operate(std::int64_t a, std::int64_t b) const = 0;
    virtual int mfi_ResultKind() const = 0;
};

class CSimFuncAddition : public CSimFuncArithResult {
public:
    using CSimFuncArithResult::CSimFuncArithResult;
    unsigned IsA() const override { return TypeCode::Sim(TypeCode::Addition); }
    CSimCode* mfC_GenClone() const override { return new CSimFuncAddition; }
protected:
    std::int64_t mfll_Operate(std::int64_t a, std::int64_t b) const override { return a + b; }
    int mfi_ResultKind() const override { return 35; }
};

class CSimFuncSubtraction : public CSimFuncArithResult {
public:
    using CSimFuncArithResult::CSimFuncArithResult;
    unsigned IsA() const override { return TypeCode::Sim(TypeCode::Subtraction); }
    CSimCode* mfC_GenClone() const override { return new CSimFuncSubtraction; }
protected:
    std::int64_t mfll_Operate(std::int64_t a, std::int64_t b) const override { return a - b; }
    int mfi_ResultKind() const override { return 38; }
};

class CSimFuncMultiplication : public CSimFuncArithResult {
public:
    using CSimFuncArithResult::CSimFuncArithResult;
    unsigned IsA() const override { return TypeCode::Sim(TypeCode::Multiplication); }
    CSimCode* mfC_GenClone() const override { return new CSimFuncMultiplication; }
protected:
    std::int64_t mfll_Operate(std::int64_t a, std::int64_t b) const override { return a * b; }
    int mfi_ResultKind() const override { return 39; }
};

class CSimFuncDivision : public CSimFuncArith2 {
public:
    using CSimFuncArith2::CSimFuncArith2;
    unsigned IsA() const override { return TypeCode::Sim(TypeCode::Division); }
    CSimCode* mfC_GenClone() const override { return new CSimFuncDivision; }
    void mf_PreExecute() override { mi_Quotient = mi_Remainder = 0; }
    int mfi_GetWordValue(int kind, int& value, int& extra) const override;

    int mi_Quotient = 0;
    int mi_Remainder = 0;

protected:
    bool mfb_Compute() override;
};

// The formula block: a postfix formula over the operands A..D.
class CSimFuncCalculation : public CSimCode {
public:
    using CSimCode::CSimCode;
    // The formula block shares its type code with the toggle; its values are
    // told apart by value kind 43.
    unsigned IsA() const override { return TypeCode::Sim(TypeCode::Alt); }
    CSimCode* mfC_GenClone() const override { return new CSimFuncCalculation; }
    void mf_PreExecute() override;
    void mf_Execute() override;
    void Move(const CSimCode& other) override;
    int mfi_InputPins() const override { return 5; }
    int mfi_GetDependId(int index) const override;
    int mfi_GetWordValue(int kind, int& value, int& extra) const override;

    int mfi_GetAinput() const { return mi_Operand[0]; }
    int mfi_GetBinput() const { return mi_Operand[1]; }
    int mfi_GetCinput() const { return mi_Operand[2]; }
    int mfi_GetDinput() const { return mi_Operand[3]; }

    // Evaluates the postfix formula into mi_Result (and the division flag).
    void mf_CalculateResult();
    void mf_PushVal(int value);
    void mf_PopVal(int& value);
    // The value of operand 'A'..'D', 0 for any other character.
    int mfb_GetOperandVal(char operand) const;

    static constexpr int kStackSize = 100;

    CSimDevice mC_Enable;
    CCmpInput mC_In[4];
    int mi_Result = 0;
    int mi_DivZero = 0;
    QByteArray mC_Formula; // postfix: A-D, 'P' unary plus, '_' unary minus, + - * / %
    int mi_StackStart = 0;
    int mi_Stack[kStackSize] = {};
    int mi_Operand[4] = {};

private:
    bool mfb_Binary(char op, std::int64_t l, std::int64_t r);
};
