// The records of word blocks, displays and the GSM blocks as a block of a
// diagram gives them: value references, operator and ratio codes, tokens,
// the display's text, date and time kinds on both series and the
// telephone-number field.
#include "common/fbdwiring.h"
#include "forgetest.h"
#include "recordbench.h"

#include "blocks/analog/analogoutput.h"
#include "blocks/analog/compare.h"
#include "blocks/analog/gain.h"
#include "blocks/analog/pid.h"
#include "blocks/analog/pwm.h"
#include "blocks/analog/speeddetect.h"
#include "blocks/analog/zonecompare.h"
#include "blocks/arith/addition.h"
#include "blocks/arith/calculation.h"
#include "blocks/arith/wordblock.h"
#include "blocks/display/calldetect.h"
#include "blocks/display/display.h"
#include "blocks/display/gsmsms.h"
#include "blocks/display/smr.h"
#include "blocks/factory/blockfactory.h"
#include "forge/encode.h"
#include "model/fbddoc.h"
#include "model/hmidoc.h"
#include "model/pin.h"
#include "model/programfile.h"
#include "model/register.h"
#include "model/sig.h"

#include <gtest/gtest.h>

using namespace kal::testfakes;

namespace {

// Each test places blocks on a small document, has them encoded and compares the record as hex
// text, two digits and a blank per byte, so byte n starts at character 3n. Where no record comes
// out, the text is "none" or "error" with a number. A block is often changed and encoded again, so
// settings from earlier steps still hold later in a test. Bytes 0 and 1 are the block number, byte
// 2 the record's length and byte 3 its kind.
struct WordRecordBench : forgetest::RecordBench {
    using RecordBench::RecordBench;
    CZNTSig* Input(unsigned number, int deviceType = 0)
    {
        // Each number has one id, so asking for the same input again replaces the signal. The old
        // one leaves the document before it is deleted, and pointers to it are dead afterwards.
        const int id = 10000 + int(number);
        if (CZNTBlockItem* old = doc->mfpC_GetBlockItem(id)) {
            doc->mf_RemoveBlockItem(id);
            delete old;
        }
        auto* sig = new CZNTSig(QPoint(60, 300 + 40 * int(number)), deviceType ? "ANALOG INPUT DC" : "SWITCH", 'I',
                                number, deviceType, 0, doc);
        sig->mf_SetId(id);
        doc->mf_AddBlockItem(id, sig);
        return sig;
    }
    void Wire(CZNTBlockItem* from, int fromType, CZNTBlockItem* to, int pin)
    {
        AddWire(*doc, from, PinOfType(from, fromType), to, pin);
    }
};

// Letter 0 marks a constant, and the third field is then its value instead of a source's kind.
_compareInput WordRecordConst(int value) { return {0, 0, value}; }
_compareInput WordRecordFrom(int letter, int number, int kind) { return {letter, number, kind}; }

QString WordRecordText(const QByteArray& text) { return forgetest::Hex(reinterpret_cast<const std::uint8_t*>(text.constData()), int(text.size())); }

} // namespace

