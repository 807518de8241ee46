// A sheet as the program file keeps it, and as a registered function's file
// keeps it: the fields in their order, what only the newer formats hold, and
// what reading puts right in a file that disagrees with itself.
#include "acceptuserfunc.h"
#include "editorshell.h"

#include "appstate/commandids.h"
#include "blocks/logic/gates.h"
#include "common/fbdwiring.h"
#include "common/recordbytes.h"
#include "common/savereopen.h"
#include "model/connect.h"
#include "model/fbdbaserect.h"
#include "model/sheetstorage.h"
#include "platform/archive.h"

#include <QBuffer>
#include <QFile>
#include <QSpinBox>
#include <QtEndian>

#include <utility>

namespace {

qint32 storedInt(const QByteArray& b, int at) { return qFromLittleEndian<qint32>(b.constData() + at); }

class StoredSheet : public EditorShell {
protected:
    // The bytes of `sheet` in the program file's form (or a registered
    // function's) at file version `version`.
    static QByteArray written(CFBDWnd* sheet, int version, bool userFunc = false, int exchange = 0)
    {
        const int versionBefore = std::exchange(kal::test::recordFileVersion(), version);
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        {
            kal::platform::Archive ar(&buffer, kal::platform::Archive::Mode::Store);
            ar.setDocument(sheet->mfpC_GetDocument());
            ar.setFormat(kal::test::programFormat(exchange != 0));
            if (userFunc)
                CZNTSheetStorage::mfb_SerializeUserFunc(*sheet, ar);
            else
                CZNTSheetStorage::mf_Serialize(*sheet, ar);
        }
        kal::test::recordFileVersion() = versionBefore;
        return buffer.data();
    }
    // A user function with the given pin counts, placed with the new-function tool.
    CZNTBlockItem* placeUserFunc(QPoint at, int bitIn, int wordIn, int bitOut, int wordOut)
    {
        whenDialog([=](QDialog* d) {
            d->findChild<QSpinBox*>("IDC_8433")->setValue(bitIn);
            d->findChild<QSpinBox*>("IDC_8443")->setValue(wordIn);
            d->findChild<QSpinBox*>("IDC_8436")->setValue(bitOut);
            d->findChild<QSpinBox*>("IDC_8445")->setValue(wordOut);
            d->accept();
        });
        return LastUserFunc(fbd(), placeFromPalette(kal::app::cmd::NewUserFunc, at));
    }
    QString file(const char* name) const { return home.path() + "/" + name; }
};

// The program file's form: totals, the expansion counts only from version
// 300 on a main sheet of the second series, placement, scroll and show
// state, and the name last only where the newer fields are.
TEST_F(StoredSheet, TheProgramFileFormHoldsItsFieldsInOrder)
{
    sheet()->mf_SetWndName("MAIN");
    int inputs = 0, outputs = 0, expIn = 0, expOut = 0;
    sheet()->mf_GetIoCounts(inputs, outputs);
    sheet()->mf_GetExpansionCounts(expIn, expOut);

    const QByteArray now = written(sheet(), 350);
    const DocRect placed = sheet()->mfC_GetFramePlacement();
    EXPECT_EQ(storedInt(now, 0), inputs);
    EXPECT_EQ(storedInt(now, 4), outputs);
    EXPECT_EQ(storedInt(now, 8), expIn);
    EXPECT_EQ(storedInt(now, 12), expOut);
    EXPECT_EQ(DocRect(storedInt(now, 16), storedInt(now, 20), storedInt(now, 24), storedInt(now, 28)), placed);
    EXPECT_EQ(storedInt(now, 32), sheet()->mfC_GetScroll().x());
    EXPECT_EQ(storedInt(now, 36), sheet()->mfC_GetScroll().y());
    EXPECT_EQ(storedInt(now, 40), sheet()->mfi_GetShowState());
    EXPECT_TRUE(now.endsWith(QByteArray("\x04MAIN")));

    const QByteArray v250 = written(sheet(), 250);
    EXPECT_EQ(DocRect(storedInt(v250, 8), storedInt(v250, 12), storedInt(v250, 16), storedInt(v250, 20)), placed);
    EXPECT_TRUE(v250.endsWith(QByteArray("\x04MAIN")));
    EXPECT_FALSE(written(sheet(), 150).endsWith(QByteArray("\x04MAIN")));
    EXPECT_TRUE(written(sheet(), 150, false, 1).endsWith(QByteArray("\x04MAIN")));
    // Writing in an earlier form moves nothing on the sheet.
    EXPECT_EQ(sheet()->mfpC_GetBaseRect()->mfC_GetRect().left, CFBDWnd::kStandardFrame.left);
}

// A registered function's form has no expansion counts and always the name.
TEST_F(StoredSheet, TheFunctionFileFormHasNoExpansionCountsAndItsName)
{
    ASSERT_TRUE(placeUserFunc({200, 150}, 2, 1, 1, 0));
    CFBDWnd* sub = fbd()->mfpC_GetFBDWindow(1);
    ASSERT_TRUE(sub);
    sub->mf_SetWndName("SUB");
    const QByteArray bytes = written(sub, 150, true);
    EXPECT_EQ(storedInt(bytes, 0), 3);
    EXPECT_EQ(storedInt(bytes, 4), 1);
    const DocRect placed = sub->mfC_GetFramePlacement();
    EXPECT_EQ(DocRect(storedInt(bytes, 8), storedInt(bytes, 12), storedInt(bytes, 16), storedInt(bytes, 20)), placed);
    EXPECT_EQ(storedInt(bytes, 32), sub->mfi_GetShowState());
    EXPECT_TRUE(bytes.endsWith(QByteArray("\x03SUB")));
}

// Reading puts right what the file gets wrong: wires stored without an id
// go (a lost output-pin wire is told once per opening), pins that name a
// wire the file does not hold are freed; the pin counts come from the slots.
TEST_F(StoredSheet, ReadingDropsWiresWithoutAnIdAndFreesPinsOfMissingWires)
{
    CZNTBlockItem* uf = placeUserFunc({200, 150}, 1, 1, 1, 0);
    ASSERT_TRUE(uf);
    CFBDWnd* sub = fbd()->mfpC_GetFBDWindow(1);
    ASSERT_TRUE(sub);
    sub->mf_SetWndName("Pumpe");
    auto* gate = addBlock<CZNTFuncAnd>({220, 100}, 1);
    CZNTBlockItem* in = fbd()->mfpC_GetBlockItem(40001);
    CZNTBlockItem* out = fbd()->mfpC_GetBlockItem(50001);
    ASSERT_TRUE(in && out);
    CZNTConnect* good = kal::testfakes::AddWire(*fbd(), in, 0, gate, 0);
    CZNTConnect* kept = kal::testfakes::AddWire(*fbd(), gate, 4, out, 0);
    // Two wires without an id, from the output pin signal's pin 1.
    for (int key : {900, 901}) {
        auto* w = new CZNTConnect(DocRect(), fbd());
        w->mf_SetId(-1);
        w->mf_SetWndId(1);
        w->mf_SetFromPin('O', 1, 1);
        w->mf_SetFromPinId(50001);
        w->mf_SetToPin('B', gate->mfui_GetDeviceNo(), 2);
        w->mf_SetToPinId(gate->mfi_GetId());
        w->mfp_GetPoints() = {QPoint(100, 20), QPoint(140, 20)};
        fbd()->mf_GetConnectItemsMap().SetAt(quint16(key), w);
    }
    // A pin naming a wire that is nowhere.
    fbd()->mb_ChangingIds = 1;
    gate->mfpC_GetPinObj(3)->mf_SetPinConnect(777);
    fbd()->mb_ChangingIds = 0;
    const int goodId = good->mfi_GetId(), keptId = kept->mfi_GetId(), gateId = gate->mfi_GetId();

    const QString path = file("stored.kal");
    messages.clear();
    ASSERT_TRUE(SaveCloseAndReopen(shell, path));
    ASSERT_EQ(messages.ids(), QList<unsigned>{61771});
    EXPECT_EQ(messages.last().icon, kal::platform::MessageIcon::Error);
    sub = fbd()->mfpC_GetFBDWindow(1);
    ASSERT_TRUE(sub);
    EXPECT_FALSE(fbd()->mf_GetConnectItemsMap().Lookup(900));
    EXPECT_FALSE(fbd()->mf_GetConnectItemsMap().Lookup(901));
    EXPECT_TRUE(fbd()->mfpC_GetConnectObj(goodId));
    EXPECT_TRUE(fbd()->mfpC_GetConnectObj(keptId));
    CZNTBlockItem* gateRead = fbd()->mfpC_GetBlockItem(gateId);
    ASSERT_TRUE(gateRead);
    EXPECT_EQ(gateRead->mfpC_GetPinObj(0)->mfi_GetRawWireId(), goodId);
    EXPECT_EQ(gateRead->mfpC_GetPinObj(2)->mfi_GetRawWireId(), -1);
    EXPECT_EQ(gateRead->mfpC_GetPinObj(3)->mfi_GetRawWireId(), -1);
    EXPECT_EQ(sub->mfC_GetWndName(), QByteArray("Pumpe"));
    EXPECT_EQ(sub->mfi_GetBitInputs(), 1);
    EXPECT_EQ(sub->mfi_GetWordInputs(), 1);
    EXPECT_EQ(sub->mfi_GetBitOutputs(), 1);
    EXPECT_EQ(sub->mfi_GetWordOutputs(), 0);
    EXPECT_EQ(sub->mfC_GetPinOrder(), (QList<qint32>{40001, 40002, 50001}));

    // Opening the file again tells it again.
    shell.OnFileClose();
    messages.clear();
    ASSERT_TRUE(shell.OpenDocumentFile(path));
    EXPECT_EQ(messages.ids(), QList<unsigned>{61771});
}

// A file whose function sheet has slots of an unknown letter: opening it
// neither crashes nor hangs, and the main sheet is there.
TEST_F(StoredSheet, ASheetWhoseSlotsHaveAnUnknownLetterIsGivenUp)
{
    ASSERT_TRUE(placeUserFunc({200, 150}, 1, 0, 1, 0));
    const QString path = file("damaged.kal");
    ASSERT_TRUE(SaveAs(shell, path));
    shell.OnFileClose();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray bytes = f.readAll();
    f.close();
    // The function sheet's two slots are the last I1 and O1 records.
    for (char letter : {'I', 'O'}) {
        const QByteArray slot = QByteArray(1, letter) + QByteArray("\0\0\0\x01\0\0\0\x01\0\0\0", 11);
        const qsizetype at = bytes.lastIndexOf(slot);
        ASSERT_GE(at, 0);
        bytes[at] = 'X';
    }
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    messages.clear();
    const bool opened = shell.OpenDocumentFile(path);
    if (opened) {
        ASSERT_TRUE(sheet());
        EXPECT_TRUE(fbd()->mfpC_GetBlockItem(10001));
    } else {
        EXPECT_FALSE(messages.ids().isEmpty());
    }
}

} // namespace
