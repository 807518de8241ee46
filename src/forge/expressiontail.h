#pragma once
// The tail of a record that ends in an expression: its tokens from the
// record's fixed head to its end, one per character but blanks
// (exprtokens.h). The Boolean block's and the calculation block's records
// write, read and compare theirs the same way.
#include "forge/blockrecords.h"
#include "forge/exprtokens.h"
#include "forge/recordframe.h"
#include "forge/recordlayout.h"
#include "forge/recordreader.h"

#include <QByteArray>

namespace kal::forge {

// The tail of the expression `Text` after a head of `From` bytes, by the
// token table `Table`: written only when `Check` takes it (else refused with
// its error), read back only when it is one the program could write again
// (else 11), and equal to a block's whatever its blanks (else `Code`).
template <class V, QByteArray V::*Text, int From, const char* Table, int (*Check)(QByteArray&, EncodeContext&), int Code>
constexpr RecordTail<V> ExpressionTail()
{
    RecordTail<V> tail;
    tail.encode = [](const V& v, RecordBuilder& r, EncodeContext& ctx, int) {
        QByteArray text = v.*Text;
        if (!Check(text, ctx))
            return 0;
        int length = From;
        for (char c : text) {
            if (c != ' ')
                r.byte(length++, TokenOf(Table, c));
        }
        return length;
    };
    tail.decode = [](const RecordReader& rec, CMidFunc<V>& m) {
        if (!rec.tokens(From, Table, m.mv.*Text))
            return 11;
        return ExpressionWritable(m.mv.*Text, Check) ? 0 : 11;
    };
    tail.compare = [](const V& mid, const V& block, int) { return mid.*Text == Squeezed(block.*Text) ? 0 : Code; };
    return tail;
}

} // namespace kal::forge
