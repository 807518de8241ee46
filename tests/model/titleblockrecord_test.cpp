// The title block read and written inside an exchange archive (an image file
// or a registered function's sheet): the details travel whatever the file
// version, and the block lands on the sheet it is read for.
#include "sheetfakes.h"
#include "common/recordbytes.h"

#include "appstate/zntapp.h"
#include "common/stateguard.h"
#include "model/fbdtitlerect.h"

#include <gtest/gtest.h>

TEST(TitleBlockExchange, DetailsTravelAtAnyVersionAndTheBlockTakesTheSheetItIsReadFor)
{
    StateGuard guard;
    FakeFbd doc;
    CZNTFbdTitleRect title(DocRect(42, 9, 442, 39), &doc);
    title.mf_SetTitleText("TITLE-TEXT");
    CZNTTitleInfo info;
    info.mf_SetIntermediary("Agent");
    info.mf_SetProjectName("Pump");
    info.mf_SetStartDate("01.02.2003");
    title.mf_SetTitleInfo(info);
    title.mf_SetWndId(0);

    kal::test::recordFileVersion() = 101;
    const QByteArray bytes = storeBytes(
        [&](kal::platform::Archive& ar) {
            ar.setExchange(true);
            title.Serialize(ar);
        },
        &doc);
    Bytes details;
    details.str("Agent").str("").str("").str("").str("").str("").str("Pump").str("01.02.2003");
    EXPECT_TRUE(bytes.endsWith("TITLE-TEXT" + details.data)) << bytes.toHex(' ').toStdString();

    for (int exchange : {1, 0}) {
        SCOPED_TRACE(exchange);
        CZNTFbdTitleRect back;
        back.mf_SetUserFuncWndId(7);
        if (exchange) {
            loadBytes(
                bytes,
                [&](kal::platform::Archive& ar) {
                    ar.setExchange(true);
                    back.Serialize(ar);
                },
                &doc);
            EXPECT_EQ(back.mfC_GetTitleInfo().mfC_GetProjectName(), QByteArray("Pump"));
            EXPECT_EQ(back.mfC_GetTitleInfo().mfC_GetStartDate(), QByteArray("01.02.2003"));
            EXPECT_EQ(back.mfi_GetWndId(), 7);
        } else {
            // The same block in a plain version-101 file has no details and
            // keeps the sheet it was stored with.
            const QByteArray plain = storeBytes([&](kal::platform::Archive& ar) { title.Serialize(ar); }, &doc);
            EXPECT_TRUE(plain.endsWith("TITLE-TEXT"));
            loadBytes(plain, [&](kal::platform::Archive& ar) { back.Serialize(ar); }, &doc);
            EXPECT_EQ(back.mfC_GetTitleInfo().mfC_GetProjectName(), QByteArray());
            EXPECT_EQ(back.mfi_GetWndId(), 0);
        }
        EXPECT_EQ(back.mfC_GetTitleText(), QByteArray("TITLE-TEXT"));
    }
}
