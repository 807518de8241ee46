/*
 * Turns a Boolean expression in letters into postfix order with an operator stack, then evaluates
 * it with a value stack. Both stacks are counted by the same mi_Top, mb_Empty and mb_Full, so
 * conversion and evaluation each reset them and cannot be interleaved. EvaluateBoolFormula shows
 * the order the parser needs: expression, conversion, input states, evaluation, result.
 * CheckBoolExpression and ParenthesizeNot work on plain texts without a parser object.
 */
#include "blocks/logic/boolexprparser.h"

#include "platform/messageservice.h"

#include <cstring>

namespace {

bool isLetter(char c) { return c >= 'A' && c <= 'D'; }
bool isOperator(char c) { return c == '!' || c == '*' || c == '+' || c == '^'; }

} // namespace

CZNTBoolExprParser::CZNTBoolExprParser()
{
    mc_Infix[0] = 0;
    mc_Postfix[0] = 0;
    std::memset(mc_Stack, 0, sizeof mc_Stack);
    std::memset(mi_Values, 0, sizeof mi_Values);
}

// A higher number binds tighter. '(' ranks below the four operators, so an operator that follows
// it does not move it off the stack.
int CZNTBoolExprParser::mfi_Precedence(char op)
{
    switch (op) {
    case '!': return 6;
    case '*': return 5;
    case '^': return 4;
    case '+': return 3;
    case '(': return 2;
    case ')': return 1;
    default: return 0;
    }
}

void CZNTBoolExprParser::mf_SetExpression(const QByteArray& text)
{
    const qsizetype n = text.size() < kBufferSize ? text.size() : 0;
    std::memcpy(mc_Infix, text.constData(), size_t(n));
    mc_Infix[n] = 0;
    mc_Postfix[0] = 0;
}

void CZNTBoolExprParser::mf_SetInputStates(int a, int b, int c, int d)
{
    mi_A = a;
    mi_B = b;
    mi_C = c;
    mi_D = d;
}

void CZNTBoolExprParser::mf_PushOperator(char op)
{
    if (mi_Top < kBufferSize)
        mc_Stack[mi_Top++] = op;
    mb_Empty = 0;
    mb_Full = mi_Top == kBufferSize;
}

bool CZNTBoolExprParser::mfb_PopOperator(char& op)
{
    const bool taken = mi_Top > 0;
    if (taken)
        op = mc_Stack[--mi_Top];
    mb_Empty = mi_Top == 0;
    return taken;
}

void CZNTBoolExprParser::mf_PushValue(int value)
{
    if (mi_Top < kBufferSize)
        mi_Values[mi_Top++] = value;
    mb_Empty = 0;
    mb_Full = mi_Top == kBufferSize;
}

int CZNTBoolExprParser::mfi_PopValue()
{
    // A missing operand reads as 0, never as stale stack memory.
    int value = 0;
    if (mi_Top > 0)
        value = mi_Values[--mi_Top];
    mb_Empty = mi_Top == 0;
    return value;
}

int CZNTBoolExprParser::mfi_InputState(char letter) const
{
    switch (letter) {
    case 'A': return mi_A;
    case 'B': return mi_B;
    case 'C': return mi_C;
    default: return mi_D;
    }
}

// Operands go straight to the output, while operators wait on the stack until one that binds no
// tighter arrives: A+B*C gives ABC*+, because '*' (5) leaves '+' (3) waiting. Each input character
// yields at most one output character, so the postfix text fits a buffer of the same size.
int CZNTBoolExprParser::mfi_ConvertInfixToPostfix()
{
    if (mc_Infix[0] == 0)
        return 0;
    mb_Empty = 1;
    mi_Top = 0;
    mb_Full = 0;
    int out = 0;
    for (const char* p = mc_Infix; *p; ++p) {
        const char c = *p;
        if (isLetter(c)) {
            mc_Postfix[out++] = c;
        } else if (isOperator(c)) {
            char top = 0;
            while (!mb_Empty && mfb_PopOperator(top)) {
                // NOT is a prefix operator: a second NOT stacks on the first,
                // so !!A is A.
                const bool leaves = mfi_Precedence(top) >= mfi_Precedence(c) && !(c == '!' && top == '!');
                if (!leaves) {
                    mb_PushBack = 1;
                    mf_PushOperator(top);
                    break;
                }
                mc_Postfix[out++] = top;
            }
            mb_PushBack = 0;
            mf_PushOperator(c);
        } else if (c == '(') {
            mf_PushOperator(c);
        } else if (c == ')') {
            char top = 0;
            bool matched = false;
            while (mfb_PopOperator(top)) {
                if (top == '(') {
                    matched = true;
                    break;
                }
                mc_Postfix[out++] = top;
            }
            if (!matched) {
                mc_Postfix[out] = 0;
                return 0;
            }
        } else {
            mc_Postfix[out] = 0;
            return 0;
        }
    }
    // An open '(' would go out here as if it were an operator, so the parentheses have to be
    // balanced beforehand; CheckBoolExpression compares their counts.
    char top = 0;
    while (mfb_PopOperator(top))
        mc_Postfix[out++] = top;
    mc_Postfix[out] = 0;
    mi_PostfixLength = out - 1;
    return 1;
}

