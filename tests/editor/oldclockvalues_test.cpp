// The time switches in files of the oldest format: their rows come back
// when such a file is read again.
#include "editorshell.h"

#include "blocks/display/rtc.h"
#include "model/hmidoc.h"
#include "model/rtcrowinfo.h"
#include "platform/compoundfile.h"
#include "common/savereopen.h"

#include <QFile>

namespace {

class OldClockValues : public EditorShellOfType<1> {};

ZNTRtcRows ocvRows()
{
    ZNTRtcRows rows;
    auto weekly = std::make_unique<CZNTrtcRowInfo>();
    weekly->m_nOnOff = 1;
    weekly->m_nWeekDay = {0, 1, 1, 1, 1, 1, 0};
    weekly->m_nHour = 7;
    weekly->m_nMinute = 30;
    rows.push_back(std::move(weekly));
    auto date = std::make_unique<CZNTrtcRowInfo>();
    date->m_nRowType = 1;
    date->m_nYear = 2027;
    date->m_nMonth = 3;
    date->m_nDay = 8;
    date->m_nHour = 18;
    rows.push_back(std::move(date));
    return rows;
}

} // namespace

TEST_F(OldClockValues, RowsComeBackFromAVersionV1File)
{
    auto* rtc = dynamic_cast<CZNTFuncRTC*>(placeFromPalette(20310, {250, 150}));
    ASSERT_TRUE(rtc);
    rtc->mf_SetRows(ocvRows());
    const int id = rtc->mfi_GetId();
    const QString path = home.filePath("old.kal");
    ASSERT_TRUE(SaveAsVersion(shell, path, 2));
    shell.OnFileClose();
    ASSERT_TRUE(shell.OpenDocumentFile(path));
    auto* back = dynamic_cast<CZNTFuncRTC*>(fbd()->mfpC_GetBlockItem(id));
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->mfb_IsSameRowArray(ocvRows()));
    EXPECT_EQ(back->mfpC_GetRowArray().size(), 2u);
    shell.OnFileClose();

    // The file as an older writer leaves it: a value of its own in the
    // switch's place at the end, or the file ending before that value.
    kal::platform::CompoundFile file;
    ASSERT_TRUE(file.Open(path));
    const QByteArray contents = file.stream(QStringLiteral("Contents"));
    ASSERT_EQ(contents.right(4), QByteArray(4, '\0'));
    struct Case {
        const char* what;
        QByteArray contents;
    };
    for (const Case& c : {Case{"own value", contents.left(contents.size() - 4) + QByteArray("\x07\0\0\0", 4)},
                          Case{"ends early", contents.left(contents.size() - 4)}}) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(file.setStream(QStringLiteral("Contents"), c.contents));
        const QString variant = home.filePath("variant.kal");
        ASSERT_TRUE(file.Save(variant));
        messages.clear();
        ASSERT_TRUE(shell.OpenDocumentFile(variant));
        EXPECT_TRUE(messages.shown().empty());
        auto* read = dynamic_cast<CZNTFuncRTC*>(fbd()->mfpC_GetBlockItem(id));
        ASSERT_TRUE(read);
        EXPECT_TRUE(read->mfb_IsSameRowArray(ocvRows()));
        shell.OnFileClose();
    }
}
