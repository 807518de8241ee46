#pragma once
// Builds one block record in a zeroed scratch buffer: the frame (block
// number, length, type, own device reference) and the fields after it, then
// copies it whole to its place, so a refused record leaves nothing behind.
#include "forge/blockrecords.h"

#include <cstring>

namespace kal::forge {

class RecordBuilder {
public:
    static constexpr int kMaxRecord = 256;

    // False (with error 102 in ctx) when the block has no controller number.
    RecordBuilder(const RecordHead& head, int type, EncodeContext& ctx) : m_ctx(ctx)
    {
        const int number = PLCBlockNumber(head.objectId, ctx.plcType);
        if (number < 0) {
            ctx.error = kErrBlockNumber;
            return;
        }
        m_ok = true;
        word(0, number);
        byte(3, type);
        ref(4, DeviceRef(int(head.letter), int(head.number), ctx.targetType));
    }
    bool ok() const { return m_ok; }

    void byte(int at, int value) { m_buf[at] = std::uint8_t(value); }
    // Sets the bits of `mask` in the byte at `at`, keeping its others.
    void bits(int at, int mask) { m_buf[at] |= std::uint8_t(mask); }
    void word(int at, int value)
    {
        m_buf[at] = std::uint8_t(value & 0xFF);
        m_buf[at + 1] = std::uint8_t((value >> 8) & 0xFF);
    }
    void ref(int at, const DevRef& r) { std::memcpy(m_buf + at, r.data(), 3); }
    // The device at the far end of a pin's wire; zero when unwired.
    void pin(int at, const PinSource& p)
    {
        if (p.wired)
            ref(at, DeviceRef(int(p.letter), int(p.number), m_ctx.targetType));
    }
    void constant(int at, int code, int value) { ref(at, ConstRef(code, value)); }
    void input(int at, const _compareInput& in) { ref(at, WordInputRef(in)); }
    void bytes(int at, const QByteArray& text) { std::memcpy(m_buf + at, text.constData(), size_t(text.size())); }
    void bytes(int at, const std::uint8_t* data, int n) { std::memcpy(m_buf + at, data, size_t(n)); }

    int finish(int length, std::uint8_t* dest)
    {
        byte(2, length);
        std::memcpy(dest, m_buf, size_t(length));
        return length;
    }

private:
    EncodeContext& m_ctx;
    std::uint8_t m_buf[kMaxRecord] = {};
    bool m_ok = false;
};

} // namespace kal::forge
