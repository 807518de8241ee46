#pragma once
// One record of a program image being read back, and the reading of a
// described kind's fields from it: the inverse of EncodeRecord.
#include "forge/decode.h"
#include "forge/exprtokens.h"
#include "kinds/programheader.h"
#include "forge/recordlayout.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace kal::forge {

struct RecordReader {
    CDecode& d;
    const HeaderView& header; // of the program the record is read from
    const std::uint8_t* r;
    int length;
    int id;

    int kind() const { return r[3]; }
    unsigned own() const { return ImageWord(r + 5); }
    int byte(int at) const { return r[at]; }
    // The number of the reference at `at`; 0 when it names no device.
    unsigned num(int at) const
    {
        unsigned letter = 0, number = 0;
        return d.GetPLCDevice(r + at, letter, number) ? number : 0;
    }
    void pin(CMidBlockItem* o, int at, int pinIndex, PinSource& out) const { d.mfb_BindPin(r, at, o, pinIndex, &out); }
    void input(CMidBlockItem* o, int at, int pinIndex, _compareInput& out) const
    {
        d.mf_DecodeWordInput(r + at, out, o->mfpC_GetPinObj(pinIndex));
    }
    // The tokens of an expression from `from` to the record's end, one
    // character each by `table` (exprtokens.h); false on an unknown token.
    bool tokens(int from, const char* table, QByteArray& out) const
    {
        for (int at = from; at < length; ++at) {
            const char c = TokenChar(table, byte(at));
            if (c == 0)
                return false;
            out += c;
        }
        return true;
    }
};

// A signed word of the image.
inline int ImageSigned(const std::uint8_t* p) { return std::int16_t(ImageWord(p)); }

// The series of the controller a decoded object's program is read from:
// 0 first, 1 second.
inline int ImageSeries(const CMidBlockItem& object) { return IsSecondSeries(object.mi_ImageType) ? 1 : 0; }

// Time units by the code of a time constant: the timers' scale and the
// delayed and random blocks' scale.
inline unsigned UnitA(int code) { return code == 0x68 ? 1 : code == 0x64 ? 2 : code == 0x65 ? 3 : 0; }
inline int UnitB(int code) { return code == 0x64 ? 1 : code == 0x65 ? 2 : 0; }

// An expression the program could not write again is not understood; an
// empty one is what a block without an expression holds.
inline bool ExpressionWritable(QByteArray text, int (*check)(QByteArray&, EncodeContext&))
{
    EncodeContext ctx;
    return text.isEmpty() || check(text, ctx) == 1;
}

// The telephone number of a 16-byte field as the messaging blocks' dialogs
// take it; false for a field no program writes (messagerecords.cpp).
bool ReadPhone(const std::uint8_t* field, QByteArray& number);

namespace detail {

// False for a field no program writes as it stands.
template <class V> bool ReadField(const RecordReader& rec, const RecordField<V>& f, CMidFunc<V>& m)
{
    V& v = m.mv;
    switch (f.type) {
    case FieldType::Flag:
    case FieldType::Choice: f.setIn(v, f.bit == 0 ? rec.byte(f.at) : (rec.byte(f.at) & f.bit) != 0 ? 1 : 0); break;
    case FieldType::Byte: f.setIn(v, rec.byte(f.at) - f.bias); break;
    case FieldType::Word: f.setIn(v, std::int16_t(ImageWord(rec.r + f.at))); break;
    case FieldType::Mapped: f.setIn(v, f.map->valueOf(rec.byte(f.at))); break;
    case FieldType::Number:
    case FieldType::Coded:
    case FieldType::Time: f.setIn(v, rec.num(f.at)); break;
    case FieldType::Signed: f.setIn(v, std::int16_t(rec.num(f.at))); break;
    case FieldType::UnitA: f.setIn(v, UnitA(rec.byte(f.at))); break;
    case FieldType::UnitB: f.setIn(v, UnitB(rec.byte(f.at))); break;
    case FieldType::Variant: f.setIn(v, rec.kind() == f.otherKind ? 1 : 0); break;
    case FieldType::Input: rec.input(&m, f.at, f.pin, f.wordIn(v)); break;
    case FieldType::Pin:
    case FieldType::AnalogPin:
        if constexpr (kHasPins<V>)
            rec.pin(&m, f.at, f.pin, PinAt(v, f.pin));
        break;
    case FieldType::CodecRef: {
        qint64 value = 0;
        if (!f.codec->read(rec.r + f.at, value))
            return false;
        f.setIn(v, value);
        break;
    }
    case FieldType::Sibling: f.setIn(v, ImageWord(rec.r + f.at + 1)); break;
    case FieldType::Phone: return ReadPhone(rec.r + f.at, v.*f.text);
    case FieldType::Tail: break;
    }
    return true;
}

} // namespace detail

// The decoded object of a record of a described kind, in `object` (which
// the caller deletes on a refusal): 0, or 11 for a record too short for its
// kind or one its fields or tail do not understand.
template <class V> int DecodeRecord(const RecordReader& rec, CMidBlockItem*& object)
{
    const RecordLayout<V>* layout = LayoutOfKind<V>(rec.kind());
    if (!layout || rec.length < layout->length)
        return 11;
    CMidFunc<V>* m = layout->tail.make
        ? layout->tail.make(rec)
        : new CMidFunc<V>(rec.id, rec.own(), *FindMidKind(TypeCode::Mid(int(layout->typeCode))));
    object = m;
    if constexpr (kHasPins<V>) {
        for (int i = 0; i < layout->pins; ++i)
            rec.pin(m, 7 + 3 * i, i, PinAt(m->mv, i));
    }
    for (const RecordField<V>& f : layout->fields) {
        if (!detail::ReadField(rec, f, *m))
            return 11;
    }
    return layout->tail.decode ? layout->tail.decode(rec, *m) : 0;
}

} // namespace kal::forge
