/*
 * Checks formulas over letter operands, turns them into postfix form and computes them. Text first
 * becomes the working expression, in which signs after '(' carry marks of their own; the
 * conversion reads that expression and fills the postfix buffer, and the calculation runs the
 * buffer over a value stack. The operator stack and the value stack share one position, mi_Top, so
 * the conversion has to empty its stack before values are pushed. Validation also writes the
 * working expression, so validating on an engine in use changes what it converts next.
 */
#include "blocks/arith/formulaengine.h"

#include "model/messages.h"
#include "platform/messageservice.h"

#include <cstring>

namespace {

bool isBinaryOperator(char c)
{
    return c == '+' || c == '-' || c == '*' || c == '/' || c == '%';
}

bool isOperand(char c)
{
    return CZNTFormulaEngine::mfb_IsLetter(c);
}

// Marks a sign that directly follows '(' in place: '-' becomes '_', '+' 'P'.
QByteArray markSigns(QByteArray text)
{
    // A sign at the very front stays a binary operator: "-A" becomes "A-", and the missing left
    // operand counts as 0. After '(' a mark is needed: "A*(_B)" gives "AB_*", while an unmarked
    // '-' would give "AB-*" and subtract B from A.
    for (qsizetype i = 1; i < text.size(); ++i) {
        if (text[i - 1] != '(')
            continue;
        if (text[i] == '-')
            text[i] = '_';
        else if (text[i] == '+')
            text[i] = 'P';
    }
    return text;
}

constexpr qint64 kMax32 = 2147483647;
// For + - * the lowest 32-bit value already counts as underflow: -2147483647 - 1 gives -32768.
// Division has no lower check, so -2147483648 / 1 stays as it is.
constexpr qint64 kMin32Checked = -2147483647;

} // namespace

// ---------------------------------------------------------------- validation

int CZNTFormulaEngine::mfC_FormulaIsValid(const QByteArray& e)
{
    if (e == "+")
        return 0;
    // A leading '+' or '-' is allowed and works on an implied 0; the other operators need a left
    // operand.
    if (!e.isEmpty() && (e.front() == '*' || e.front() == '/' || e.front() == '%'))
        return 0;
    if (!e.isEmpty() && isBinaryOperator(e.back()))
        return 0;
    if (e.contains('='))
        return 0;
    int depth = 0;
    // A ')' before its '(' ("A)+(B") balances the count but can never be
    // converted: such a formula would be stored and sent without code.
    bool closedUnopened = false;
    for (char c : e) {
        if (c == '(')
            ++depth;
        else if (c == ')')
            --depth;
        if (depth < 0)
            closedUnopened = true;
        // This refusal shows a message; the others here just return 0. It returns before
        // mfi_CheckOperators, so the working expression is left as it was.
        if (depth > kMaxNesting) {
            kal::model::ShowError(kNestingMessage, QString::number(kMaxNesting));
            return 0;
        }
    }
    // Both checks run even if the first one fails, so the working expression is replaced in either
    // case.
    const int parentheses = mfi_CheckParanthesis(e);
    const int operators = mfi_CheckOperators(e);
    return parentheses == 1 && operators == 1 && !closedUnopened ? 1 : 0;
}

int CZNTFormulaEngine::mfi_CheckParanthesis(const QByteArray& e)
{
    return e.count('(') == e.count(')') ? 1 : 0;
}

// Looks at neighbouring pairs, such as "+*", ")(" or "AB". On a refusal the working expression
// holds the plain text, on success the text with its signs marked.
int CZNTFormulaEngine::mfi_CheckOperators(const QByteArray& e)
{
    mC_Working = e;
    for (qsizetype i = 0; i + 1 < e.size(); ++i) {
        const char first = e[i];
        const char second = e[i + 1];
        if (isBinaryOperator(first) && (isBinaryOperator(second) || second == ')'))
            return 0;
        if (first == ')' && (second == '(' || isOperand(second)))
            return 0;
        if (isOperand(first) && (isOperand(second) || second == '('))
            return 0;
        if (first == '(' && (second == '*' || second == '/' || second == '%' || second == ')'))
            return 0;
    }
    mC_Working = markSigns(e);
    return 1;
}

QByteArray CZNTFormulaEngine::mfC_WorkingExpressionOf(const QByteArray& formula)
{
    QByteArray text = formula;
    // The cut takes two characters, so the text must begin with "Y=". Text without a 'Y' is used
    // whole.
    if (text.contains('Y'))
        text = text.mid(2).trimmed();
    return markSigns(text);
}

// ---------------------------------------------------------------- evaluation

