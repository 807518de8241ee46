#pragma once
// The formula language of the formula block: "Y=" and an expression over the
// word operands A to D with + - * / % and parentheses. Validation with sign
// marking, conversion to postfix form in fixed buffers, and the editor's
// evaluation with its 32-bit overflow test, saturation and division flag.
//
// The engine is a value: the formula block keeps one whose working
// expression and postfix form always belong to the block's formula, and an
// editor validates and tries formulas on a copy of its own, so nothing it
// does reaches the block until it stores a formula there.
#include <QByteArray>
#include <QtGlobal>

#include <array>

class CZNTFormulaEngine {
public:
    static constexpr int kBufferSize = 100;   // characters, and entries per stack
    static constexpr int kMaxNesting = 6;     // parentheses inside each other
    static constexpr int kNestingMessage = 61527;
    static constexpr int kEmptyFormulaMessage = 61529;

    // ---- validation (the expression is the text after "Y=")
    // 1 when valid, else 0. Shows only the nesting message itself. Sets the
    // working expression (through mfi_CheckOperators).
    int mfC_FormulaIsValid(const QByteArray& expression);
    static int mfi_CheckParanthesis(const QByteArray& expression);
    // Copies the expression into the working expression, checks neighbours
    // and marks the signs after '(' as 'P' and '_'.
    int mfi_CheckOperators(const QByteArray& expression);
    // The working expression of a stored formula: the text after "Y=",
    // trimmed, with its signs marked as validation marks them.
    static QByteArray mfC_WorkingExpressionOf(const QByteArray& formula);

    // ---- evaluation
    // Evaluates the working expression into the result; 1 when computed.
    // `formula` is the whole "Y=..." text.
    int mfi_EvaluateFormula(const QByteArray& formula);
    void mf_SetInfixFormula(const QByteArray& text);
    int mfi_CovertInfixToPostfix();
    void mf_CalculatePostfix();

    // ---- characters
    static bool mfb_IsLetter(char c) { return c >= 'A' && c <= 'D'; }
    static bool mfb_IsAirthematicOperator(char c);
    static int mfi_Precedence(char c);
    qint32 mfb_GetOperandVal(char c) const;

    // ---- stacks
    void mf_PushChar(char c);
    bool mf_PopChar(char& c);
    void mf_PushVal(qint32 value);
    bool mf_PopVal(qint32& value);

    // ---- state
    void mf_SetOperands(qint32 a, qint32 b, qint32 c, qint32 d) { mi_Operands = {a, b, c, d}; }
    void mf_SetOperand(int index, qint32 value) { mi_Operands[size_t(index)] = value; }
    qint32 mfi_GetOperand(int index) const { return mi_Operands[size_t(index)]; }
    qint32 mfi_GetResult() const { return mi_Result; }
    void mf_SetResult(qint32 value) { mi_Result = value; }
    int mfb_GetDivisor() const { return mb_Divisor; }
    // 1 when the last evaluation stopped at 32767 or -32768 because a step
    // left the 32-bit range.
    int mfb_GetSaturated() const { return mb_Saturated; }
    void mf_SetDivisor(int on) { mb_Divisor = on; }
    const QByteArray& mfC_GetWorkingExpression() const { return mC_Working; }
    void mf_SetWorkingExpression(const QByteArray& text) { mC_Working = text; }
    // The postfix form code generation copies, and the stack position it takes.
    QByteArray mfC_GetPostfix() const;
    int mfi_GetStackTop() const { return mi_Top; }
    int mfi_GetPostfixLength() const { return mi_PostfixLength; }
    // Forgets the buffers and stacks (the result, flag and operands stay).
    void mf_ClearBuffers();

private:
    // Stops the evaluation with a saturated or zero result.
    enum class Step { Go, Stop };
    Step mf_Apply(char op);
    // The operator and the value stack share one top and one pair of
    // empty/full flags, as the stored engine state has them.
    template <typename T>
    void mf_PushOn(std::array<T, kBufferSize>& stack, T item);
    template <typename T>
    bool mf_PopFrom(const std::array<T, kBufferSize>& stack, T& item);

    std::array<qint32, 4> mi_Operands{};
    qint32 mi_Result = 0;
    int mb_Divisor = 0;
    int mb_Saturated = 0;
    std::array<char, kBufferSize> mC_Infix{};
    std::array<char, kBufferSize> mC_Postfix{};
    std::array<char, kBufferSize> mC_OpStack{};
    int mb_Empty = 0;
    int mb_Full = 0;
    int mb_PushBack = 0;
    std::array<qint32, kBufferSize> mi_Values{};
    int mi_Top = 0;
    int mi_PostfixLength = 0;
    QByteArray mC_Working;
};
