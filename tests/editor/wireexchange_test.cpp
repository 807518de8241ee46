// Wires read from an exchange archive (a registered function's sheet) follow
// the ids and numbers their blocks were given on reading.
#include "editorshell.h"

#include "blocks/arith/addition.h"
#include "common/appstateguard.h"
#include "common/recordbytes.h"
#include "model/connect.h"
#include "platform/archive.h"

#include <QBuffer>

namespace {

class WireExchange : public EditorShell {
protected:
    // The wire stored, then read back into the diagram with the exchange
    // flag set.
    void readBack(CZNTConnect& stored, CZNTConnect& read)
    {
        const QByteArray bytes = kal::test::store(stored);
        AppStateGuard guard;
        // The tables are in force while a registered function's sheet is read.
        fbd()->mb_UserFuncRead = 1;
        QByteArray copy = bytes;
        QBuffer buffer(&copy);
        buffer.open(QIODevice::ReadOnly);
        kal::platform::Archive ar(&buffer, kal::platform::Archive::Mode::Load);
        ar.setDocument(fbd());
        ar.setFormat(kal::test::programFormat(true));
        read.Serialize(ar);
        fbd()->mb_UserFuncRead = 0;
    }
    int outPin(CZNTBlockItem* block)
    {
        for (int i = 0; i < block->mfi_GetNoOfPins(); ++i)
            if (!block->mfpC_GetPinObj(i)->mfb_IsInputPin())
                return i;
        return -1;
    }
};

} // namespace

// Block ends take the new id and number of their old ones; an input end
// keeps its number.
TEST_F(WireExchange, EndsFollowTheTranslationTables)
{
    std::vector<CZNTFuncAddition*> blocks;
    for (int i = 0; i < 4; ++i)
        blocks.push_back(addBlock<CZNTFuncAddition>({150 + 120 * i, 150}));
    const int out = outPin(blocks[0]);
    CZNTConnect stored(DocRect(), fbd());
    stored.mf_SetId(1);
    stored.mf_SetFromPin('B', 1, out);
    stored.mf_SetFromPinId(1);
    stored.mf_SetToPin('B', 2, 1);
    stored.mf_SetToPinId(2);
    stored.mfp_GetPoints() = {QPoint(10, 20), QPoint(50, 20)};
    fbd()->mC_OldIds = {1, 2};
    fbd()->mC_NewIds = {3, 4};
    fbd()->mC_OldNumbers = {1, 2};
    fbd()->mC_NewNumbers = {3, 4};

    CZNTConnect read(DocRect(), fbd());
    readBack(stored, read);
    EXPECT_EQ(read.mfi_GetFromId(), 3);
    EXPECT_EQ(read.mfi_GetToId(), 4);
    EXPECT_EQ(read.mfC_GetFrom().number, 3u);
    EXPECT_EQ(read.mfC_GetTo().number, 4u);

    CZNTConnect fromInput(DocRect(), fbd());
    fromInput.mf_SetId(2);
    fromInput.mf_SetFromPin('I', 5, 0);
    fromInput.mf_SetFromPinId(10005);
    fromInput.mf_SetToPin('B', 2, 2);
    fromInput.mf_SetToPinId(2);
    fromInput.mfp_GetPoints() = {QPoint(10, 40), QPoint(50, 40)};
    fbd()->mC_OldIds = {10005, 2};
    fbd()->mC_NewIds = {10005, 4};
    fbd()->mC_OldNumbers = {5, 2};
    fbd()->mC_NewNumbers = {7, 4};
    CZNTConnect readInput(DocRect(), fbd());
    readBack(fromInput, readInput);
    EXPECT_EQ(readInput.mfC_GetFrom().number, 5u) << "input numbers are not translated";
    EXPECT_EQ(readInput.mfi_GetToId(), 4);
    EXPECT_EQ(readInput.mfC_GetTo().number, 4u);
    fbd()->mC_OldIds.clear();
    fbd()->mC_NewIds.clear();
    fbd()->mC_OldNumbers.clear();
    fbd()->mC_NewNumbers.clear();
}
