#pragma once
// The tokens of the expressions records carry: one table of characters per
// expression kind, read both ways. The first five characters are the
// operands, tokens 0 to 4; the rest are the operators, tokens 128 on.
#include <cstring>

namespace kal::forge {

// The Boolean block's: inputs '4', '0' .. '3', then = * + ^ ! ( ).
inline constexpr char kBoolTokens[] = "40123=*+^!()";
// The calculation block's: the result Y, inputs A .. D, then = + - * / % ( ).
inline constexpr char kFormulaTokens[] = "YABCD=+-*/%()";

inline constexpr int kTokenOperands = 5;
inline constexpr int kFirstOperatorToken = 128;

// The token of `c`; 0 for a character the table does not hold.
inline int TokenOf(const char* table, char c)
{
    const char* at = c != 0 ? std::strchr(table, c) : nullptr;
    if (!at)
        return 0;
    const int i = int(at - table);
    return i < kTokenOperands ? i : kFirstOperatorToken + i - kTokenOperands;
}

// The character of token `t`; 0 for a token the table does not hold.
inline char TokenChar(const char* table, int t)
{
    const int operators = int(std::strlen(table)) - kTokenOperands;
    if (t >= 0 && t < kTokenOperands)
        return table[t];
    if (t >= kFirstOperatorToken && t < kFirstOperatorToken + operators)
        return table[kTokenOperands + t - kFirstOperatorToken];
    return 0;
}

} // namespace kal::forge