int CZNTFormulaEngine::mfi_EvaluateFormula(const QByteArray& formula)
{
    // The text given here decides whether there is anything to compute; what is computed is the
    // working expression, which must have been set before. When 0 is returned, the result keeps
    // its former value.
    if (formula.isEmpty())
        return 0;
    const qsizetype equals = formula.indexOf('=');
    const QByteArray expression = equals < 0 ? formula : formula.mid(equals + 1);
    mf_SetInfixFormula(expression);
    if (expression.isEmpty()) {
        kal::platform::ShowMessage(kEmptyFormulaMessage, kal::platform::MessageIcon::Information);
        return 0;
    }
    if (!mfi_CovertInfixToPostfix())
        return 0;
    mf_CalculatePostfix();
    return 1;
}

void CZNTFormulaEngine::mf_SetInfixFormula(const QByteArray& text)
{
    mC_Infix.fill(0);
    // Copies at most kBufferSize - 1 characters, so the zero that ends the text always remains.
    const size_t n = std::min<size_t>(size_t(text.size()), kBufferSize - 1);
    std::memcpy(mC_Infix.data(), text.constData(), n);
    mC_Postfix.fill(0);
}

int CZNTFormulaEngine::mfi_CovertInfixToPostfix()
{
    // An expression longer than the buffer is refused rather than cut: a
    // shortened formula would compute something else.
    if (mC_Working.isEmpty() || mC_Working.size() > kBufferSize - 1) {
        mC_Postfix.fill(0);
        return 0;
    }
    mf_SetInfixFormula(mC_Working);
    mb_Empty = 1;
    mb_Full = 0;
    // Needed because a finished or stopped calculation can leave values counted in this shared
    // position; the operators would otherwise be stacked above them.
    mi_Top = 0;
    int out = 0;
    const auto fail = [this] {
        mC_Postfix.fill(0);
        mi_Top = 0;
        return 0;
    };
    for (int i = 0; i < kBufferSize && mC_Infix[size_t(i)] != 0; ++i) {
        const char c = mC_Infix[size_t(i)];
        if (mfb_IsLetter(c)) {
            mC_Postfix[size_t(out++)] = c;
        } else if (mfb_IsAirthematicOperator(c)) {
            char top = 0;
            // Operators of equal or higher precedence go out first, which makes equal ones group
            // from the left: "A-B-C" gives "AB-C-". A weaker one is put back: "A+B*C" gives
            // "ABC*+".
            while (mf_PopChar(top)) {
                if (top == '(' || mfi_Precedence(top) < mfi_Precedence(c)) {
                    mb_PushBack = 1;
                    mf_PushChar(top);
                    break;
                }
                mC_Postfix[size_t(out++)] = top;
            }
            mf_PushChar(c);
        } else if (c == '(') {
            mf_PushChar(c);
        } else if (c == ')') {
            char top = 0;
            bool opened = false;
            // Sends out what was stacked since the matching '(' and drops both parentheses, as
            // postfix order needs none.
            while (mf_PopChar(top)) {
                if (top == '(') {
                    opened = true;
                    break;
                }
                mC_Postfix[size_t(out++)] = top;
            }
            if (!opened)
                return fail();
        } else {
            return fail();
        }
    }
    char top = 0;
    while (mf_PopChar(top))
        mC_Postfix[size_t(out++)] = top;
    // The terminator fits because the input has at most kBufferSize - 1 characters and each adds
    // at most one to the output.
    mC_Postfix[size_t(out)] = 0;
    // Here this is the index of the last character, 2 for "AB+"; mf_CalculatePostfix later sets it
    // to the length, 3.
    mi_PostfixLength = out - 1;
    return 1;
}

void CZNTFormulaEngine::mf_CalculatePostfix()
{
    mb_Saturated = 0;
    const int length = int(::strnlen(mC_Postfix.data(), kBufferSize));
    mi_PostfixLength = length;
    // A lone operand needs its own path because mi_Result is otherwise set by mf_Apply, which
    // would not run.
    if (length == 1 && mfb_IsLetter(mC_Postfix[0])) {
        mi_Result = mfb_GetOperandVal(mC_Postfix[0]);
        return;
    }
    for (int i = 0; i < length; ++i) {
        const char c = mC_Postfix[size_t(i)];
        if (mfb_IsLetter(c)) {
            mf_PushVal(mfb_GetOperandVal(c));
            continue;
        }
        // A stop discards the rest of the formula: with B = 0, "A/B+C" gives 0 and not C.
        if (mf_Apply(c) == Step::Stop)
            return;
    }
}

