// A display block fed by a word block keeps the value of its source in its
// record: taken when the wire is drawn, refreshed when a dialog changes the
// source.
#include "blocks/display/display.h"
#include "common/fbdwiring.h"
#include "common/recordbytes.h"
#include "common/savereopen.h"
#include "common/scripteddialogs.h"
#include "editor/editorshell.h"
#include "kinds/typecodes.h"
#include "model/fbdbaserect.h"

#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace display_source_value {

using kal::testfakes::ScriptedDialogs;

// The source value in a display block's record: the seventh word from its end.
qint32 SourceValueOfRecord(CZNTFuncDisplay& display)
{
    const QByteArray bytes = kal::test::store(display);
    EXPECT_GE(bytes.size(), 28);
    return qFromLittleEndian<qint32>(bytes.constData() + bytes.size() - 28);
}

// The subtraction block's dialog: constants A and B typed, then OK. Its
// refresh reaches the display blocks (the addition dialog's does not).
ScriptedDialogs::Script SourceValueConstants(int a, int b)
{
    return [a, b](QDialog& d) {
        kal::testfakes::TypeInto(d, 8457, QString::number(a));
        kal::testfakes::TypeInto(d, 8454, QString::number(b));
        auto* ok = d.findChild<QPushButton*>(QStringLiteral("IDOK"));
        ASSERT_TRUE(ok);
        QTest::mouseClick(ok, Qt::LeftButton);
    };
}

class DisplaySourceValue : public EditorShell {};

TEST_F(DisplaySourceValue, FollowsTheSourceThroughItsDialog)
{
    const DocRect base = sheet()->mfpC_GetBaseRect()->mfC_GetRect();
    CZNTBlockItem* sub = placeFromPalette(20319, {base.left + 120, base.top + 80});
    auto* display = dynamic_cast<CZNTFuncDisplay*>(placeFromPalette(20314, {base.left + 320, base.top + 80}));
    ASSERT_TRUE(sub && display);
    ScriptedDialogs dialogs;
    dialogs.next(SourceValueConstants(9, 7));
    sub->OnLButtonDblClk(0);
    const int out = kal::testfakes::PinOfType(sub, PIN_WORD_OUT);
    const int in = kal::testfakes::PinOfType(display, PIN_WORD_IN);
    ASSERT_GE(out, 0);
    ASSERT_GE(in, 0);
    dragWire(sub, out, display, in);
    EXPECT_EQ(display->mfps_GetWordInput()->mi_SourceType, 'B');
    EXPECT_EQ(SourceValueOfRecord(*display), 2);

    dialogs.next(SourceValueConstants(24, 7));
    sub->OnLButtonDblClk(0);
    EXPECT_EQ(dialogs.opened, (QStringList{"IDD_2077", "IDD_2077"}));
    EXPECT_EQ(SourceValueOfRecord(*display), 17);

    // Saved and opened again: a kind the source does not offer (a time
    // switch's set time) keeps the value the file held.
    ASSERT_TRUE(SaveCloseAndReopen(shell, home.filePath(QStringLiteral("values.kal"))));
    sub = nullptr;
    display = nullptr;
    for (const auto& e : *fbd()->mf_GetBlockItemsMap()) {
        if (e.value->IsA() == TypeCode::Subtraction)
            sub = e.value;
        if (e.value->IsA() == TypeCode::Display)
            display = dynamic_cast<CZNTFuncDisplay*>(e.value);
    }
    ASSERT_TRUE(sub && display);
    EXPECT_EQ(SourceValueOfRecord(*display), 17);
    display->mfps_GetWordInput()->mi_Value = 46;
    dialogs.next(SourceValueConstants(20, 7));
    sub->OnLButtonDblClk(0);
    EXPECT_EQ(SourceValueOfRecord(*display), 17);
}

} // namespace display_source_value
