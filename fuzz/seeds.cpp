// Writes the seed corpus of every fuzz target into $KAL_FUZZ_SEEDS/NAME/:
// programs of both series in each file version and one holding every block
// kind with the display manager and the LCD picture, whole program files,
// its code image, a catalogue, pictures and ".bmp" files, a function file,
// Boolean and formula texts, controller replies and modem answers.
#include "blocks/factory/blockfactory.h"
#include "common/schematicdrawings.h"
#include "forge/encode.h"
#include "fuzzsupport.h"
#include "kinds/blockkinds.h"
#include "model/controldisplay.h"
#include "model/doc.h"
#include "model/fbddoc.h"
#include "model/fbdwnd.h"
#include "model/hmidoc.h"
#include "model/oval.h"
#include "model/programfile.h"
#include "model/shape.h"
#include "model/sheetstorage.h"
#include "model/speclcdimg.h"
#include "model/userfunc.h"
#include "platform/archive.h"
#include "userfunc/regduserfunc.h"
#include "userfunc/usericon.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <cstdio>

namespace {

using kal::platform::Archive;

// Builds sample inputs, partly with the program's own model, encoder and storing code and partly
// from literal bytes, and passes them to seed, which files them in a folder per target below
// g_root. main must fill g_root before it calls a builder, because seed and programSeed form their
// paths from it. Program samples go through programSeed, which yields both the bare contents and
// the whole file, while codeImageSeed takes the generated code of the same program. A builder that
// cannot make a sample leaves it out and the run goes on.
QString g_root;

// The target's folder is made on demand, and opening for writing truncates, so a second run
// replaces a sample of the same name. A file that cannot be opened is skipped without a message.
void seed(const char* target, const QString& name, const QByteArray& bytes)
{
    const QString folder = QDir(g_root).filePath(QString::fromLatin1(target));
    QDir().mkpath(folder);
    QFile file(QDir(folder).filePath(name));
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

// The contents and the whole file of a program.
void programSeed(const QString& name, CZNTProgram& program)
{
    seed("contents", name, CZNTProgramFile::mfC_WriteContents(*program.mp_Hmi));
    // Saving works on a path and not on a buffer, so the whole file goes through NAME.kal directly
    // in the root and is read back to get its bytes.
    const QString path = QDir(g_root).filePath(name + ".kal");
    if (program.mp_Hmi->OnSaveDocument(path)) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            seed("programfile", name, file.readAll());
        QFile::remove(path);
    }
}

void newProgramSeeds()
{
    for (int type : {1, 5}) {
        for (int format : {0, 3, 2}) {
            // Format 2 is made for type 1 alone, which gives five programs: formats 0, 3 and 2 for
            // type 1, and 0 and 3 for type 5.
            if (format == 2 && type != 1)
                continue;
            CZNTProgram program = CZNTProgramFile::mfC_NewProgram(nullptr, type);
            if (!program)
                continue;
            program.mp_Fbd->mi_SaveFormat = format;
            programSeed(QStringLiteral("type%1-format%2").arg(type).arg(format), program);
        }
    }
}

// A saved image on the schematic: a group of a rectangle, an oval, a line and
// an embedded object drawn on it.
void addImageGroup(CHMIDoc& hmi)
{
    using namespace kal::testfakes;
    FileAsImage(hmi, {PlaceDrawing(hmi, new CZNTRect(DocRect(40, 40, 120, 90), &hmi)),
                      PlaceDrawing(hmi, new CZNTOval(DocRect(60, 50, 100, 80), &hmi)),
                      PlaceDrawing(hmi, new CZNTLine(DocRect(40, 100, 120, 100), &hmi)),
                      PlaceTextObject(hmi, DocRect(150, 40, 250, 100))});
}

// Every block kind of the palettes on the main sheet, a screen of the display
// manager with a display item, the LCD picture and a saved image.
void addEveryKind(CFBDDoc& fbd, CHMIDoc& hmi)
{
    int row = 0;
    for (const BlockKind& kind : BlockKinds()) {
        if (!kind.paletteCommand || kind.deviceLetter != 'B')
            continue;
        const int id = fbd.mfi_CreateBlockItemsId('B', 0);
        // Blocks stand in a grid of eight to a line, 80 apart across and 60 down. With row = 9 the
        // block is at x = 200 + 80 * 1 = 280 and y = 60 + 60 * 1 = 120.
        const QPoint at(200 + 80 * (row % 8), 60 + 60 * (row / 8));
        auto* block = dynamic_cast<CZNTBlockItem*>(
            kal::factory::mfpC_CreatePaletteObject(kind.paletteCommand, at, 'B', unsigned(id), &fbd));
        if (!block)
            continue;
        block->mf_SetId(id);
        // A block that the document refuses still belongs to this function and is deleted here; an
        // accepted one must not be touched that way.
        if (!fbd.mf_AddBlockItem(id, block))
            delete block;
        ++row;
    }
    const int screenId = fbd.mfi_CreateBlockItemsId('B', 0);
    auto* screen = new CZNTControlDisplay(QPoint(0, 0), unsigned(screenId), &fbd);
    screen->mf_SetId(screenId);
    screen->mf_SetWndId(CFBDDoc::kDispManagerWndId);
    if (!fbd.mf_AddBlockItem(screenId, screen))
        delete screen;
    ZNTDispManagerRow tableRow;
    tableRow.mi_Used = 1;
    // The row refers to the screen by its block id, so it has to carry the same number that the
    // screen was added under.
    tableRow.mi_CDPNum = screenId;
    fbd.mf_GetDispManagerTable().mC_Rows.push_back(tableRow);
    if (CZNTSpecLCDImg* lcd = hmi.mf_InsertSpecLCDImg())
        lcd->mf_SetLCDText("RUN 12:00");
    addImageGroup(hmi);
}

// The code image of a program as the decoder reads it: the controller type,
// the 256-byte header and the code without its trailing zeros.
void codeImageSeed(const QString& name, int type, CFBDDoc& fbd)
{
    __UserProgramInfo info;
    info.mi_TargetPLC = type;
    info.mC_ProgramName = "SEED";
    CEncode encode;
    encode.mf_GetmE_Virtual(fbd.mfpC_GetVirtualDevice());
    // The target type and the virtual device are set before this call. A result other than 1 means
    // there is no image to keep, so no sample is written.
    if (encode.mfi_GenerateExecuteCode(0, &info, *fbd.mf_GetBlockItemsMap(), fbd.mf_GetConnectItemsMap(), 1) != 1)
        return;
    QByteArray code(reinterpret_cast<const char*>(encode.mB_ExecuteCode.data()), CEncode::kCodeSize);
    while (!code.isEmpty() && code.back() == '\0')
        code.chop(1);
    // One type byte, 256 header bytes, then the code cut after its last non-zero byte: code ending
    // at index 99 gives 1 + 256 + 100 = 357 bytes.
    seed("codeimage", name,
         char(type) + QByteArray(reinterpret_cast<const char*>(encode.m_ExecuteParameter.mB_Bytes.data()), 256)
             + code);
}

void everyKindSeeds()
{
    for (int type : {1, 5}) {
        CZNTProgram program = CZNTProgramFile::mfC_NewProgram(nullptr, type);
        if (!program)
            continue;
        // Taken before addEveryKind changes the program, so this image shows the new program as it
        // was created. The second call below encodes the same program with the blocks in it;
        // swapping the steps would make both images alike.
        codeImageSeed(QStringLiteral("signals-type%1").arg(type), type, *program.mp_Fbd);
        addEveryKind(*program.mp_Fbd, *program.mp_Hmi);
        programSeed(QStringLiteral("every-kind-type%1").arg(type), program);
        codeImageSeed(QStringLiteral("every-kind-type%1").arg(type), type, *program.mp_Fbd);
    }
}

// A 256-colour ".bmp" of a grey ramp.
QByteArray grey8Bmp(int width, int height)
{
    kal::userfunc::BmpInfoHeader h;
    h.width = width;
    h.height = height;
    h.bitCount = 8;
    // Rows in a .bmp are padded to a multiple of four bytes. The 20 by 12 picture used below needs
    // no padding: 20 * 12 = 240 bytes.
    h.sizeImage = quint32(kal::userfunc::mfi_PaddedRowBytes(width, 8) * height);
    QByteArray table;
    // Each colour takes four bytes, three equal ones for grey and a zero, so the 256 entries fill
    // the 1024 bytes counted in the offset.
    for (int i = 0; i < 256; ++i)
        table += QByteArray(3, char(i)) + '\0';
    QByteArray rows(qsizetype(h.sizeImage), '\0');
    // The conversion to char keeps the low eight bits, so the ramp wraps: index 36 gives 252 and
    // index 37 gives 259 - 256 = 3.
    for (qsizetype i = 0; i < rows.size(); ++i)
        rows[i] = char(i * 7);
    const quint32 offset = 14 + 40 + 1024;
    QByteArray file("BM");
    // Total size, a zero and the offset of the rows complete the 14-byte file header after "BM".
    // For 20 by 12 the offset is 1078 and the size 1318. The values are copied in the machine's
    // byte order, which matches the format on a little-endian machine.
    for (quint32 v : {offset + h.sizeImage, 0u, offset})
        file += QByteArray(reinterpret_cast<const char*>(&v), 4);
    return file + h.mfC_Bytes() + table + rows;
}

void pictureSeeds()
{
    std::unique_ptr<CZNTUserDIB> blank(CZNTUserDIB::mfs_Blank(48, 36));
    // Two bytes precede the picture itself. Here they are 48 and 36, the size of the blank
    // picture; in the next sample they are 16 and 16, which differ from its 20 by 12.
    seed("bmp", "blank-16", QByteArray("\x30\x24", 2) + blank->mfC_BmpFileBytes());
    seed("bmp", "grey-256", QByteArray("\x10\x10", 2) + grey8Bmp(20, 12));
    // The picture target picks its reader by the parity of the first byte: 0 leads to a single
    // picture, and the 1 before the icon's bytes below leads to an icon.
    seed("picture", "blank-16", '\0' + kal::fuzz::StoredBytes(*blank));
    CZNTUserDIB grey;
    if (grey.mfb_LoadBmpBytes(grey8Bmp(20, 12), 24, 12))
        seed("picture", "grey-256", '\0' + kal::fuzz::StoredBytes(grey));
    CZNTUserIcon icon(3);
    icon.mfb_SetStateDIB(CZNTUserDIB::mfs_Blank(48, 36), 0);
    icon.mfb_SetStateDIB(CZNTUserDIB::mfs_Blank(48, 36), 1);
    seed("picture", "icon-two-states", '\1' + kal::fuzz::StoredBytes(icon));
}

// A registered function's file: its head and a sheet with a gate between its
// input and its output.
void rufSeed()
{
    CZNTProgram program = CZNTProgramFile::mfC_NewProgram(nullptr, 5);
    if (!program)
        return;
    CFBDDoc& fbd = *program.mp_Fbd;
    const int id = fbd.mfi_CreateBlockItemsId('F', 0);
    // The number ties the function to its sheet: id 9900 gives 1. The block, the sheet and the
    // gate's window id must all use it, and the function-file target derives it the same way.
    const int number = id - 9899;
    auto* function = new CZNTUserFunc(QPoint(200, 100), number, 1, 0, 1, 0, CZNTUserFunc::mfi_IconHeightFor(1, 1), &fbd);
    CFBDWnd* sheet = fbd.mfpC_NewFbdWnd(number, 1, 0, 1, 0);
    if (!sheet || !fbd.mf_AddBlockItem(id, function)) {
        delete function;
        return;
    }
    const BlockKind* gate = FindBlockKind(TypeCode::And);
    const int gateId = fbd.mfi_CreateBlockItemsId('B', 0);
    // If the gate's kind is not found or its block is not made, the sheet is stored without a
    // gate.
    if (auto* block = gate ? dynamic_cast<CZNTBlockItem*>(kal::factory::mfpC_CreatePaletteObject(
                                 gate->paletteCommand, QPoint(150, 100), 'B', unsigned(gateId), &fbd))
                           : nullptr) {
        block->mf_SetId(gateId);
        block->mf_SetWndId(number);
        if (!fbd.mf_AddBlockItem(gateId, block))
            delete block;
    }
    CZNTRegdUserFunc head;
    // The head must agree with the sheet stored after it: one bit input and one bit output, as
    // given to the function and its sheet above, with one entry in each list of kinds.
    head.mf_SetBitInputCount(1);
    head.mf_SetBitOutputCount(1);
    head.m_RegdInputKinds = {1};
    head.m_RegdOutputKinds = {1};
    head.mf_SetFileVersion(350);
    head.mf_SetSubVersion(350);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    try {
        Archive ar(&buffer, Archive::Mode::Store);
        ar.setDocument(&fbd);
        // The head is already filled in here, so its sheet format can be set before anything is
        // written. A reader has to load the head first to learn it.
        ar.setFormat(head.mfo_SheetFormat());
        head.Serialize(ar);
        CZNTSheetStorage::mfb_SerializeUserFunc(*sheet, ar);
    } catch (const kal::platform::ArchiveError&) {
        // The buffer may hold half a function at this point, so it is dropped and not filed.
        return;
    }
    seed("ruf", "gate", buffer.data());
}

} // namespace

