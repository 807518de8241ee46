// The LCD picture below a display block: which cells are white or the
// sheet's frame colour, and which carry a character, by series, wiring, bar
// graph and special key; the patterns that stand for a value; the block's
// parameter text for inputs; what wiring a source leaves in its record.
#include "blocks/display/display.h"
#include "blocks/logic/flicker.h"
#include "blocks/logic/delay.h"
#include "common/fbdwiring.h"
#include "common/recordbytes.h"
#include "model/hmidoc.h"
#include "model/userfunc.h"
#include "displayprogram.h"
#include "editor/wordinputs.h"
#include "model/fbddoc.h"
#include "model/fbdwnd.h"
#include "model/sig.h"
#include "platform/codepage.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace lcdcells_checks {

using kal::testfakes::AddBlock;
using kal::testfakes::AddWire;
using kal::testfakes::PutInputSignal;

constexpr QSize kCellsSheet(900, 1200);

class LcdCells : public ::testing::Test {
protected:
    void start(int series)
    {
        program = kal::test::NewDisplayProgram(series);
        ASSERT_TRUE(program);
        fbd = program.mp_Fbd.get();
    }
    CZNTFuncDisplay* display(unsigned n)
    {
        return AddBlock(*fbd, new CZNTFuncDisplay(QPoint(100, 100 + 200 * int(n - 1)), n, fbd), n);
    }
    void wire(CZNTBlockItem* from, int pin, CZNTFuncDisplay* to)
    {
        kal::editor::TellWordInputs(fbd, AddWire(*fbd, from, pin, to, 1), true, nullptr);
    }
    QImage cells(CZNTFuncDisplay* d) const
    {
        QImage image(kCellsSheet, QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        ZNTPaintContext dc;
        dc.painter = &painter;
        d->mf_PrepareMonitorStr(0);
        d->mf_DrawMntrInfo(dc);
        return image;
    }
    // The inside of cell (row, column), both from 0, away from its outline.
    static QRect inside(const CZNTFuncDisplay* d, int row, int column)
    {
        const QPoint origin = d->mfC_GetMonitorTextPos();
        return QRect(origin.x() + 16 * column + 2, origin.y() + 16 * row + 2, 12, 12);
    }
    // Every pixel of the cell's inside: its ground colour and whether
    // anything else (a character) is drawn on it.
    struct Cell {
        QRgb ground;
        bool glyph;
    };
    static Cell look(const QImage& image, const QRect& r)
    {
        const QRgb ground = image.pixel(r.topLeft());
        bool glyph = false;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                glyph |= image.pixel(x, y) != ground;
        return {ground, glyph};
    }

    CZNTProgram program;
    CFBDDoc* fbd = nullptr;
};

// A wired value without a bar graph is white under its characters and the
// frame colour elsewhere.
TEST_F(LcdCells, AWiredValueIsWhiteUnderItsCharactersOnly)
{
    start(1);
    CZNTFuncDisplay* d = display(1);
    wire(PutInputSignal(*fbd, 1, "ANALOG INPUT DC"), 0, d);
    d->mf_SetValueDisplayParams(8, 2, 1, d->mfC_GetText(), false, false, 1, 1, 1, 1, 0, 1);
    ASSERT_EQ(d->mfC_GetText(), QByteArray("###"));
    const QImage image = cells(d);
    const Cell before = look(image, inside(d, 0, 0));
    EXPECT_NE(before.ground, qRgb(255, 255, 255));
    EXPECT_FALSE(before.glyph);
    for (int c = 1; c <= 3; ++c) {
        const Cell hash = look(image, inside(d, 0, c));
        EXPECT_EQ(hash.ground, qRgb(255, 255, 255)) << c;
        EXPECT_TRUE(hash.glyph) << c;
    }
    EXPECT_EQ(look(image, inside(d, 0, 4)).ground, before.ground);
    EXPECT_EQ(look(image, inside(d, 1, 1)).ground, before.ground);
}

// Unwired text: white under its characters only with the special key (or
// for a date or time); without it the characters stand on the frame colour,
// and with the bar-graph flag too they are blank.
TEST_F(LcdCells, UnwiredTextIsWhiteOnlyWithTheSpecialKey)
{
    start(1);
    CZNTFuncDisplay* keyed = display(1);
    keyed->mf_SetTextDisplayParams(0, 1, 1, 2, 2, "AB", 0, 10, 10, 0, 0, true);
    CZNTFuncDisplay* plain = display(2);
    plain->mf_SetTextDisplayParams(0, 1, 1, 2, 2, "AB", 0, 10, 10, 0, 0, false);
    CZNTFuncDisplay* barred = display(3);
    barred->mf_SetTextDisplayParams(0, 1, 1, 2, 2, "AB", 0, 10, 10, 0, 0, false);
    barred->mfb_SetCheckOption2(true);
    CZNTFuncDisplay* time = display(4);
    time->mf_SetTextDisplayParams(0, 1, 1, 5, 5, "hh:mm", 0, 10, 10, 2, 0, false);

    const Cell k = look(cells(keyed), inside(keyed, 0, 0));
    EXPECT_EQ(k.ground, qRgb(255, 255, 255));
    EXPECT_TRUE(k.glyph);
    const Cell p = look(cells(plain), inside(plain, 0, 0));
    EXPECT_NE(p.ground, qRgb(255, 255, 255));
    EXPECT_TRUE(p.glyph);
    const QImage b = cells(barred);
    for (int c = 0; c < 12; ++c) {
        const Cell cell = look(b, inside(barred, 0, c));
        EXPECT_EQ(cell.ground, p.ground) << c;
        EXPECT_FALSE(cell.glyph) << c;
    }
    const Cell t = look(cells(time), inside(time, 0, 0));
    EXPECT_EQ(t.ground, qRgb(255, 255, 255)) << "a time is white without the key";
    EXPECT_TRUE(t.glyph);
}

// The first series shows a block whose monitor text is a single space (a
// bar graph) by its own text from the first cell.
TEST_F(LcdCells, FirstSeriesBarGraphShowsTheBlocksTextFromTheFirstCell)
{
    start(0);
    CZNTFuncDisplay* d = display(1);
    d->mf_SetDisplayParams(0, 5, 2, "AB", true, 1, 0);
    d->mfb_SetCheckOption2(true);
    const QImage image = cells(d);
    for (int c : {0, 1}) {
        const Cell cell = look(image, inside(d, 0, c));
        EXPECT_EQ(cell.ground, qRgb(255, 255, 255)) << c;
        EXPECT_TRUE(cell.glyph) << c;
    }
    const Cell rest = look(image, inside(d, 1, 4));
    EXPECT_NE(rest.ground, qRgb(255, 255, 255));
    EXPECT_FALSE(rest.glyph);
    EXPECT_EQ(look(image, inside(d, 3, 9)).ground, rest.ground);
}

// Placeholders: a temperature input shows four digits, another analog input
// three; a flicker's time follows the block's ratio, another timer's keeps the
// pattern it was wired with.
TEST_F(LcdCells, ValuePatternsFollowTheSource)
{
    start(1);
    CZNTFuncDisplay* pt = display(1);
    CZNTFuncDisplay* dc = display(2);
    CZNTFuncDisplay* flick = display(3);
    CZNTFuncDisplay* delayed = display(4);
    auto* flicker = AddBlock(*fbd, new CZNTFuncFlicker(QPoint(600, 100), 5, fbd), 5);
    auto* delay = AddBlock(*fbd, new CZNTFuncDelay(QPoint(600, 300), 6, fbd), 6);
    wire(PutInputSignal(*fbd, 1, "ANALOG INPUT PT100"), 0, pt);
    wire(PutInputSignal(*fbd, 2, "ANALOG INPUT DC"), 0, dc);
    EXPECT_EQ(pt->mfC_GetText(), QByteArray("####"));
    EXPECT_EQ(dc->mfC_GetText(), QByteArray("###"));
    wire(flicker, kal::testfakes::PinOfType(flicker, PIN_WORD_OUT), flick);
    wire(delay, kal::testfakes::PinOfType(delay, PIN_WORD_OUT), delayed);
    // Wiring puts the ratio back to 1; the picture is built again with the ratio chosen.
    for (CZNTFuncDisplay* d : {flick, delayed}) {
        d->mfui_SetRatio(100);
        d->mf_PrepareMonitorStr(0);
    }
    EXPECT_EQ(flick->mfC_GetText(), QByteArray("###.##"));
    EXPECT_EQ(delayed->mfC_GetText(), QByteArray("#####"));
}

// The parameter text of a display fed by an input: the temperature input's
// value name, no special-key line for an input, and on the second series the
// chart line.
TEST_F(LcdCells, ParameterTextOfAnInputsValue)
{
    const auto cp = [](const char* utf8) { return kal::platform::toCp1251(QString::fromUtf8(utf8)); };
    start(1);
    CZNTFuncDisplay* pt = display(1);
    wire(PutInputSignal(*fbd, 1, "ANALOG INPUT PT100"), 0, pt);
    EXPECT_EQ(pt->mfC_GetParamString(),
              cp("Положение x =  1  y =  1 \nВход= SigAnalogPTVal (I01)\nСхема = Недоступна"));
    CZNTFuncDisplay* tc = display(2);
    wire(PutInputSignal(*fbd, 2, "ANALOG INPUT TC"), 0, tc);
    EXPECT_TRUE(tc->mfC_GetParamString().contains("SigAnalogTCVal (I02)"));

    start(0);
    CZNTFuncDisplay* first = display(1);
    wire(PutInputSignal(*fbd, 1, "ANALOG INPUT DC"), 0, first);
    const QByteArray text = first->mfC_GetParamString();
    EXPECT_TRUE(text.endsWith("(I01)")) << text.constData();
}

// An expansion input is named by its place after the base unit's inputs, as
// everywhere else.
TEST_F(LcdCells, ParameterTextNamesAnExpansionInputByItsPlace)
{
    start(1);
    // Type 4: 8 inputs, 4 on the expansion unit (J09..J12).
    program = CZNTProgramFile::mfC_NewProgram(nullptr, 4);
    ASSERT_TRUE(program);
    fbd = program.mp_Fbd.get();
    const int id = fbd->mfi_CreateBlockItemsId('J', 9);
    CZNTBlockItem* vacant = fbd->mfpC_GetBlockItem(id);
    fbd->mf_RemoveBlockItem(id);
    delete vacant;
    ASSERT_TRUE(fbd->mfpC_GetIoRect('J', 9, 0));
    auto* input = new CZNTSig(fbd->mfpC_GetIoRect('J', 9, 0)->mfC_GetRect().TopLeft(), "ANALOG INPUT DC", 'J', 9, 1, 0, fbd);
    input->mf_SetId(id);
    fbd->mf_AddBlockItem(id, input);
    CZNTFuncDisplay* d = display(1);
    wire(input, 0, d);
    const QByteArray text = d->mfC_GetParamString();
    EXPECT_TRUE(text.contains(" (EI01)")) << text.constData();
}

// Wiring a source: the display keeps the source's first value and its name in
// its record, and its copy on the schematic takes the new text; a user
// function's output is no source it takes.
TEST_F(LcdCells, WiringNamesTheSourcesValueAndTellsTheSchematicCopy)
{
    start(1);
    auto* delay = AddBlock(*fbd, new CZNTFuncDelay(QPoint(600, 100), 1, fbd), 1);
    delay->mf_SetParams({{12, 0, 3}, {}});
    CZNTFuncDisplay* b = display(2);
    auto* twin = new CZNTFuncDisplay(QPoint(100, 100), 2, program.mp_Hmi.get());
    twin->mf_SetId(b->mfi_GetId());
    ASSERT_TRUE(program.mp_Hmi->mf_AddBlockItem(b->mfi_GetId(), twin));
    wire(delay, kal::testfakes::PinOfType(delay, PIN_WORD_OUT), b);
    ASSERT_TRUE(b->mfb_IsWired());
    EXPECT_EQ(twin->mfC_GetText(), b->mfC_GetText());
    EXPECT_EQ(twin->mfps_GetWordInput()->mi_SourceNo, 1);
    // The record ends with the value's name and value, the connection type,
    // the bound device (none), the wired and the bound flag.
    const QByteArray record = kal::test::store(*b);
    const QByteArray tail = kal::test::str("OnDelay") + kal::test::words({qint32(delay->mfui_GetOnDelay())})
                            + kal::test::words({b->mfi_GetConnectionType(), 0, 0, 0, 1, 0});
    EXPECT_TRUE(record.endsWith(tail)) << record.right(40).toHex(' ').constData();

    CZNTUserFunc* uf = kal::testfakes::AddUserFunction(*fbd, QPoint(100, 900));
    CZNTFuncDisplay* fed = display(3);
    fed->mf_SetTextDisplayParams(0, 2, 1, 2, 2, "AB", 0, 10, 10, 0, 0, true);
    wire(uf, kal::testfakes::PinOfType(uf, PIN_WORD_OUT), fed);
    EXPECT_FALSE(fed->mfb_IsWired());
    EXPECT_EQ(fed->mfps_GetWordInput()->mi_SourceType, 0);
    EXPECT_EQ(fed->mfC_GetText(), QByteArray("AB"));
}

} // namespace lcdcells_checks