TEST(WordRecords, AdditionAndCompareOperators)
{
    WordRecordBench b(3);
    CZNTSig* i1 = b.Input(1);
    auto* add = b.Block<CZNTFuncAddition>(20318, 7);
    b.Wire(i1, PIN_BIT_OUT, add, 0);
    const _compareInput inputs[] = {WordRecordConst(100), WordRecordFrom('B', 3, 35)};
    add->mf_SetInputRecords(inputs);
    // 41 01 00 is the wired I1, 62 64 00 00 00 the constant 100 and 05 03 00 00 00 the reference
    // to B3, low bytes first: 0x14 = 20 bytes in all.
    EXPECT_EQ(b.Record(add), "07 00 14 1C 43 07 00 41 01 00 62 64 00 00 00 05 03 00 00 00");
    // Block numbers above 100 are known as number + 300; constants are signed.
    const _compareInput far[] = {WordRecordConst(-5), WordRecordFrom('B', 150, 9)};
    add->mf_SetInputRecords(far);
    // -5 is stored in 16 bits as FB FF, with the upper two bytes zero. B150 becomes 450 = 0x01C2.
    EXPECT_EQ(b.Record(add).mid(30), "62 FB FF 00 00 04 C2 01 00 00");

    // Subtraction, multiplication and division share the layout.
    const struct {
        int palette;
        QString head;
    } arith[] = {{20319, "1E 00 14 1D"}, {20320, "1F 00 14 1E"}, {20321, "20 00 14 1F"}};
    unsigned arithNumber = 30;
    for (const auto& a : arith) {
        auto* block = b.Block<CZNTWordBlock>(a.palette, arithNumber++);
        block->mf_SetInputRecords(inputs);
        const QString record = b.Record(block);
        EXPECT_EQ(record.left(11), a.head);
        EXPECT_EQ(record.mid(21), "00 00 00 62 64 00 00 00 05 03 00 00 00") << a.palette;
    }

    // Indexed by the operator, so operator 3 is stored as 5. Operator 6 lies past the table; the
    // ternary below keeps it from being read and expects no record.
    const int codes[] = {1, 2, 0, 5, 4, 3};
    for (int op = 0; op < 7; ++op) {
        auto* cmp = b.Block<CZNTFuncCompare>(20309, unsigned(20 + op));
        cmp->mf_SetOperator(unsigned(op));
        const _compareInput ab[] = {WordRecordFrom('I', 2, 8), WordRecordConst(7)};
        cmp->mf_SetInputRecords(ab);
        // Operands take three bytes here, a tag and 16 bits, against five in the addition.
        const QString expected =
            op < 6 ? QStringLiteral("%1 00 11 09 43 %1 00 00 00 00 0%2 61 02 00 62 07 00").arg(20 + op, 2, 16).arg(codes[op]).toUpper()
                   : QStringLiteral("none");
        EXPECT_EQ(b.Record(cmp), expected) << "operator " << op;
    }
}

TEST(WordRecords, FormulaGainAndAnalogOutput)
{
    WordRecordBench b(3);
    auto* calc = b.Block<CZNTFuncCalculation>(20322, 8);
    calc->mf_SetFormula(" Y = A+B*C ");
    const _compareInput four[] = {WordRecordConst(1), WordRecordConst(2), WordRecordConst(3), WordRecordConst(4)};
    calc->mf_SetInputRecords(four);
    // All four operands are stored, though the formula leaves D unused. The tokens follow in
    // written order: Y is 00, A to D are 01 to 04, = is 80, + is 81 and * is 83. Blanks leave no
    // token.
    EXPECT_EQ(b.Record(calc), "08 00 25 20 43 08 00 00 00 00 62 01 00 00 00 62 02 00 00 00 62 03 00 00 00 62 04 00 00 00 "
                              "00 80 01 81 02 83 03");
    calc->mf_SetFormula("Y=(A-B)/C%D");
    EXPECT_EQ(b.Record(calc).mid(90), "00 80 86 01 82 02 87 84 03 85 04");

    auto* gain = b.Block<CZNTFuncGain>(20311, 9);
    gain->mf_SetParams(3, 2, -1, 500, -500);
    CZNTSig* analog = b.Input(4, 1);
    b.Wire(analog, PIN_WORD_OUT, gain, 1);
    // The limits are read back from the block, so this fixes their order in the record, negative
    // first, and not which argument sets which. -500 is 0xFE0C, written 0C FE.
    const QString constants = QStringLiteral("62 03 00 62 02 00 62 FF FF %1 %2")
                                  .arg(gain->mfi_GetNegativeClump() == -500 ? "62 0C FE" : "62 F4 01",
                                       gain->mfi_GetPositiveClump() == 500 ? "62 F4 01" : "62 0C FE");
    EXPECT_EQ(b.Record(gain), "09 00 1C 0B 43 09 00 00 00 00 61 04 00 " + constants);
    auto* unwired = b.Block<CZNTFuncGain>(20311, 10);
    EXPECT_EQ(b.Record(unwired).mid(30, 8), "00 00 00") << "no wire on the analog input";
    auto* other = b.Block<CZNTFuncGain>(20311, 11);
    auto* feeder = b.Block<CZNTFuncAddition>(20318, 2);
    b.Wire(feeder, PIN_WORD_OUT, other, 1);
    // An addition's word output is not accepted on the analog pin, and the whole record is
    // refused.
    EXPECT_EQ(b.Record(other), "error 109");

    auto* out = b.Block<CZNTFuncAnalogOutput>(20328, 12);
    out->mf_SetChannel(1);
    const _compareInput a[] = {WordRecordConst(250)};
    out->mf_SetInputRecords(a);
    EXPECT_EQ(b.Record(out), "0C 00 11 29 43 0C 00 00 00 00 00 00 00 62 FA 00 02");
}

