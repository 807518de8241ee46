#pragma once
// Small helpers of the code-generation tests: records as hex text.
#include "forge/blockrecords.h"

#include <QByteArray>
#include <QString>

#include <functional>

namespace forgetest {

inline QString Hex(const std::uint8_t* bytes, int n)
{
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(bytes), n).toHex(' ').toUpper());
}

// The record an encoder writes, as hex, or "error N" / "none".
inline QString Record(const std::function<int(kal::forge::EncodeContext&, std::uint8_t*)>& encode, int plcType = 0)
{
    kal::forge::EncodeContext ctx{plcType, plcType};
    std::uint8_t buffer[256] = {};
    const int length = encode(ctx, buffer);
    if (length == 0)
        return ctx.error ? QStringLiteral("error %1").arg(ctx.error) : QStringLiteral("none");
    return Hex(buffer, length);
}

// An input wired to the output named (letter and number); the id is the
// source block's, or -1 where the record does not carry it.
inline kal::forge::PinSource Wired(unsigned letter, unsigned number, int id = -1) { return {letter, number, id, true}; }

} // namespace forgetest
