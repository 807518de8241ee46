// Replace signals: the checks of the dialog, and a block renumbered in
// the program through the Tools menu command.
#include "editorshell.h"

#include "appstate/commandids.h"
#include "blocks/logic/gates.h"
#include "editor/replacesignalsdlg.h"

#include <QLineEdit>

namespace {

// Runs the signal check directly on pairs of names, then the whole command through its dialog. The
// check returns 0 or a message number and tells through its last argument which of the two fields
// is at fault. Both tests need the first block added to get number 1.
class ReplaceSignals : public EditorShell {};

TEST_F(ReplaceSignals, TheChecksNameTheFirstFault)
{
    auto* five = addBlock<CZNTFuncAnd>({150, 110});
    ASSERT_EQ(five->mfi_GetId(), 1);
    auto* other = addBlock<CZNTFuncAnd>({300, 110});
    struct Case {
        QString source, destination;
        unsigned message;
        bool atSource;
    };
    const QString b1 = QStringLiteral("B1"), b2 = QStringLiteral("B%1").arg(other->mfi_GetId());
    // Order matters where both names are wrong: an empty source with B3x gives the destination's
    // message, with B3 it gives 61975 at the source. A well-formed name without a block, such as
    // B9 or F100, gives 61976, while F101 is out of range and gives 61975.
    const Case cases[] = {
        {b1, "b7", 0, false},       {b1, "F7", 61996, false}, {b1, "B1", 61979, false},
        {"B0", "B3", 61975, true},  {"B201", "B3", 61975, true}, {"F100", "F3", 61976, true},
        {"F101", "F3", 61975, true}, {"B1x", "B3", 61975, true}, {"Q5", "Q6", 61975, true},
        {"", "B3", 61975, true},    {b1, "", 61978, false},   {b1, b2, 61977, false},
        {"B9", "B3", 61976, true},  {b1, "B0", 61978, false}, {"", "B3x", 61978, false},
    };
    for (const Case& c : cases) {
        // Starts as the opposite of the expected answer, so a check that leaves it unset fails.
        bool atSource = !c.atSource;
        EXPECT_EQ(CZNTReplaceSignalsDlg::mfui_CheckSignals(fbd(), c.source, c.destination, atSource), c.message)
            << c.source.toStdString() << " " << c.destination.toStdString();
        if (c.message) {
            EXPECT_EQ(atSource, c.atSource) << c.source.toStdString();
        }
    }
    // The first series has 64 block numbers.
    fbd()->mf_SetTargetPLC(0);
    bool atSource = false;
    EXPECT_EQ(CZNTReplaceSignalsDlg::mfui_CheckSignals(fbd(), b1, QStringLiteral("B65"), atSource), 61978u);
}

TEST_F(ReplaceSignals, TheCommandRenumbersTheBlock)
{
    auto* block = addBlock<CZNTFuncAnd>({150, 110});
    const int id = block->mfi_GetId();
    whenDialog([](QDialog* d) {
        d->findChild<QLineEdit*>(QStringLiteral("IDC_8584"))->setText(QStringLiteral("B1"));
        d->findChild<QLineEdit*>(QStringLiteral("IDC_8080"))->setText(QStringLiteral("b7"));
        d->accept();
    });
    ASSERT_EQ(id, 1);
    shell.mfpC_MainFrame()->mf_OnCommand(cmd::ReplaceSignals);
    EXPECT_FALSE(fbd()->mfpC_GetBlockItem(1));
    // The same object must be found under the new key, and its own number must agree with that
    // key.
    EXPECT_EQ(fbd()->mfpC_GetBlockItem(7), block);
    EXPECT_EQ(block->mfui_GetDeviceNo(), 7u);
    EXPECT_TRUE(fbd()->IsModified());
}

} // namespace