TEST(WordRecords, DisplaysOnBothSeries)
{
    {
        WordRecordBench b(0);
        auto* text = b.Block<CZNTFuncDisplay>(20314, 1);
        text->mfui_SetPositionX(2);
        text->mfui_SetPositionY(1);
        text->mfui_SetTextDateTimeOpt(0);
        text->mfC_SetText("HI  ");
        // Trailing blanks are cut before the length is taken: 13 bytes plus 2 characters make
        // 0x0F.
        EXPECT_EQ(b.Record(text), "01 00 0F 0C 43 01 00 00 00 00 02 01 02 48 49");
        text->mfC_SetText("");
        EXPECT_EQ(b.Record(text), "01 00 0D 0C 43 01 00 00 00 00 02 01 00");
        text->mfC_SetText(QByteArray(64, 'X'));
        EXPECT_EQ(b.Record(text), "error 105");
        // The 64 characters are still set, yet the record is accepted: the text and its limit
        // count only while the display shows text.
        text->mfui_SetTextDateTimeOpt(1);
        text->mf_SetOption(true);
        EXPECT_EQ(b.Record(text), "01 00 0D 0C 43 01 00 00 00 00 02 01 D0");
        text->mfui_SetTextDateTimeOpt(2);
        text->mf_SetOption(false);
        EXPECT_EQ(b.Record(text), "01 00 0D 0C 43 01 00 00 00 00 02 01 98");
    }
    {
        WordRecordBench b(3);
        auto* text = b.Block<CZNTFuncDisplay>(20314, 1);
        text->mfui_SetPositionX(3);
        text->mfui_SetPositionY(2);
        text->mfui_SetTextDateTimeOpt(0);
        text->mfui_SetPositionL(12);
        text->mfui_SetFixedFlickerScrollOpt(2);
        text->mfui_SetScrollVal(5);
        text->mfb_SetCheckOption1(false);
        text->mfC_SetText(QByteArray(63, 'A') + "  ");
        const QString r63 = b.Record(text);
        // The header has 16 bytes on this series, so the length is 16 + 63 = 0x4F; the two
        // trailing blanks did not count against the limit. 3F is the text length, 0C the position
        // L and 05 the scroll value.
        EXPECT_EQ(r63.left(47), "01 00 4F 22 43 01 00 00 00 00 03 02 20 3F 0C 05");
        text->mfC_SetText(QByteArray(64, 'A'));
        EXPECT_EQ(b.Record(text), "error 105");
        text->mfC_SetText("");
        text->mfui_SetFixedFlickerScrollOpt(1);
        text->mfui_SetFlickerVal(7);
        // The last header byte now carries the flicker value; the scroll value 5 is still set but
        // not written.
        EXPECT_EQ(b.Record(text), "01 00 10 22 43 01 00 00 00 00 03 02 00 00 0C 07");
        text->mfui_SetFixedFlickerScrollOpt(0);
        text->mfC_SetText("OK");
        EXPECT_EQ(b.Record(text), "01 00 12 22 43 01 00 00 00 00 03 02 00 02 0C 00 4F 4B");
        text->mfui_SetTextDateTimeOpt(1);
        text->mfb_SetCheckOption1(true);
        text->mfui_SetSLevel(2);
        EXPECT_EQ(b.Record(text), "01 00 0E 22 43 01 00 00 00 00 03 02 C0 50");
        text->mfui_SetTextDateTimeOpt(2);
        text->mfb_SetCheckOption1(false);
        // S level 2 is still set, but with the check option off the last byte is 00.
        EXPECT_EQ(b.Record(text), "01 00 0E 22 43 01 00 00 00 00 03 02 E0 00");
    }
}

