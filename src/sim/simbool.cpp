// The Boolean-expression block: its expression is put into postfix order at
// run start and evaluated there for each of the 16 states of its four inputs;
// a scan looks its output up in that table.
#include "sim/scan.h"
#include "sim/simlogic.h"

namespace {
// Ranks below '=', so it stays on the operator stack until the assignment is done: "!4=0+1"
// becomes 4 0 1 + = followed by this code.
constexpr std::uint8_t kNegateAll = 161; // '!' before the assignment
// Must be neither 0 nor 1, so that '=' can tell the output from a computed value.
constexpr std::uint8_t kOutputMarker = 52;
bool isOperand(char c) { return c >= '0' && c <= '4'; }

// The output the postfix expression gives for the four input bits.
int evaluate(const QByteArray& postfix, const int inputs[4])
{
    CByteStack values;
    for (char c : postfix) {
        // Where char is signed, kNegateAll would read as a negative number and match no case
        // without this cast.
        const auto b = static_cast<std::uint8_t>(c);
        if (b >= '0' && b <= '3') {
            values.push(static_cast<std::uint8_t>(inputs[b - '0']));
        } else if (b == '4') {
            values.push(kOutputMarker);
        } else if (b == '!' || b == kNegateAll) {
            values.push(values.pop() == 0 ? 1 : 0);
        } else if (b == '*' || b == '^' || b == '+') {
            const std::uint8_t y = values.pop();
            const std::uint8_t x = values.pop();
            values.push(b == '*' ? (x & y) : b == '^' ? (x ^ y) : (x | y));
        } else if (b == '=') {
            const std::uint8_t value = values.pop();
            if (value != 0 && value != 1) {
                values.push(0); // the output stood on the right of '='
                // Leaves the loop at once, so a pending kNegateAll is not applied and the result
                // is 0.
                break;
            }
            values.pop(); // the output marker
            values.push(value);
        }
    }
    return values.pop() != 0 ? 1 : 0;
}
} // namespace

// Higher numbers bind tighter. '(' ranks below the operators, so they do not pop past it.
int CSimFuncBool::Priority(std::uint8_t op)
{
    switch (op) {
    case '!': return 8;
    case '*': return 7;
    case '^': return 6;
    case '+': return 5;
    case '=': return 4;
    case '(':
    case ')': return 3;
    case kNegateAll: return 2;
    default: return 0;
    }
}

// Operands go straight to the postfix text, while operators wait on a stack until one of lower or
// equal rank, a ')' or the end arrives. "4=0+1*2" becomes "4012*+=".
void CSimFuncBool::mf_PreExecute()
{
    mi_Error = 0;
    mC_Postfix.clear();
    CByteStack ops;
    bool assigned = false;
    QByteArray text;
    for (char c : mC_Expression)
        if (c != ' ')
            text.append(c);
    for (qsizetype i = 0; i < text.size() && !mi_Error; ++i) {
        const char c = text[i];
        if (isOperand(c)) {
            mC_Postfix.append(c);
            if (i + 1 < text.size() && isOperand(text[i + 1]))
                mi_Error = 1; // two operands in a row
        } else if (c == '(') {
            ops.push('(');
        } else if (c == ')') {
            while (ops.length() > 0 && ops.top() != '(')
                mC_Postfix.append(static_cast<char>(ops.pop()));
            if (ops.length() == 0)
                mi_Error = 1; // unmatched ')'
            else
                ops.pop();
        } else {
            const auto op = static_cast<std::uint8_t>(c);
            if (op == '=')
                assigned = true;
            const int priority = Priority(op);
            // Equal ranks are popped for binary operators, which groups them from the left. A '!'
            // stands before its operand, so an earlier '!' has to stay stacked: "4=!!0" gives
            // "40!!=".
            while (ops.length() > 0 &&
                   (op == '!' ? Priority(ops.top()) > priority : Priority(ops.top()) >= priority))
                mC_Postfix.append(static_cast<char>(ops.pop()));
            ops.push(op == '!' && !assigned ? kNegateAll : op);
        }
    }
    while (ops.length() > 0)
        mC_Postfix.append(static_cast<char>(ops.pop()));
    if (mC_Postfix.isEmpty() || ops.overflowed())
        mi_Error = 1;
    // An empty postfix text leaves the table at 0 and makes mf_Execute skip writing the output.
    if (mi_Error)
        mC_Postfix.clear();
    mui_Outputs = 0;
    // Bit number state holds the output for that input combination, input 0 being the lowest bit.
    // "4=0*1" sets bits 3, 7, 11 and 15, giving 0x8888.
    for (unsigned state = 0; state < 16 && !mC_Postfix.isEmpty(); ++state) {
        const int inputs[4] = {int(state & 1), int(state >> 1 & 1), int(state >> 2 & 1), int(state >> 3 & 1)};
        mui_Outputs |= static_cast<std::uint16_t>(evaluate(mC_Postfix, inputs) << state);
    }
}

void CSimFuncBool::mf_Execute()
{
    mf_BeginStep();
    if (mi_Error == 0 && !mC_Postfix.isEmpty()) {
        unsigned state = 0;
        // Has to use the same bit order as the table: inputs 0 and 1 on, the others off, gives
        // state 3.
        for (int i = 0; i < 4; ++i)
            state |= static_cast<unsigned>(mfi_ReadBit(mC_In[i])) << i;
        mf_WriteOutput(int((mui_Outputs >> state) & 1U));
    }
    mf_EndStep();
}

// Copies the expression and inputs but not the postfix text or table, which mf_PreExecute builds
// at run start.
void CSimFuncBool::Move(const CSimCode& other)
{
    CSimCode::Move(other);
    if (const auto* o = dynamic_cast<const CSimFuncBool*>(&other)) {
        mC_Expression = o->mC_Expression;
        for (int i = 0; i < 4; ++i) {
            mC_In[i] = o->mC_In[i];
            mf_MarkKey(mC_In[i]);
        }
    }
}

// An index out of range gives -1, which PreScan takes as no dependency.
int CSimFuncBool::mfi_GetDependId(int index) const { return index >= 0 && index < 4 ? mC_In[index].mi_SourceId : -1; }
