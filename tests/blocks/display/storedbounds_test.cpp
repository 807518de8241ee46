// A program file is outside input: a display block's column, row or widths,
// a control display's counts, the display manager's rows and columns and the
// LCD picture's position, read from a file with one value out of range,
// refuse the file with the damaged-file message and write nothing anywhere
// (the sanitizer build runs this too).
#include "appstate/zntapp.h"
#include "blocks/display/display.h"
#include "blocks/display/register.h"
#include "common/recordbytes.h"
#include "common/scriptedmessages.h"
#include "model/controldisplay.h"
#include "model/fbddoc.h"
#include "model/filemessages.h"
#include "model/hmidoc.h"
#include "model/programfile.h"
#include "model/register.h"
#include "model/speclcdimg.h"
#include "platform/compoundfile.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

using kal::test::str;

namespace {

// Where a value lies: `after` bytes past the end of the n-th (0-based) stored
// copy of a marker text, or before its start when `after` is negative.
struct Place {
    QByteArray marker;
    int copy;
    int after;
};

class StoredBounds : public testing::Test {
protected:
    void SetUp() override
    {
        RegisterModelClasses();
        RegisterDisplayClasses();
        kal::test::recordFileVersion() = 350;
    }

    // A second-series program with a display block, a control display of
    // the display manager, the manager's table and the LCD picture, each
    // carrying a text that marks where it lies in the file.
    QByteArray savedContents()
    {
        CZNTProgram program = CZNTProgramFile::mfC_NewProgram(nullptr, 4);
        CFBDDoc& fbd = *program.mp_Fbd;
        EXPECT_EQ(fbd.mfi_Series(), 1);
        auto* display = new CZNTFuncDisplay(QPoint(200, 100), 38, &fbd);
        display->mf_SetId(38);
        display->mfC_SetText("DISPLAYTEXT");
        display->mfui_SetPositionX(5);
        display->mfui_SetPositionY(3);
        display->mfui_SetPositionL(6);
        EXPECT_TRUE(fbd.mf_AddBlockItem(38, display));
        auto* screen = new CZNTControlDisplay(QPoint(0, 0), 39, &fbd);
        screen->mf_SetId(39);
        screen->mf_SetWndId(CFBDDoc::kDispManagerWndId);
        screen->mf_SetKeysAndTargets({"SCREENKEY", "", "", ""}, {"", "", "", "SCREENTARGET"});
        EXPECT_TRUE(fbd.mf_AddBlockItem(39, screen));
        fbd.mf_GetDispManagerTable().mC_Settings = {0, 77, 2, 1, 0, 0, 1, 0, 0, 0, 0, 4};
        program.mp_Hmi->mf_InsertSpecLCDImg()->mf_SetLCDText("LCDTEXT");
        const QByteArray contents = CZNTProgramFile::mfC_WriteContents(*program.mp_Hmi);
        return contents;
    }

    static qsizetype offsetOf(const QByteArray& contents, const Place& place)
    {
        const QByteArray stored = str(place.marker);
        qsizetype at = -1;
        for (int n = 0; n <= place.copy; ++n)
            at = contents.indexOf(stored, at + 1);
        if (at < 0)
            return -1;
        return place.after < 0 ? at + place.after : at + stored.size() + place.after;
    }

    QString writeProgram(const QByteArray& contents, const QString& name)
    {
        kal::platform::CompoundFile file;
        file.setStream("Contents", contents);
        const QString path = QDir(dir.path()).filePath(name);
        return file.Save(path) ? path : QString();
    }

    kal::testfakes::ScriptedMessages messages;
    QTemporaryDir dir;
};

} // namespace

TEST_F(StoredBounds, OutOfRangePlacesCountsAndWidthsRefuseTheFile)
{
    const QByteArray saved = savedContents();
    const QString good = writeProgram(saved, "good.kal");
    ASSERT_TRUE(CZNTProgramFile::mfC_Open(good));
    ASSERT_TRUE(messages.shown().empty());

    // The n-th dword after a marker's text.
    auto next = [](int n) { return 4 * n; };
    struct Case {
        const char* what;
        Place place;
        quint32 value;
    };
    const Case cases[] = {
        {"display column far past the screen", {"DISPLAYTEXT", 0, -8}, 4294967280u},
        {"display column 0", {"DISPLAYTEXT", 0, -8}, 0},
        {"display column 13", {"DISPLAYTEXT", 1, -8}, 13},
        {"display row 5", {"DISPLAYTEXT", 0, -4}, 5},
        {"display row before the first", {"DISPLAYTEXT", 1, -4}, 0xFFFFFFFFu},
        {"display width 13", {"DISPLAYTEXT", 1, next(4)}, 13},
        {"display width 0", {"DISPLAYTEXT", 1, next(4)}, 0},
        {"display previous width", {"DISPLAYTEXT", 1, next(5)}, 0x80000000u},
        {"display bar length", {"DISPLAYTEXT", 1, next(6)}, 200},
        {"screen count of the control display", {"SCREENKEY", 0, -12}, 0x10000},
        {"display-block count of the control display", {"SCREENKEY", 0, -8}, 0xFFFFFFF0u},
        {"stored display-block count", {"SCREENKEY", 0, -4}, 12},
        {"first screen", {"SCREENTARGET", 0, next(0)}, 0x80000000u},
        {"selected screen", {"SCREENTARGET", 0, next(1)}, 0x12345678u},
        {"display-manager count", {"SCREENTARGET", 0, next(2)}, 1000},
        {"LCD picture position", {"LCDTEXT", 0, -36}, 0x7FFFFFF0u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const qsizetype at = offsetOf(saved, c.place);
        ASSERT_GT(at, 0);
        QByteArray damaged = saved;
        qToLittleEndian<quint32>(c.value, damaged.data() + at);
        const QString path = writeProgram(damaged, "damaged.kal");
        messages.clear();
        EXPECT_FALSE(CZNTProgramFile::mfC_Open(path));
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_EQ(messages.last().stringId, kal::model::kFileDamaged);
    }
}

TEST_F(StoredBounds, TheDisplayManagersGridRowsAndPlacesStayInsideItsTable)
{
    const QByteArray saved = savedContents();
    QByteArray settings;
    for (qint32 v : {0, 77, 2, 1, 0, 0, 1, 0, 0, 0, 0, 4}) {
        char b[4];
        qToLittleEndian<qint32>(v, b);
        settings.append(b, 4);
    }
    const qsizetype table = saved.indexOf(settings);
    ASSERT_GT(table, 0);
    // Places of the grid rows, the selected column and row and the last column.
    const std::pair<int, qint32> cases[] = {{1, 0x7FFFFFFF}, {1, -1}, {3, 12}, {4, 1001}, {10, -2}, {11, 5000}};
    for (const auto& [setting, value] : cases) {
        SCOPED_TRACE(setting);
        QByteArray damaged = saved;
        qToLittleEndian<qint32>(value, damaged.data() + table + 4 * setting);
        messages.clear();
        EXPECT_FALSE(CZNTProgramFile::mfC_Open(writeProgram(damaged, "table.kal")));
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_EQ(messages.last().stringId, kal::model::kFileDamaged);
    }
}