CZNTFormulaEngine::Step CZNTFormulaEngine::mf_Apply(char op)
{
    qint32 r = 0;
    qint32 l = 0;
    // The right operand was pushed last and comes off first. If the stack is empty, the variable
    // keeps its 0.
    mf_PopVal(r);
    if (op == '_' || op == 'P') {
        const qint64 value = op == '_' ? -qint64(r) : qint64(r);
        // Negating the lowest 32-bit value leaves 32 bits: it saturates like
        // any other 32-bit overflow.
        if (value > kMax32) {
            mb_Saturated = 1;
            mi_Result = 32767;
            return Step::Stop;
        }
        mi_Result = qint32(value);
        mf_PushVal(mi_Result);
        return Step::Go;
    }
    mf_PopVal(l);
    // Computed in 64 bits, so overflow is seen before the result is narrowed. The check is on 32
    // bits although the replacement values are word limits: 200 * 300 stays 60000, but 2147483647
    // + 1 becomes 32767.
    qint64 exact = 0;
    switch (op) {
    case '+': exact = qint64(l) + r; break;
    case '-': exact = qint64(l) - r; break;
    case '*': exact = qint64(l) * r; break;
    case '/':
    case '%':
        if (r == 0) {
            mb_Divisor = 1;
            mi_Result = 0;
            return Step::Stop;
        }
        // A division by a nonzero value clears the flag again; the start of a calculation resets
        // mb_Saturated but not this one.
        mb_Divisor = 0;
        exact = op == '/' ? qint64(l) / r : qint64(l) % r;
        // Results that fit 32 bits stay as computed (-32768 / -1 is 32768,
        // which the dialog flags); only the lowest 32-bit value over -1
        // overflows.
        if (exact > kMax32) {
            mb_Saturated = 1;
            mi_Result = 32767;
            return Step::Stop;
        }
        mi_Result = qint32(exact);
        mf_PushVal(mi_Result);
        return Step::Go;
    default:
        mf_PushVal(mi_Result);
        return Step::Go;
    }
    if (exact > kMax32) {
        mb_Saturated = 1;
        mi_Result = 32767;
        return Step::Stop;
    }
    if (exact < kMin32Checked) {
        mb_Saturated = 1;
        mi_Result = -32768;
        return Step::Stop;
    }
    mi_Result = qint32(exact);
    mf_PushVal(mi_Result);
    return Step::Go;
}

// ---------------------------------------------------------------- characters

bool CZNTFormulaEngine::mfb_IsAirthematicOperator(char c)
{
    return isBinaryOperator(c) || c == '_' || c == 'P';
}

int CZNTFormulaEngine::mfi_Precedence(char c)
{
    switch (c) {
    case 'P':
    // Signs bind tighter than the binary operators, so "(-A*B)" negates A before multiplying.
    case '_': return 11;
    case '*':
    case '/':
    case '%': return 3;
    case '+':
    case '-': return 1;
    case '(': return 7;
    case ')': return 6;
    default: return 0;
    }
}

qint32 CZNTFormulaEngine::mfb_GetOperandVal(char c) const
{
    return mfb_IsLetter(c) ? mi_Operands[size_t(c - 'A')] : 0;
}

// ---------------------------------------------------------------- stacks

template <typename T>
void CZNTFormulaEngine::mf_PushOn(std::array<T, kBufferSize>& stack, T item)
{
    // A push onto a full stack is dropped without notice to the caller.
    if (mi_Top >= kBufferSize)
        return;
    stack[size_t(mi_Top++)] = item;
    mb_Empty = 0;
    mb_Full = mi_Top == kBufferSize ? 1 : 0;
}

// On an empty stack it returns false and leaves the item untouched, which mf_Apply relies on for
// its default of 0.
template <typename T>
bool CZNTFormulaEngine::mf_PopFrom(const std::array<T, kBufferSize>& stack, T& item)
{
    if (mi_Top <= 0)
        return false;
    item = stack[size_t(--mi_Top)];
    mb_Full = 0;
    mb_Empty = mi_Top == 0 ? 1 : 0;
    return true;
}

void CZNTFormulaEngine::mf_PushChar(char c)
{
    mf_PushOn(mC_OpStack, c);
}

bool CZNTFormulaEngine::mf_PopChar(char& c)
{
    return mf_PopFrom(mC_OpStack, c);
}

void CZNTFormulaEngine::mf_PushVal(qint32 value)
{
    mf_PushOn(mi_Values, value);
}

bool CZNTFormulaEngine::mf_PopVal(qint32& value)
{
    return mf_PopFrom(mi_Values, value);
}

// ---------------------------------------------------------------- state

QByteArray CZNTFormulaEngine::mfC_GetPostfix() const
{
    // Returns a copy, which later conversions do not change.
    return QByteArray(mC_Postfix.data(), qsizetype(::strnlen(mC_Postfix.data(), kBufferSize)));
}

// Operands, result and the divisor and saturation flags are kept. The working expression is
// emptied too, so it must be set again before the next conversion.
void CZNTFormulaEngine::mf_ClearBuffers()
{
    mC_Infix.fill(0);
    mC_Postfix.fill(0);
    mC_OpStack.fill(0);
    mi_Values.fill(0);
    mb_Empty = mb_Full = mb_PushBack = 0;
    mi_Top = 0;
    mi_PostfixLength = 0;
    mC_Working.clear();
}