TEST(WordRecords, TelephoneNumbersAndMessagingBlocks)
{
    WordRecordBench b(3);
    // The field starts with a count of the type byte and the number bytes, then 91 after a leading
    // plus or 81 without one. Two characters share a byte, the first in the low nibble; an odd
    // count ends in F and zeros fill up to 16 bytes. In "+0123 456789" the blank takes a 0 nibble,
    // so 11 characters make 6 bytes and the count is 7. The signs - ( ) * become A to D.
    const struct {
        QByteArray phone;
        QString field;
    } phones[] = {
        {"", "01 81 00 00 00 00 00 00 00 00 00 00 00 00 00 00"},
        {"+0123 456789", "07 91 10 32 40 65 87 F9 00 00 00 00 00 00 00 00"},
        {"0123 456789", "07 81 10 32 40 65 87 F9 00 00 00 00 00 00 00 00"},
        {"++12", "02 91 21 00 00 00 00 00 00 00 00 00 00 00 00 00"},
        {"-()*9", "04 81 BA DC F9 00 00 00 00 00 00 00 00 00 00 00"},
    };
    unsigned number = 1;
    for (const auto& p : phones) {
        auto* cd = b.Block<CZNTFnCallDetect>(20331, number);
        cd->mf_SetParams(1, 0, 0, p.phone);
        EXPECT_EQ(b.Record(cd), QStringLiteral("%1 00 1E 2D 43 %1 00 00 00 00 00 00 00 80 ")
                                        .arg(number, 2, 16, QLatin1Char('0'))
                                        .toUpper() +
                                    p.field)
            << p.phone.constData();
        ++number;
    }
    auto* maint = b.Block<CZNTFnCallDetect>(20331, 9);
    maint->mf_SetParams(0, 0, 1, "1");
    EXPECT_EQ(b.Record(maint).left(11), "09 00 1E 2E");

    auto* smr = b.Block<CZNTFnSMR>(20330, 10);
    ZNTSmrEdit edit;
    edit.mi_Retentive = 1;
    edit.mi_Acknowledge = 1;
    edit.mC_BitOn = "ON";
    edit.mC_BitOff = "OFF";
    edit.mC_Phone = "12";
    edit.mi_Min = -2;
    edit.mi_Max = 300;
    smr->mf_SetEdit(edit);
    // Taken from the block itself, so the test shows that the record carries this byte, not that
    // its value is right.
    const QString validity = QStringLiteral("%1").arg(smr->mf_MessageToHex() & 0xFF, 2, 16, QLatin1Char('0')).toUpper();
    // The maximum 300 (2C 01) comes before the minimum -2 (FE FF). Near the end, 05 is the length
    // of both texts and 04 the place of the OFF text counted from that length byte: 2 bytes plus
    // the 2 letters of ON.
    EXPECT_EQ(b.Record(smr), "0A 00 2A 2B 43 0A 00 00 00 00 00 00 00 81 02 81 21 00 00 00 00 00 00 00 00 00 00 00 00 00 "
                             "2C 01 FE FF " +
                                 validity + " 05 04 4F 4E 4F 46 46");
    edit.mC_BitOn = "";
    edit.mi_Maintenance = 1;
    smr->mf_SetEdit(edit);
    EXPECT_EQ(b.Record(smr).mid(9, 2), "2C") << "maintenance kind";
    EXPECT_EQ(b.Record(smr).mid(105), "03 02 4F 46 46") << "only an OFF text";
    edit.mi_OutputKind = 1;
    edit.mC_WordChange = "SET";
    smr->mf_SetEdit(edit);
    EXPECT_EQ(b.Record(smr).mid(39, 2), "83") << "word output flag";
    // The OFF text is still set but is not written for a word output.
    EXPECT_EQ(b.Record(smr).mid(105), "03 00 53 45 54");

    auto* sms = b.Block<CZNTFuncGSMSMS>(20324, 11);
    sms->mf_SetEMail("a@b.c  ");
    sms->mf_SetCheckedItem(1);
    const QString record = b.Record(sms);
    EXPECT_EQ(record.left(20), "0B 00 11 24 43 0B 00");
    // The trailing blanks of the address are cut, leaving a length of 5.
    EXPECT_EQ(record.mid(30), QStringLiteral("%1 05 ").arg(sms->mfi_ForgeCheckedItem(), 2, 10, QLatin1Char('0')) +
                                  WordRecordText("a@b.c"));
}
