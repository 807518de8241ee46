// The checks of the Boolean block's expression and the formula block's
// formula, made before either is encoded or built for the simulator.
#include "forge/blockrecords.h"

namespace kal::forge {

namespace {
enum class Prev { None, Operand, Binary, Assign, Not, Open, Close };

bool Fail(EncodeContext& ctx, int code)
{
    ctx.error = code;
    return false;
}

// One character after `prev`; false when it may not follow it.
bool Accept(char c, Prev& prev, int& depth)
{
    const bool afterValue = prev == Prev::Operand || prev == Prev::Close;
    switch (c) {
    case '0': case '1': case '2': case '3': case '4':
        if (afterValue)
            return false;
        prev = Prev::Operand;
        return true;
    case '=':
        if (prev != Prev::Operand)
            return false;
        prev = Prev::Assign;
        return true;
    case '*': case '+': case '^':
        if (!afterValue)
            return false;
        prev = Prev::Binary;
        return true;
    case '!':
        if (afterValue)
            return false;
        prev = Prev::Not;
        return true;
    case '(':
        if (afterValue || ++depth > 6)
            return false;
        prev = Prev::Open;
        return true;
    case ')':
        if (!afterValue || depth == 0)
            return false;
        --depth;
        prev = Prev::Close;
        return true;
    default:
        return false;
    }
}
} // namespace

int mfi_CheckBOOLexp(QByteArray& text, EncodeContext& ctx)
{
    text = text.trimmed();
    if (text.isEmpty())
        return Fail(ctx, kErrBoolExpr);
    Prev prev = Prev::None;
    int depth = 0, count = 0;
    for (char c : text) {
        if (c == ' ')
            continue;
        if (++count > 64 || !Accept(c, prev, depth))
            return Fail(ctx, kErrBoolExpr);
    }
    if (prev == Prev::Binary || prev == Prev::Not || prev == Prev::Assign || depth != 0)
        return Fail(ctx, kErrBoolExpr);
    return 1;
}

int mfi_CheckCalcformula(QByteArray& text, EncodeContext& ctx)
{
    text = text.trimmed();
    // The record's length byte holds at most 64 tokens after its fixed part.
    if (text.isEmpty() || text.size() > 64)
        return Fail(ctx, kErrFormula);
    return 1;
}

} // namespace kal::forge
