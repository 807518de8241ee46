// A program with display and messaging blocks against the program decoded
// from its own code image: equal as written, and the program-wide display
// passwords (behind a display's key combination) and SMS settings count as
// differences.
#include "blocks/display/calldetect.h"
#include "blocks/display/display.h"
#include "blocks/display/gsmsms.h"
#include "blocks/display/register.h"
#include "blocks/display/smr.h"
#include "forge/decode.h"
#include "forge/encode.h"
#include "forge/fbdmidcomp.h"
#include "forge/midobjects.h"
#include "app/midreaders.h"
#include "model/fbddoc.h"
#include "model/programfile.h"
#include "model/register.h"
#include "online/plcaccess.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>

namespace {

template <class T> T* Place(CFBDDoc& doc, int number)
{
    auto* block = new T(QPoint(60 * number, 200), unsigned(number), &doc);
    block->mf_SetId(number);
    doc.mf_AddBlockItem(number, block);
    return block;
}

class DisplayVerify : public testing::Test {
protected:
    void SetUp() override
    {
        RegisterModelClasses();
        RegisterDisplayClasses();
        program = CZNTProgramFile::mfC_NewProgram(nullptr, 6);
        CFBDDoc& fbd = *program.mp_Fbd;
        ASSERT_EQ(fbd.mfi_Series(), 1);
        auto* display = Place<CZNTFuncDisplay>(fbd, 1);
        display->mfC_SetText("HELLO");
        display->mfui_SetPositionL(5);
        fbd.mf_SetDisplayPassword(2, "0042");
        // The passwords guard the date display's key combination.
        Place<CZNTFuncDisplay>(fbd, 5)->mf_SetTextDisplayParams(0, 1, 2, 1, 1, "", 0, 0, 0, 1, 1, true);
        auto* cd = Place<CZNTFnCallDetect>(fbd, 2);
        cd->mf_SetParams(1, 0, 0, "+4930");
        Place<CZNTFnSMR>(fbd, 3);
        CZNTFuncGSMSMS::mf_ResetSettings(fbd.mfC_GetSmsSettings());
        fbd.mfC_GetSmsSettings().mC_MobileNo = "+491";
        fbd.mfC_GetSmsSettings().mC_Dest[0].mC_Phone = "12-3";
        auto* sms = Place<CZNTFuncGSMSMS>(fbd, 4);
        sms->mf_EncodeAddresses();
        EncodeAndDecode();
    }
    // Encodes the program and decodes its image again.
    void EncodeAndDecode()
    {
        CFBDDoc& fbd = *program.mp_Fbd;
        mids.RemoveAll(); // the decoder frees the objects of its last decode
        midWires.RemoveAll();
        __UserProgramInfo info;
        CZNTPLCAccess::mf_MakeUserProgramInfo(info, fbd);
        CEncode encode;
        ASSERT_EQ(encode.mfi_GenerateExecuteCode(0, &info, *fbd.mf_GetBlockItemsMap(), fbd.mf_GetConnectItemsMap(), 1), 1);
        decoder.mf_WriteHeader(encode.m_ExecuteParameter.mB_Bytes.data(), 256);
        decoder.mf_WriteExeCode(encode.mB_ExecuteCode.data(), CEncode::kCodeSize);
        decoder.mf_SetPLCType(6);
        read = {};
        read.mi_TargetPLC = 6;
        ASSERT_EQ(decoder.mfi_DecodeToMiddle(read, mids, midWires), 0);
    }
    int Compare()
    {
        CFBDMidComp comp;
        return comp.mfi_CompareFBDMid(*program.mp_Fbd->mf_GetBlockItemsMap(), program.mp_Fbd->mf_GetConnectItemsMap(),
                                      mids, midWires, 1);
    }

    CZNTProgram program;
    CDecode decoder;
    __UserProgramInfo read;
    CMidBlockMap mids;
    CMidConnectMap midWires;
};

TEST_F(DisplayVerify, TheProgramEqualsItsImageUntilAProgramWideSettingChanges)
{
    EXPECT_EQ(Compare(), 0);
    program.mp_Fbd->mf_SetDisplayPassword(2, "0043");
    EXPECT_NE(Compare(), 0);
    program.mp_Fbd->mf_SetDisplayPassword(2, "0042");
    EXPECT_EQ(Compare(), 0);
    program.mp_Fbd->mfC_GetSmsSettings().mC_Dest[0].mC_Phone = "12-4";
    static_cast<CZNTFuncGSMSMS*>(program.mp_Fbd->mfpC_GetBlockItem(4))->mf_UpdateAllSMSBlocks();
    EXPECT_NE(Compare(), 0);
}

// What the image does not keep compares equal after the round trip: an
// empty password (0xFFFF in the image), blanks behind a text and the
// call-detect acknowledge flag. Leading blanks and a trailing tab are kept,
// so a text ending in a tab still equals its own image.
TEST_F(DisplayVerify, WhatTheImageDoesNotKeepComparesEqual)
{
    CFBDDoc& fbd = *program.mp_Fbd;
    auto* display = static_cast<CZNTFuncDisplay*>(fbd.mfpC_GetBlockItem(1));
    auto* cd = static_cast<CZNTFnCallDetect*>(fbd.mfpC_GetBlockItem(2));
    auto* sms = static_cast<CZNTFuncGSMSMS*>(fbd.mfpC_GetBlockItem(4));
    const auto asWritten = [&] {
        fbd.mf_SetDisplayPassword(1, "");
        fbd.mf_SetDisplayPassword(2, "0042");
        fbd.mf_SetDisplayPassword(3, "");
        display->mfC_SetText("HELLO  ");
        sms->mf_SetEMail("ops@example.org \t");
        cd->mf_SetParams(1, 0, 0, "+4930");
    };
    asWritten();
    EncodeAndDecode();
    const auto* decoded = dynamic_cast<CMidFuncDisplay*>(mids.Lookup(1));
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(decoded->mw_Password, (std::array<std::uint16_t, 3>{0xFFFF, 42, 0xFFFF}));
    EXPECT_EQ(decoded->mv.text, "HELLO");
    EXPECT_EQ(Compare(), 0);

    const struct {
        const char* name;
        std::function<void()> change;
        bool equal;
    } cases[] = {
        {"a password where the image has none", [&] { fbd.mf_SetDisplayPassword(1, "7"); }, false},
        {"no password where the image has one", [&] { fbd.mf_SetDisplayPassword(2, ""); }, false},
        {"an equal password written shorter", [&] { fbd.mf_SetDisplayPassword(2, "42"); }, true},
        {"the text without its trailing blanks", [&] { display->mfC_SetText("HELLO"); }, true},
        {"the text with a leading blank", [&] { display->mfC_SetText(" HELLO"); }, false},
        {"the e-mail address with more trailing blanks", [&] { sms->mf_SetEMail("ops@example.org \t   "); }, true},
        {"the e-mail address with a leading blank", [&] { sms->mf_SetEMail(" ops@example.org"); }, false},
        {"the call-detect acknowledge flag set", [&] { cd->mf_SetParams(1, 1, 0, "+4930"); }, true},
        {"the call-detect retentive flag cleared", [&] { cd->mf_SetParams(0, 0, 0, "+4930"); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        asWritten();
        c.change();
        EXPECT_EQ(Compare() == 0, c.equal);
    }
}

} // namespace