int main()
{
    kal::fuzz::Start();
    g_root = qEnvironmentVariable("KAL_FUZZ_SEEDS");
    // An unset variable also reads as empty. QDir takes an empty path as the current directory, so
    // going on would scatter the samples there.
    if (g_root.isEmpty()) {
        std::fprintf(stderr, "set KAL_FUZZ_SEEDS to the corpus folder\n");
        return 1;
    }
    newProgramSeeds();
    everyKindSeeds();
    pictureSeeds();
    rufSeed();
    // The second button has a name outside ASCII and no BitmapOff entry, so the sample also covers
    // a key that is absent.
    const QByteArray catalogue = "[Button Info]\r\nButton Count=2\r\nButton1=PUMP 1\r\nController Type1=0\r\n"
                                 "BitmapOff1=PUMP 1\r\nButton2=\xCD\xC0\xD1\xCE\xD1\r\nController Type2=3\r\n"
                                 "[Exported Userfunc Info]\r\nFile Count=1\r\nFile Name1=PUMP 1\r\n";
    seed("catalogue", "two-functions", catalogue);
    seed("profile", "catalogue", "[General]\r\nButton Count=2\r\n[Button1]\r\nName=PUMP 1\r\nComment=pump\r\n"
                                 "[Button2]\r\nName=\xCD\xC0\xD1\xCE\xD1\r\n");
    seed("boolexpr", "and-or", "Z=A*B+!C");
    seed("boolexpr", "nested", "!Z=((A+B)*(!C+D))^A");
    // The length is given because the bytes contain zeros: without it the literal would end after
    // its first byte. The formula text follows these eight bytes.
    seed("formula", "arith", QByteArray("\x01\x00\x02\x00\x03\x00\x04\x00", 8) + "(A+B)*C/D-A%B");
    seed("formula", "signs", QByteArray("\x00\x80\xFF\xFF\x00\x00\x00\x00", 8) + "-A/B+(-C)");
    seed("linkreply", "data", QByteArray("\x32\x02\x02\x03\x32\x01\x02\x03\x35\x00", 10));
    // These replies need explicit lengths too. The three-byte ones would otherwise shrink to one
    // byte, and this one would lose its final zero.
    seed("linkreply", "ack", QByteArray("\x10\x00\x06", 3));
    seed("linkreply", "refused", QByteArray("\x10\x00\x15", 3));
    seed("modem", "ok", "ATZ\r\r\nOK\r\n");
    // Two bytes that are not text follow the connect line, as when data arrives right behind the
    // modem's answer.
    seed("modem", "connect", "ATDT5551234\r\r\nCONNECT 9600\r\n\x02\x10");
    seed("modem", "busy", "\r\nBUSY\r\n");
    seed("modem", "ring-no-carrier", "RING\r\n\r\nNO CARRIER\r\nERROR\r\n");
    return 0;
}
