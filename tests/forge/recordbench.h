#pragma once
// A new program of one controller type whose blocks come from the palette as
// the editor makes them (a block's object id is its number), and the record
// one block encodes to: the bench of the code-generation tests that start
// from real diagram blocks.
#include "blocks/factory/blockfactory.h"
#include "forge/encode.h"
#include "forgetest.h"
#include "model/blockitem.h"
#include "model/fbddoc.h"
#include "model/programfile.h"
#include "model/register.h"

#include <gtest/gtest.h>

namespace forgetest {

struct RecordBench {
    CZNTProgram program;
    CFBDDoc* doc = nullptr;
    int type;

    explicit RecordBench(int plcType) : type(plcType)
    {
        RegisterModelClasses();
        program = CZNTProgramFile::mfC_NewProgram(nullptr, plcType);
        doc = program.mp_Fbd.get();
    }
    ~RecordBench() = default;
    RecordBench(const RecordBench&) = delete;
    RecordBench& operator=(const RecordBench&) = delete;

    // A block from the palette whose object id is its number.
    template <class T = CZNTBlockItem>
    T* Block(int paletteId, unsigned number)
    {
        auto* item = static_cast<CZNTBlockItem*>(
            kal::factory::mfpC_CreatePaletteObject(paletteId, QPoint(200, 40 * int(number)), 'B', number, doc));
        EXPECT_NE(item, nullptr) << paletteId;
        item->mf_SetId(int(number));
        item->mf_SetWndId(0);
        doc->mf_AddBlockItem(int(number), item);
        return static_cast<T*>(item);
    }
    // The record of one block as an online change encodes it, as hex, or
    // "error N" / "none".
    QString Record(CZNTBlockItem* block)
    {
        CEncode encode;
        encode.mf_SetPLCType(type);
        std::uint8_t dest[256] = {};
        const int n = encode.mfi_EncodePLCSingleObject(block, dest);
        if (n == 0)
            return encode.mui_CGError ? QStringLiteral("error %1").arg(encode.mui_CGError) : QStringLiteral("none");
        EXPECT_EQ(dest[2], n) << "the length byte";
        return Hex(dest, n);
    }
};

} // namespace forgetest