// ABC*+ with the states 0, 1, 1 first computes 1*1 = 1, then 0+1 = 1. An empty text leaves
// mi_Result at its previous value, so a successful conversion has to come first.
void CZNTBoolExprParser::mf_EvaluatePostfix()
{
    mi_PostfixLength = int(std::strlen(mc_Postfix));
    if (mi_PostfixLength == 1 && isLetter(mc_Postfix[0])) {
        mi_Result = mfi_InputState(mc_Postfix[0]);
        return;
    }
    mi_Top = 0;
    mb_Empty = 1;
    mb_Full = 0;
    for (const char* p = mc_Postfix; *p; ++p) {
        const char c = *p;
        if (isLetter(c)) {
            mf_PushValue(mfi_InputState(c));
            continue;
        }
        if (c == '!') {
            mi_Result = mfi_PopValue() == 0 ? 1 : 0;
        } else {
            const int b = mfi_PopValue();
            const int a = mfi_PopValue();
            // AND and OR reduce their result to 0 or 1, but '^' works bit by bit and a lone letter
            // returns its state unchanged, so the input states should be 0 or 1.
            if (c == '*')
                mi_Result = (a && b) ? 1 : 0;
            else if (c == '+')
                mi_Result = (a || b) ? 1 : 0;
            else if (c == '^')
                mi_Result = a ^ b;
        }
        mf_PushValue(mi_Result);
    }
}

// Each round moves the text up to and including the next '!' from s to r, so the search cannot
// find it again. For A*!B+!C the first round leaves r = A*(! and s = B)+!C; the second adds B)+(!
// and leaves C).
QByteArray ParenthesizeNot(const QByteArray& text)
{
    QByteArray s = text;
    QByteArray r;
    const qsizetype n = text.count('!');
    for (qsizetype i = 0; i < n; ++i) {
        const qsizetype k = s.indexOf('!');
        if (k < 0)
            break;
        const char c = k + 1 < s.size() ? s[k + 1] : '\0';
        if (c == '+' || c == '*' || c == '^' || c == '!')
            break;
        QByteArray g;
        if (k == 0) {
            if (c == '(' || c == ')')
                break;
            g = '(' + s.left(2) + ')' + s.mid(2);
        } else {
            g = s.left(k) + '(' + '!' + c + ')' + s.mid(k + 2);
            if (c == '(')
                g = s;
            if (s.size() > k + 2) {
                if (s[k - 1] == '(' && s[k + 2] == ')')
                    g = s; // already enclosed
            } else if (s[k - 1] == '(' && c == ')') {
                return QByteArrayLiteral("-1");
            }
        }
        r += g.left(k + 2);
        s = g.mid(k + 2);
    }
    return r + s;
}

namespace {

// Tells whether second may not stand directly after first: A( and )! lack an operator, *) lacks an
// operand. '!' may follow an operator, as in A*!B.
bool forbiddenPair(char first, char second)
{
    auto in = [](char c, const char* set) { return c != 0 && std::strchr(set, c) != nullptr; };
    if (in(first, "!*+^"))
        return in(second, "*+^)");
    if (first == ')')
        return in(second, "!(");
    if (isLetter(first))
        return in(second, "!(ABCD");
    if (first == '(')
        return in(second, "*+^)");
    return false;
}

} // namespace

// An empty text passes, so accept and EvaluateBoolFormula deal with it beforehand. The argument is
// changed only on success.
int CheckBoolExpression(QByteArray& text)
{
    if (text == "!")
        return 0;
    if (!text.isEmpty()) {
        const char first = text.front(), last = text.back();
        if (first == '+' || first == '*' || first == '^')
            return 0;
        if (last == '+' || last == '!' || last == '*' || last == '^')
            return 0;
    }
    if (text.contains('='))
        return 0;
    // Counted before NOT gets its parentheses, so the added ones do not use up the limit: six
    // nested '(' pass, the seventh shows the message.
    int depth = 0;
    for (char c : text) {
        if (c == '(')
            ++depth;
        else if (c == ')')
            --depth;
        if (depth > 6) {
            kal::platform::ShowMessage(32809, kal::platform::MessageIcon::Error, kal::platform::MessageButtons::Ok,
                                       QStringLiteral("6"));
            return 0;
        }
    }
    const QByteArray enclosed = ParenthesizeNot(text);
    if (enclosed == "-1")
        return 0;
    if (enclosed.count('(') != enclosed.count(')'))
        return 0;
    for (qsizetype i = 0; i + 1 < enclosed.size(); ++i)
        if (forbiddenPair(enclosed[i], enclosed[i + 1]))
            return 0;
    text = enclosed;
    return 1;
}

bool EvaluateBoolFormula(CZNTBoolExprParser& parser, const QByteArray& formula, const int states[4], int& result)
{
    const qsizetype eq = formula.indexOf('=');
    const QByteArray expression = eq < 0 ? QByteArray() : formula.mid(eq + 1);
    parser.mf_SetExpression(expression);
    if (expression.isEmpty()) {
        kal::platform::ShowMessage(32848, kal::platform::MessageIcon::Information);
        return false;
    }
    // The check rewrites its argument, while the parser works on the text as entered and needs no
    // added parentheses, since '!' ranks highest.
    QByteArray copy = expression;
    if (!CheckBoolExpression(copy)) {
        kal::platform::ShowMessage(13047, kal::platform::MessageIcon::Error);
        return false;
    }
    // The check compares only the number of parentheses, so A)+(B passes it and is stopped here at
    // the ')' that has no '(' before it.
    if (!parser.mfi_ConvertInfixToPostfix())
        return false;
    parser.mf_SetInputStates(states[0], states[1], states[2], states[3]);
    parser.mf_EvaluatePostfix();
    result = parser.mfi_GetResult();
    // For !Z=A*B with A = 1 and B = 0, the expression gives 0 and the output becomes 1.
    if (formula.startsWith('!'))
        result = result ? 0 : 1;
    return true;
}
