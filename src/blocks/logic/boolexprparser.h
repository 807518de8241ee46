#pragma once
// The Boolean expression of the Boolean block in letter form (A..D, ! * ^ +
// and parentheses): its check, its conversion to postfix form and its
// evaluation for chosen input states. Works only in the object's fixed
// buffers and allocates nothing.
#include <QByteArray>

class CZNTBoolExprParser {
public:
    static constexpr int kBufferSize = 100; // texts hold at most 99 characters

    CZNTBoolExprParser();

    // Copies the text into the infix buffer and empties the postfix text. A
    // text that does not fit leaves the infix text empty, so the conversion
    // fails instead of evaluating a cut expression.
    void mf_SetExpression(const QByteArray& text);
    // 1 on success, 0 on an empty text, a character outside the tokens or
    // a ')' without its '('.
    int mfi_ConvertInfixToPostfix();
    void mf_SetInputStates(int a, int b, int c, int d);
    void mf_EvaluatePostfix();
    int mfi_GetResult() const { return mi_Result; }

    static int mfi_Precedence(char op);
    const char* mfs_GetPostfix() const { return mc_Postfix; }

private:
    void mf_PushOperator(char op);
    bool mfb_PopOperator(char& op);
    void mf_PushValue(int value);
    int mfi_PopValue();
    int mfi_InputState(char letter) const;

    char mc_Infix[kBufferSize];
    char mc_Postfix[kBufferSize];
    char mc_Stack[kBufferSize];
    int mb_Empty = 0;
    int mb_Full = 0;
    int mb_PushBack = 0;
    int mi_Values[kBufferSize];
    int mi_Result = 0;
    int mi_A = 0, mi_B = 0, mi_C = 0, mi_D = 0;
    int mi_Top = 0;
    int mi_PostfixLength = 0;
};

// Checks an expression text (the part after "="); 1 when valid, and then
// the text becomes its form with every NOT parenthesized; else 0. Only a
// nesting deeper than 6 is reported (message 32809).
int CheckBoolExpression(QByteArray& text);

// Every NOT with its operand in parentheses: A*!B+!C gives A*(!B)+(!C);
// "-1" when a "(!)" ends the text.
QByteArray ParenthesizeNot(const QByteArray& text);

// The Boolean simulation's evaluation of a formula in letter form (Z=A*B,
// !Z=...) for the input states A to D: the value of the output, negated in
// OFF logic. FALSE after message 32848 for an empty expression and 13047
// for one the check refuses; FALSE without a message when the conversion
// fails.
bool EvaluateBoolFormula(CZNTBoolExprParser& parser, const QByteArray& formula, const int states[4], int& result);
