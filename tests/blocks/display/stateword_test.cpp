// While the program runs, a display or gain block names its state beside its
// picture in words of its own, not the devices' short "OFF" / "ON"; a
// disabled block's picture is greyed, and paper gets no word.
#include "app/systemicons.h"
#include "blocks/analog/gain.h"
#include "blocks/analog/register.h"
#include "blocks/display/display.h"
#include "common/fbdwiring.h"
#include "displayprogram.h"
#include "model/doc.h"
#include "model/drawobj.h"
#include "model/fbddoc.h"
#include "model/labeltext.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Drawn and expected images share this size, so they can be cut and compared pixel by pixel.
constexpr QSize kSheet(700, 400);

QImage StateWordDrawnBy(CZNTBlockItem* block, int state)
{
    QImage image(kSheet, QImage::Format_RGB32);
    image.fill(Qt::white);
    block->mf_SetIconState(state);
    QPainter painter(&image);
    ZNTPaintContext dc;
    dc.painter = &painter;
    block->mf_DrawIcon(dc);
    painter.end();
    return image;
}

// Draws the expected word through the same text routine and font, so the comparison does not
// depend on which fonts the machine has. An empty word leaves a blank sheet.
QImage WordAlone(QPoint topLeft, const QString& word)
{
    QImage image(kSheet, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(Qt::black);
    CZNTLabelText::mf_Draw(&painter, CZNTLabelText::mfC_Font("LinePrinter", 14, false, false, false), topLeft, word);
    painter.end();
    return image;
}

// The part of the sheet right of the picture and its frame.
QImage RightOfPicture(const QImage& image, const QRect& picture)
{
    // QRect::right() is the last column inside the picture, so + 3 leaves out the two columns next
    // to it, where the frame may reach.
    const int left = picture.right() + 3;
    return image.copy(left, 0, kSheet.width() - left, kSheet.height());
}

} // namespace

TEST(RunningBlockStateWord, DisplayAndGainSayInactiveOrActive)
{
    // Every picture is there (an empty one): the word goes only beside a
    // picture that was drawn.
    const auto savedPainter = CZNTDoc::ms_SystemIconPainter;
    CZNTDoc::ms_SystemIconPainter = [](QPainter*, const QByteArray&, int, int, QPoint, QSize) { return true; };
    CZNTProgram program = kal::test::NewDisplayProgram(1);
    ASSERT_TRUE(program);
    RegisterAnalogClasses();
    CFBDDoc& fbd = *program.mp_Fbd;
    // Both blocks may sit at the same point because each is drawn alone on a fresh sheet.
    auto* display = kal::testfakes::AddBlock(fbd, new CZNTFuncDisplay(QPoint(100, 100), 1, &fbd), 1);
    auto* gain = kal::testfakes::AddBlock(fbd, new CZNTFuncGain(QPoint(100, 100), 2, &fbd), 2);

    struct Case {
        int state;
        const char* word; // nullptr: no word
    };
    const Case cases[] = {{0, "INACTIVE"}, {1, "ACTIVE"}, {2, nullptr}, {3, nullptr}};
    for (CZNTBlockItem* block : {static_cast<CZNTBlockItem*>(display), static_cast<CZNTBlockItem*>(gain)}) {
        const QRect picture(block->mfC_GetIconPos(), block->mfC_GetIconSize());
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "type " << block->IsA() << " state " << c.state);
            // The word's top left corner lies 7 pixels past the picture's width and 14 above its
            // lower edge. A change to the word's place or font in the blocks has to be repeated
            // here and in WordAlone.
            const QPoint at(picture.left() + picture.width() + 7, picture.top() + picture.height() - 14);
            // For a state without a word the expected image is blank, so anything drawn beside the
            // picture fails the test.
            const QImage expected = RightOfPicture(c.word ? WordAlone(at, c.word) : WordAlone(at, QString()), picture);
            EXPECT_TRUE(RightOfPicture(StateWordDrawnBy(block, c.state), picture) == expected);
        }
    }
    CZNTDoc::ms_SystemIconPainter = savedPainter;
}

TEST(RunningBlockStateWord, DisabledPictureIsGreyedAndPaperHasNoWord)
{
    CZNTProgram program = kal::test::NewDisplayProgram(1);
    ASSERT_TRUE(program);
    const auto savedPainter = CZNTDoc::ms_SystemIconPainter;
    // Real icons are needed here: with the empty picture of the test above, a greyed one could not
    // be told from a normal one.
    CZNTDoc::ms_SystemIconPainter = [](QPainter* p, const QByteArray& name, int state, int set, QPoint pos,
                                       QSize size) {
        return CZNTSystemIcons::mfb_DrawSystemIcon(p, name, state, set, pos, size);
    };
    CFBDDoc& fbd = *program.mp_Fbd;
    auto* d = kal::testfakes::AddBlock(fbd, new CZNTFuncDisplay(QPoint(100, 100), 1, &fbd), 1);
    const QRect icon(d->mfC_GetIconPos(), d->mfC_GetIconSize());
    // Draws one state on a fresh sheet, for the screen or for paper, so that nothing of an earlier
    // state is left in the image.
    auto drawn = [&](int state, bool printing) {
        QImage image(kSheet, QImage::Format_RGB32);
        image.fill(Qt::white);
        d->mf_SetIconState(state);
        QPainter painter(&image);
        ZNTPaintContext dc;
        dc.painter = &painter;
        dc.printing = printing;
        d->mf_DrawIcon(dc);
        return image;
    };
    // Only the picture's own area is compared. On the whole sheet the word beside state 0 would
    // make the images differ even without greying.
    EXPECT_NE(drawn(0, false).copy(icon), drawn(3, false).copy(icon)) << "state 3 is drawn greyed";
    // State 1 is used because it would say "ACTIVE" on the screen, so a blank right side can only
    // come from printing.
    EXPECT_EQ(RightOfPicture(drawn(1, true), icon), RightOfPicture(WordAlone(QPoint(), QString()), icon));
    CZNTDoc::ms_SystemIconPainter = savedPainter;
}
