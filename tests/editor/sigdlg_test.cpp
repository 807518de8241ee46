// The signal dialog: its title for each kind of signal and gate, and the
// double-click on the sheet that opens it.
#include "editorshell.h"

#include "blocks/logic/gates.h"
#include "editor/sigdlg.h"
#include "model/sig.h"
#include "platform/strings.h"

#include <QCheckBox>
#include <QLineEdit>

namespace {

using kal::platform::LoadString;

// Titles are asked from the static mfs_TitleOf without opening a dialog. The double-click test
// goes through the sheet's viewport, and a script runs inside the dialog.
class SigDlg : public EditorShell {
protected:
    // The signal lives on the stack and is never added to the document; the document passed to it
    // carries the controller type the caller has just set.
    QString titleOf(const QByteArray& icon, unsigned letter, unsigned number, int kind = 0)
    {
        CZNTSig sig(QPoint(100, 100), icon, letter, number, 0, kind, fbd());
        return CZNTSigDlg::mfs_TitleOf(&sig);
    }
    void doubleClick(QPoint doc) { QTest::mouseDClick(port(), Qt::LeftButton, {}, client(doc)); }
};

TEST_F(SigDlg, TitlesNameTheSignal)
{
    struct Case {
        QByteArray icon;
        unsigned letter, number;
        int kind, plcType;
        QString title;
    };
    // In the vacant rows the number has two digits, and expansion signals count from one again: J9
    // on type 4 reads EI01, P7 reads EO01. K9 and M25 lie outside the named keys and bits and give
    // an empty title.
    const Case cases[] = {
        {"OUTPUT S", 'O', 2, 1, 3, LoadString(13014)},
        {"ANALOG INPUT PT100", 'I', 1, 0, 3, LoadString(61969)},
        {"SOMETHING ELSE", 'B', 5, 0, 3, QStringLiteral("Signal Dialog")},
        {"VACANT WHITE", 'I', 3, 0, 3, LoadString(13275) + QStringLiteral(" I03")},
        {"VACANT WHITE", 'J', 9, 0, 4, LoadString(13333) + QStringLiteral(" EI01")},
        {"VACANT WHITE", 'I', 12, 0, 6, LoadString(13275) + QStringLiteral(" I12")},
        {"VACANT WHITE", 'P', 7, 1, 4, LoadString(13334) + QStringLiteral(" EO01")},
        {"KEY", 'K', 8, 0, 3, LoadString(13159)},
        {"KEY", 'K', 9, 0, 3, QString()},
        {"BIT", 'M', 21, 0, 3, LoadString(61973)},
        {"BIT", 'M', 16, 0, 3, LoadString(61974)},
        {"BIT", 'M', 25, 0, 3, QString()},
        {"OUT", 'N', 4, 1, 3, LoadString(61498)},
        {"LINK", 'A', 1, 1, 3, LoadString(13287)},
        {"LINK", 'E', 1, 0, 3, LoadString(13285)},
    };
    for (const Case& c : cases) {
        fbd()->mf_SetTargetPLC(unsigned(c.plcType));
        // The letter is held as unsigned, so without the cast a failure would print 73 instead of
        // I.
        EXPECT_EQ(titleOf(c.icon, c.letter, c.number, c.kind), c.title) << c.icon.constData() << char(c.letter) << c.number;
    }
    auto* gate = addBlock<CZNTFuncAnd>({150, 110});
    EXPECT_EQ(CZNTSigDlg::mfs_TitleOf(gate), LoadString(13037));
}

TEST_F(SigDlg, ADoubleClickOnAGateOrASignalOpensTheDialog)
{
    auto* gate = addBlock<CZNTFuncAnd>({150, 110});
    QString title;
    bool numberBoxEnabled = false;
    // The script is set before the double-click, because the dialog runs inside that call; the
    // captured locals are filled by the time it returns.
    whenDialog([&](QDialog* d) {
        title = d->windowTitle();
        auto* box = d->findChild<QCheckBox*>(QStringLiteral("IDC_8114"));
        numberBoxEnabled = box && box->isEnabled();
        // A missing box leaves numberBoxEnabled false, so the test fails at its expectation
        // instead of on a null pointer.
        if (box)
            box->setChecked(false);
        d->findChild<QLineEdit*>(QStringLiteral("IDC_8025"))->setText(QStringLiteral("Pump"));
        d->accept();
    });
    doubleClick(gate->mfC_GetIconPos() + QPoint(18, 24));
    EXPECT_EQ(title, LoadString(13037));
    EXPECT_TRUE(numberBoxEnabled);
    EXPECT_EQ(gate->mfC_GetComment(), QByteArray("Pump"));
    EXPECT_EQ(gate->mfb_GetSigNumDspFlag(), 0);

    CZNTBlockItem* input = placeInSlot(20201, 'I', 3);
    ASSERT_TRUE(input && !input->mfb_IsVacantSig());
    bool numberBoxChecked = false;
    whenDialog([&](QDialog* d) {
        auto* box = d->findChild<QCheckBox*>(QStringLiteral("IDC_8114"));
        numberBoxEnabled = box->isEnabled();
        numberBoxChecked = box->isChecked();
        d->accept();
    });
    doubleClick(slotCentre('I', 3));
    // Unlike the gate's, an input's number box is locked in the checked state, so OK leaves the
    // display flag at 1.
    EXPECT_FALSE(numberBoxEnabled);
    EXPECT_TRUE(numberBoxChecked);
    EXPECT_EQ(input->mfb_GetSigNumDspFlag(), 1);
}

} // namespace
