// A time switch on the main sheet of the real window: its dialog's CSV
// export and import of single dates in each date format of the program
// window.
#include "timeswitchrows.h"

#include "blocks/display/rtc.h"
#include "blocks/display/rtcdlg.h"
#include "common/scripteddialogs.h"
#include "common/userinput.h"
#include "timeswitchfiles.h"
#include "editor/editorshell.h"
#include "model/fbdbaserect.h"
#include "platform/codepage.h"

#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace time_switch_date_rows {

using kal::testfakes::ScriptedDialogs;
using kal::testfakes::Press;
using kal::testfakes::ClickControl;

QPushButton* DateRowsButton(QDialog& d, int id)
{
    auto* b = d.findChild<QPushButton*>(QStringLiteral("IDC_%1").arg(id));
    EXPECT_TRUE(b) << id << " in " << d.objectName().toStdString();
    return b;
}

// The file dialog answered by typing the name and pressing Return.
ScriptedDialogs::Script DateRowsTypeFile(const QString& path)
{
    return [path](QDialog& d) {
        auto* fd = qobject_cast<QFileDialog*>(&d);
        ASSERT_TRUE(fd);
        kal::testfakes::TypeFileName(fd, path);
        EXPECT_FALSE(fd->isVisible());
    };
}

class TimeSwitchDateRows : public EditorShell {
protected:
    CZNTFuncRTC* placeSwitch(const std::vector<CZNTrtcRowInfo>& rows)
    {
        const DocRect base = sheet()->mfpC_GetBaseRect()->mfC_GetRect();
        auto* rtc = dynamic_cast<CZNTFuncRTC*>(placeFromPalette(20310, {base.left + 120, base.top + 80}));
        EXPECT_TRUE(rtc);
        if (rtc)
            rtc->mf_SetRows(OwnedRows(rows));
        return rtc;
    }
    static QString cell(QDialog& d, int line, int column)
    {
        auto* grid = d.findChild<QTableWidget*>();
        if (!grid || !grid->item(line, column))
            return QString();
        return grid->item(line, column)->text();
    }
    QString readFile(const QString& path)
    {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        return kal::platform::fromCp1251(f.readAll());
    }
};

// A single date is written with the month's name in place of its number,
// where the program window's date format puts the month, and reads back as
// the same row.
TEST_F(TimeSwitchDateRows, SingleDatesAreExportedInTheWindowsDateFormatAndReadBack)
{
    const CZNTrtcRowInfo row = kal::testfakes::SingleDateRow(0, 23, 5, 29, 2, 2009);
    struct Case {
        int format;
        const char* grid;
        const char* line;
    } const cases[] = {
        {0, "2009/2/29", "OFF,23:05,2009/Февраль/29,ДАТА,\r\n"},
        {1, "29.2.2009", "OFF,23:05,29/Февраль/2009,ДАТА,\r\n"},
        {2, "2/29/2009", "OFF,23:05,Февраль/29/2009,ДАТА,\r\n"},
    };
    CZNTFuncRTC* rtc = placeSwitch({row});
    ASSERT_TRUE(rtc);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        shell.mfpC_MainFrame()->mf_SetDateFormat(c.format);
        messages.clear();
        const QString path = home.filePath(QStringLiteral("format%1.csv").arg(c.format));
        QString shown;
        std::vector<CZNTrtcRowInfo> back;
        ScriptedDialogs dialogs;
        dialogs.next([&](QDialog& d) {
            shown = cell(d, 0, 3);
            ClickControl(d, 8478);
            ClickControl(d, 1101); // the only row goes, then comes back from the file
            ClickControl(d, 8586);
            auto* dlg = dynamic_cast<CZNTFuncRTCDlg*>(&d);
            ASSERT_TRUE(dlg);
            for (const auto& r : dlg->mfpC_GetRowArray())
                back.push_back(*r);
            Press(d, "IDCANCEL");
        });
        dialogs.next(DateRowsTypeFile(path));
        dialogs.next(DateRowsTypeFile(path));
        rtc->OnLButtonDblClk(0);
        EXPECT_EQ(shown, QString::fromUtf8(c.grid));
        EXPECT_EQ(readFile(path), QString::fromUtf8(c.line));
        EXPECT_EQ(shownIds(), std::vector<unsigned>{62003});
        ASSERT_EQ(back.size(), 1u);
        EXPECT_TRUE(back[0] == row);
        EXPECT_EQ(back[0].m_nWeekDay, (std::array<qint32, 7>{}));
        EXPECT_EQ(back[0].m_nWeekOfMonth, (std::array<qint32, 5>{}));
    }
}

} // namespace time_switch_date_rows
