/*
 * Makes controller code images from random programs or files, and builds programs back from them.
 * WriteImage encodes a seeded program, ReadBack decodes an image into a new one, and SameAsImage
 * decodes the image afresh to compare it with a document. New programs all use one shared set of
 * services.
 */
#include "common/readbackimage.h"

#include "common/randomprogram.h"
#include "common/testservices.h"

#include "app/midreaders.h"
#include "forge/decode.h"
#include "forge/encode.h"
#include "forge/fbdmidcomp.h"
#include "model/fbddoc.h"
#include "model/hmidoc.h"
#include "online/plcaccess.h"
#include "online/plcreader.h"
#include "wizard/apply/wizardapply.h"

#include <QFile>

#include <random>

namespace kal::testfakes {

namespace {

// The services point at the applier and code size beside them, so a copy of this struct would
// still point into the original.
struct ProgramServices {
    ProgramServices()
    {
        services.mp_WizardApplier = &applier;
        services.mp_CodeSize = &codeSize;
        reader.mf_Serve(services);
    }
    CZNTWizardResultApplier applier;
    ScriptedCodeSize codeSize;
    kal::app::MidSourceReader reader;
    CZNTServices services;
};

ProgramServices& programServices()
{
    // Made on first use and kept until the process exits, so the pointer ReadBackServices gives
    // out outlives the programs using it.
    static ProgramServices s;
    return s;
}

// The image goes into the decoder's buffers, as a read-out leaves it.
void loadImage(CDecode& decode, const CodeImage& image)
{
    decode.mf_WriteHeader(image.header.data(), int(image.header.size()));
    decode.mf_WriteExeCode(image.code.data(), int(image.code.size()));
    decode.mf_SetPLCType(image.type);
}

} // namespace

CZNTServices* ReadBackServices()
{
    return &programServices().services;
}

namespace {

// A new program of a controller type whose documents snap as `grid`.
CZNTProgram newProgramOn(int type, const CZNTGrid& grid)
{
    CZNTProgram program = CZNTProgramFile::mfC_NewProgram(ReadBackServices(), type);
    // Both documents get the grid here, before any block is placed on them.
    program.mp_Fbd->mfr_Grid() = grid;
    program.mp_Hmi->mfr_Grid() = grid;
    return program;
}

} // namespace

bool WriteImage(int type, int blocks, unsigned seed, CodeImage& image, const CZNTGrid& grid)
{
    CZNTProgram program = newProgramOn(type, grid);
    std::mt19937 random(seed);
    BuildRandomProgram(*program.mp_Fbd, random, blocks);
    CFBDDoc& doc = *program.mp_Fbd;
    doc.mf_GenerateMapsForForge();
    CEncode encode;
    const bool made = CZNTPLCAccess().mfb_GenerateCode(encode, doc, 0, 1);
    // Runs, like the close after it, before the result is looked at, so a refused program is
    // cleaned up too.
    doc.mf_UpdateAfterForge();
    program.mf_Close();
    if (!made)
        return false;
    const auto& header = encode.m_ExecuteParameter.mB_Bytes;
    image = {type, {header.begin(), header.begin() + CEncode::kHeaderSize},
             {encode.mB_ExecuteCode.begin(), encode.mB_ExecuteCode.begin() + CEncode::kCodeSize}};
    return true;
}

bool ReadImageFile(const QString& path, CodeImage& image)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    const int header = CEncode::kHeaderSize;
    // A file with no code bytes passes and gives a code of zeros; one byte more than the full code
    // size is refused.
    if (bytes.size() < 1 + header || bytes.size() > 1 + header + CEncode::kCodeSize)
        return false;
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.constData());
    image.type = data[0];
    image.header.assign(data + 1, data + 1 + header);
    image.code.assign(data + 1 + header, data + bytes.size());
    // Puts back the zeros left off: a file with 10 code bytes gets kCodeSize - 10 zeros.
    image.code.resize(CEncode::kCodeSize, 0);
    return true;
}

CZNTProgram ReadBack(CZNTPLCReader& reader, const CodeImage& image, const CZNTGrid& grid)
{
    loadImage(reader.mfr_Decoder(), image);
    CZNTProgram program = newProgramOn(image.type, grid);
    // Success is 0 here but 1 from mfi_BuildDocument below.
    if (reader.mfi_Decode() != 0)
        return {};
    reader.mp_Doc = program.mp_Fbd.get();
    if (reader.mfi_BuildDocument() != 1)
        return {};
    return program;
}

bool SameAsImage(CFBDDoc& doc, const CodeImage& image)
{
    CDecode decode;
    loadImage(decode, image);
    CMidBlockMap mids;
    CMidConnectMap midWires;
    __UserProgramInfo info;
    info.mi_TargetPLC = decode.mfi_GetPLCType();
    if (decode.mfi_DecodeToMiddle(info, mids, midWires) != 0) {
        // The document's maps are not made yet, so only the middle code needs freeing.
        decode.mf_FreeAllMiddleCode();
        return false;
    }
    doc.mf_GenerateMapsForForge();
    const int differs = CFBDMidComp().mfi_CompareFBDMid(*doc.mf_GetBlockItemsMap(), doc.mf_GetConnectItemsMap(), mids, midWires, 1);
    // Freed only after the comparison, which reads the decoded maps.
    decode.mf_FreeAllMiddleCode();
    doc.mf_UpdateAfterForge();
    // The comparison gives 1 for a difference.
    return differs != 1;
}

} // namespace kal::testfakes
