// The pages of a printout drawn on a PDF page and read back as text: the
// icon information table with its carry-overs, the link-device tables, and
// a program that is the same after printing as before.
#include "printedsheet.h"

#include "editor/fbdprinter.h"
#include "editor/printmapping.h"

#include "common/pdftext.h"
#include "model/blockitem.h"
#include "model/comment.h"
#include "model/connect.h"
#include "model/fbdbaserect.h"
#include "model/fbddoc.h"
#include "model/fbdtitlerect.h"
#include "model/fbdwnd.h"
#include "model/hmidoc.h"
#include "model/iorect.h"
#include "model/programfile.h"
#include "model/virtualdevice.h"
#include "platform/codepage.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace kal::editor;

namespace {

using kal::testfakes::pdfPages;

// Fixture for printing tests. Each test starts with a new program, puts blocks, bindings or sheet
// objects straight into its FBD document, and calls print(), which runs a whole CZNTFBDPrinter job
// into a PDF file and returns the text of its pages. The tests then search that text, measure word
// boxes in the file, or compare the document before and after. The program, the temporary
// directory and the file counter belong to one test, so nothing carries over to the next.
class PrintedPages : public ::testing::Test {
protected:
    void SetUp() override
    {
        program = CZNTProgramFile::mfC_NewProgram();
        ASSERT_TRUE(program);
    }
    void TearDown() override
    {
        program.mf_Close();
    }
    // Looked up on every call, because a test may replace `program` halfway; a pointer kept from
    // before would belong to the closed program.
    CFBDDoc* fbd() const { return program.mp_Fbd.get(); }

    // A function block numbered `number` on the main sheet.
    CZNTBlockItem* addBlock(unsigned number, const QByteArray& comment = {}, const QByteArray& icon = "AND")
    {
        // The left edge moves 10 units per number: block 7 stands at x = 170, block 150 at x =
        // 1600.
        auto* block = new CZNTBlockItem(QPoint(100 + 10 * int(number), 100), icon, fbd(), 36, 36);
        block->mf_SetDeviceInfo('B', number);
        block->mf_SetId(int(number));
        block->mf_SetWndId(0);
        block->mf_SetComment(comment);
        // The map key, the id and the device number are all the same number, so a test can fetch a
        // block again by the number it was added with.
        fbd()->m_BlockItems.SetAt(quint16(number), block);
        return block;
    }

    // Prints every page of a job to a PDF file and reads its pages back.
    QStringList print(const ZNTPrintOptions& options, int* counted = nullptr)
    {
        // The counter rises before it is used, so the first file is pages1.pdf and `files` keeps
        // naming the latest print; the text height test rebuilds the path from it.
        const QString path = dir.path() + QStringLiteral("/pages%1.pdf").arg(++files);
        QPdfWriter writer(path);
        writer.setResolution(300);
        writer.setPageSize(QPageSize(QPageSize::A4));
        // With no margins the painter's origin is the corner of the paper. Paper size and
        // resolution must match the 210 x 297 mm at 300 dpi given to the printer below, or the
        // drawing would not fit the PDF page.
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        CZNTFBDPrinter job(fbd(), ZNTPrintDevice::mfs_Paper(210, 297, 300), options);
        // Counting comes first, as both the loop and the reported total read its result.
        job.mf_CountPages();
        if (counted)
            *counted = job.mfi_GetTotalPages();
        QPainter painter(&writer);
        for (int page = 1; page <= job.mfi_GetTotalPages(); ++page) {
            // The writer already stands on its first page; a break before page 1 would leave a
            // blank sheet and shift every index in the returned list.
            if (page > 1)
                writer.newPage();
            job.mf_PrintPage(painter, page);
        }
        // Ending the painter completes the PDF, so this has to come before the file is read back.
        painter.end();
        return pdfPages(path);
    }

    CZNTProgram program;
    QTemporaryDir dir;
    int files = 0;
};

TEST_F(PrintedPages, IconInformationOfAnEmptyProgramIsOnePageWithItsHeader)
{
    const QStringList pages = print(PrintOnly(&ZNTPrintOptions::mb_PrintIconInfo));
    ASSERT_EQ(pages.size(), 1);
    for (const char* text : {"ИНФОРМАЦИЯ ЗНАЧКА", "ЗНАЧОК", "КОММЕНТАРИЙ", "ПАРАМЕТР", "ИНФОРМАЦИЯ ЗНАЧКА страница 1 из 1"})
        EXPECT_TRUE(pages[0].contains(QString::fromUtf8(text))) << text;
}

TEST_F(PrintedPages, ARowTallerThanThePageContinuesOnTheNext)
{
    QByteArray comment;
    // At nine units a line, 120 lines need 1080 units, while the 297 mm of A4 are about 845 units
    // (53 units to 220/300 inch), so the row cannot fit on one page.
    for (int line = 1; line <= 120; ++line)
        comment += "line" + QByteArray::number(line) + "\n";
    addBlock(1, comment);
    addBlock(2, "after");
    int counted = 0;
    const QStringList pages = print(PrintOnly(&ZNTPrintOptions::mb_PrintIconInfo), &counted);
    ASSERT_GE(pages.size(), 2);
    EXPECT_EQ(counted, pages.size());
    // Every line of the comment is printed once, in order, over the pages.
    const QString all = pages.join(QLatin1Char(' '));
    int from = 0;
    for (int line = 1; line <= 120; ++line) {
        // The blank after the number keeps "line1 " from also matching line10 to line19 or line100
        // to line120.
        const QString word = QStringLiteral("line%1 ").arg(line);
        const int at = all.indexOf(word, from);
        ASSERT_GE(at, 0) << line;
        // A second hit further on would mean that a line was printed at the foot of one page and
        // again at the head of the next.
        EXPECT_EQ(all.indexOf(word, at + 1), -1) << line;
        from = at;
    }
    // Block 2 comes after the tall row, so its comment can only stand where the carried-over text
    // has ended.
    EXPECT_TRUE(pages.last().contains(QStringLiteral("after")));
    // The continued part of a row does not repeat the block number. The assertion of at least two
    // pages above makes index 1 valid.
    EXPECT_FALSE(pages[1].contains(QStringLiteral("B01")));
    for (int i = 0; i < pages.size(); ++i)
        EXPECT_TRUE(pages[i].contains(QStringLiteral("страница %1 из %2").arg(i + 1).arg(pages.size()))) << i;
}

TEST_F(PrintedPages, PageCountAndPrintedTableAgreeOverRandomItems)
{
    // The fixed seed builds the same programs on every run, so a failing round can be reproduced.
    QRandomGenerator random(36);
    for (int round = 0; round < 4; ++round) {
        program.mf_Close();
        program = CZNTProgramFile::mfC_NewProgram();
        // bounded(40) yields 0 to 39, which makes 5 to 44 blocks.
        const int blocks = 5 + int(random.bounded(40));
        for (int n = 1; n <= blocks; ++n) {
            QByteArray comment;
            // The number of lines is drawn once, in the loop's initialiser: 0 to 24 lines of 1 to
            // 59 characters, the upper bound being exclusive. Zero lines give an empty comment, so
            // empty rows are covered as well.
            for (int k = 0, lines = int(random.bounded(25)); k < lines; ++k)
                comment += QByteArray(int(random.bounded(1, 60)), 'x') + '\n';
            addBlock(unsigned(n), comment);
        }
        int counted = 0;
        const QStringList pages = print(PrintOnly(&ZNTPrintOptions::mb_PrintIconInfo), &counted);
        EXPECT_EQ(counted, pages.size()) << round;
        const QString all = pages.join(QLatin1Char(' '));
        // Each block number appears once in the whole table, even when its row runs over a page
        // break; a lost or repeated row changes the count.
        for (int n = 1; n <= blocks; ++n)
            EXPECT_EQ(all.count(CZNTFBDPrinter::mfC_BlockNumber(unsigned(n)) + QLatin1Char(' ')), 1) << round << " B" << n;
        // The last block stands on the last page, so the job has no empty page after the end of
        // the table.
        EXPECT_TRUE(pages.last().contains(CZNTFBDPrinter::mfC_BlockNumber(unsigned(blocks)))) << round;
    }
}

TEST_F(PrintedPages, LinkTablesNameBlocksAndTheirKinds)
{
    // The controller type is set before the virtual device is asked for, and the assertion stops
    // the test if the document offers none.
    fbd()->mf_SetTargetPLC(3);
    CZNTVirtualDevice* links = fbd()->mfpC_GetVirtualDevice();
    ASSERT_TRUE(links);
    links->mf_SetDevice(1);
    links->mf_SetStationNo(5);
    // One, two and three digits: 7 is padded to B07, while 12 and 150 are printed as they are.
    const struct { unsigned number; QByteArray icon; } bound[] = {{7, "AND"}, {12, "RETENTIVE TIMER"}, {150, "REAL TIME SWITCH"}};
    int slot = 0;
    for (const auto& b : bound) {
        CZNTBlockItem* block = addBlock(b.number, "", b.icon);
        // A binding has two halves: the block holds its slot, here 0, 1 and 2 in turn, and the
        // device's map holds the block under its number.
        block->mf_SetBitLinkSlot(slot++);
        links->mf_GetBoundBits().SetAt(quint16(b.number), block);
    }
    const QStringList pages = print(PrintOnly(&ZNTPrintOptions::mb_PrintConnectInfo));
    ASSERT_EQ(pages.size(), 1);
    // The kinds are expected as the Russian names of the two timer blocks, not as the icon keys
    // they were created with.
    for (const char* text : {"Станция: 5", "Двоичное устройство связи", "B07", "B12", "B150", "СЧЕТЧИК МОТОЧАСОВ", "РЕЛЕ ВРЕМЕНИ",
                             "Информация о выделенном соединении страница 1 из 1"})
        EXPECT_TRUE(pages[0].contains(QString::fromUtf8(text))) << text;
    // Without link devices the section is the station line alone.
    links->mf_GetBoundBits().RemoveAll();
    const QStringList bare = print(PrintOnly(&ZNTPrintOptions::mb_PrintConnectInfo));
    ASSERT_EQ(bare.size(), 1);
    EXPECT_FALSE(bare[0].contains(QStringLiteral("Двоичное")));
}

// The word table follows on the bit table's last page only where its heading
// and first row fit above the footer; otherwise it starts the next page.
TEST_F(PrintedPages, AWordTableSharesThePageOnlyWithItsRows)
{
    fbd()->mf_SetTargetPLC(3);
    CZNTVirtualDevice* links = fbd()->mfpC_GetVirtualDevice();
    ASSERT_TRUE(links);
    links->mf_SetDevice(1);
    const QString wordHeading = QString::fromUtf8("Связное устройство типа слово");
    // 3 bit rows leave room below them; 28 fill the page nearly to its foot.
    for (const auto& [bits, pagesWanted] : {std::pair{3, 1}, std::pair{28, 2}}) {
        // Block n takes slot n - 1, so the slots are filled from 0 without gaps.
        for (int n = 1; n <= bits; ++n) {
            CZNTBlockItem* block = addBlock(unsigned(n));
            block->mf_SetBitLinkSlot(n - 1);
            links->mf_GetBoundBits().SetAt(quint16(n), block);
        }
        // Block 1 already has a bit binding from the loop above; it now gets a word binding too
        // and appears in both tables.
        CZNTBlockItem* wordBlock = fbd()->mfpC_GetBlockItem(1);
        ASSERT_TRUE(wordBlock);
        _paramInfo value;
        value.mi_ValueNo = 5;
        value.mC_Name = "CurCount";
        value.mi_LinkFlag = 1;
        wordBlock->mfC_GetParamInfo().append(value);
        links->mf_GetBoundWords().SetAt(1, wordBlock);

        int counted = 0;
        const QStringList pages = print(PrintOnly(&ZNTPrintOptions::mb_PrintConnectInfo), &counted);
        ASSERT_EQ(pages.size(), pagesWanted) << bits;
        EXPECT_EQ(counted, pagesWanted) << bits;
        // Counted over all pages together, so a heading left alone at the foot and printed again
        // on the next page would give 2.
        EXPECT_EQ(pages.join(QLatin1Char(' ')).count(wordHeading), 1) << bits;
        EXPECT_TRUE(pages.last().contains(wordHeading) && pages.last().contains(QStringLiteral("CurCount"))) << bits;
        // The next pass starts from no blocks: the program owns those it
        // holds, the slots' vacant signals too, so they are deleted.
        links->mf_GetBoundBits().RemoveAll();
        links->mf_GetBoundWords().RemoveAll();
        fbd()->mf_GetBlockItemsMap()->deleteAll();
    }
}

// A word row names the value bound to its slot, not an unbound value that
// still carries that slot's number.
TEST_F(PrintedPages, AWordRowNamesTheValueBoundToItsSlot)
{
    fbd()->mf_SetTargetPLC(3);
    CZNTVirtualDevice* links = fbd()->mfpC_GetVirtualDevice();
    ASSERT_TRUE(links);
    links->mf_SetDevice(1);
    CZNTBlockItem* block = addBlock(4);
    // Both values carry slot number 0 and differ only in the link flag. The unbound one comes
    // first, so a search by slot number alone would stop at OnDelay.
    const struct { const char* name; int flag; } values[] = {{"OnDelay", 0}, {"CurOnDelay", 1}};
    for (const auto& v : values) {
        _paramInfo value;
        value.mC_Name = v.name;
        value.mi_LinkFlag = v.flag;
        value.mi_LinkDevice = 0;
        block->mfC_GetParamInfo().append(value);
    }
    links->mf_GetBoundWords().SetAt(4, block);
    const QStringList pages = print(PrintOnly(&ZNTPrintOptions::mb_PrintConnectInfo));
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("B04 CurOnDelay"))) << pages[0].toStdString();
    // "B04 OnDelay" is not contained in "B04 CurOnDelay", as the block number stands directly
    // before the name; the check is therefore not tripped by the right row.
    EXPECT_FALSE(pages[0].contains(QStringLiteral("B04 OnDelay"))) << pages[0].toStdString();
}

// Everything the printer moves for a moment: rectangles and wire points.
QList<QList<int>> layoutOf(CFBDDoc* doc)
{
    // Every entry begins with the object's id, followed by its coordinates: five numbers for a
    // rectangle, seven for a wire of three points. Comparing two lists thus also notices a changed
    // order, a missing object or a lost wire point.
    QList<QList<int>> out;
    auto rect = [&](const CZNTDrawObj* o) {
        const DocRect r = o->mfC_GetRect();
        out.append({o->mfi_GetId(), r.left, r.top, r.right, r.bottom});
    };
    for (const auto& e : doc->m_BlockItems)
        rect(e.value);
    for (CZNTConnect* wire : doc->mf_GetConnectObjs()) {
        QList<int> points{wire->mfi_GetId()};
        for (QPoint p : wire->mfp_GetPoints())
            points << p.x() << p.y();
        out.append(points);
    }
    for (const auto& s : doc->m_FbdWnds) {
        rect(s.value->mfpC_GetBaseRect());
        rect(s.value->mfpC_GetTitleRect());
        for (CZNTFbdIoRect* slot : s.value->mf_GetIoRectList())
            rect(slot);
        for (const auto& c : s.value->mf_GetCommentMap())
            rect(c.value);
    }
    return out;
}

TEST_F(PrintedPages, PrintingMovesNothing)
{
    fbd()->mf_SetTargetPLC(3);
    for (unsigned n = 1; n <= 12; ++n)
        addBlock(n, "comment " + QByteArray::number(n));
    CFBDWnd* main = fbd()->mfpC_GetFBDWindow(0);
    // The frame is far larger than an A4 page at 100 %, and the wire below reaches deep into it,
    // so the print has to deal with parts that lie beyond the first page.
    main->mfpC_GetBaseRect()->mf_SetRect(DocRect(42, 42, 2200, 1500));
    auto* comment = new CZNTComment(DocRect(600, 300, 700, 340), fbd());
    comment->mf_SetText("note");
    main->mf_AddComment(fbd()->mfi_CreateCommentListId(), comment);
    // The wire starts as an empty rectangle at its first point; its real course comes from the
    // point list set below.
    auto* wire = new CZNTConnect(DocRect(120, 120, 120, 120), fbd());
    wire->mf_SetWndId(0);
    wire->mfp_GetPoints() = {QPoint(120, 120), QPoint(1900, 120), QPoint(1900, 1400)};
    fbd()->mf_AddConnectObj(fbd()->mfi_CreateConnectObjsId(), wire);
    // Taken once everything is in place. All three prints are compared with this one snapshot, so
    // a small shift that one print left behind would still show after the next.
    const QList<QList<int>> before = layoutOf(fbd());
    ZNTPrintOptions automatic;
    automatic.mb_FixedZoom = 0;
    for (const ZNTPrintOptions& options : {ZNTPrintOptions(), PrintOnly(&ZNTPrintOptions::mb_PrintFbd, 50), automatic}) {
        const QStringList pages = print(options);
        EXPECT_FALSE(pages.isEmpty());
        EXPECT_EQ(layoutOf(fbd()), before);
    }
}

TEST_F(PrintedPages, TheFooterOfASheetPageStandsBelowThePictureInTheBottomMargin)
{
    // A sheet longer than a page at 100 %: its first page is drawn to the
    // drawing area's lower edge, where the footer must not cover it.
    fbd()->mfpC_GetFBDWindow(0)->mfpC_GetBaseRect()->mf_SetRect(DocRect(42, 42, 442, 2000));
    // The image gets its size from this device, so points mapped to the device are pixel positions
    // in the image.
    const ZNTPrintDevice device = ZNTPrintDevice::mfs_Paper(210, 297, 150);
    QImage page(device.horzRes, device.vertRes, QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        CZNTFBDPrinter job(fbd(), device, PrintOnly(&ZNTPrintOptions::mb_PrintFbd));
        job.mf_CountPages();
        ASSERT_GE(job.mfi_GetTotalPages(), 2);
        // The painter lives only in this block and has finished with the image before its pixels
        // are read.
        QPainter painter(&page);
        job.mf_PrintPage(painter, 1);
    }
    const QTransform toDevice = mfC_PageTransform(device, kUnitsAt100);
    const DocRect area = mfC_DeviceAreaInUnits(device, kUnitsAt100);
    const DocRect draw = mf_GetPrintableRect(device, kUnitsAt100);
    // The strip searched runs from 45 to 400 units right of the area's left edge, and from one
    // unit below the drawing area down to the end of the device area.
    const QPoint below = toDevice.map(QPoint(area.left + 45, draw.bottom + 1));
    const QPoint end = toDevice.map(QPoint(area.left + 400, area.bottom));
    bool ink = false;
    // The lower end is held to the image height, because pixel() must not be asked for a row
    // outside the image.
    for (int y = below.y(); y < std::min(end.y(), page.height()); ++y)
        for (int x = below.x(); x < end.x(); ++x)
            ink = ink || qGray(page.pixel(x, y)) < 128;
    EXPECT_TRUE(ink) << "the footer is printed under the picture, above the paper's edge";
}

TEST_F(PrintedPages, TheAutomaticScaleFitsTheLowestSheetFrame)
{
    // A sub-sheet reaches far lower than the main sheet: at the automatic
    // scale every sheet shares the scale that fits the lowest frame, so the
    // note at the sub-sheet's foot is on its page.
    fbd()->mfpC_GetFBDWindow(0)->mfpC_GetBaseRect()->mf_SetRect(DocRect(42, 42, 700, 500));
    CFBDWnd* sub = fbd()->mfpC_NewFbdWnd(3, 1, 0, 1, 0);
    // This frame ends at 4000 units against 500 for the main sheet. A scale taken from the main
    // sheet alone would leave the note at 3850 below the foot of the page.
    sub->mfpC_GetBaseRect()->mf_SetRect(DocRect(42, 42, 700, 4000));
    auto* note = new CZNTComment(DocRect(100, 3850, 300, 3890), fbd());
    note->mf_SetText("deepnote");
    sub->mf_AddComment(fbd()->mfi_CreateCommentListId(), note);
    ZNTPrintOptions automatic = PrintOnly(&ZNTPrintOptions::mb_PrintFbd);
    automatic.mb_PrintUserFunc = 1;
    automatic.mb_FixedZoom = 0;
    const QStringList pages = print(automatic);
    // One page per sheet, the main sheet first; had the tall sheet been split, there would be
    // more.
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages[1].contains(QStringLiteral("deepnote"))) << pages[1].toStdString();
}

// The word boxes of a page's texts as the PDF reader finds them.
QList<QRectF> wordBoxes(const QString& pdf, int page, const QString& word)
{
    // pdftotext with -bbox writes one element per word, with its edges in points; the same number
    // for -f and -l limits it to one page, and the final dash sends the result to standard output.
    // If the tool cannot be started the output is empty, and so is the returned list.
    QProcess reader;
    reader.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"), QString::number(page),
                                                QStringLiteral("-l"), QString::number(page), pdf, QStringLiteral("-")});
    reader.waitForFinished(60000);
    // Groups 1 to 4 are the left, top, right and bottom edges, group 5 the word itself. The word
    // has to match in full, so one with punctuation attached is not found.
    static const QRegularExpression box(QStringLiteral(
        "xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)<"));
    QList<QRectF> out;
    for (const QRegularExpressionMatch& m : box.globalMatch(QString::fromUtf8(reader.readAllStandardOutput())))
        if (m.captured(5) == word)
            out.append(QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                              QPointF(m.captured(3).toDouble(), m.captured(4).toDouble())));
    return out;
}

TEST_F(PrintedPages, ListsAndFootersArePrintedInTextsNineUnitsHigh)
{
    // 53 units span 220/300 inch, 52.8 points: a text cell of 9 units is
    // 8.97 points high on the PDF page.
    print(PrintOnly(&ZNTPrintOptions::mb_PrintIconInfo));
    // print() has just raised `files` to the number of the file it wrote.
    const QString pdf = dir.path() + QStringLiteral("/pages%1.pdf").arg(files);
    for (const QString& word : {QStringLiteral("КОММЕНТАРИЙ"), QStringLiteral("страница")}) {
        const QList<QRectF> boxes = wordBoxes(pdf, 1, word);
        ASSERT_EQ(boxes.size(), 1) << word.toStdString();
        // The limits work out at about 9.02 and 7.97 points, so a text of eight to nine units
        // passes and a larger font does not.
        EXPECT_LE(boxes[0].height(), 9 * 52.8 / 53 + 0.05) << word.toStdString();
        EXPECT_GE(boxes[0].height(), 8 * 52.8 / 53) << word.toStdString();
    }
}

TEST(PrintTextBoxes, LinesBreakAtTheBoxWidthAndEveryWidthEnds)
{
    const QFontMetrics metrics(CZNTFBDPrinter::mfC_GetPrintFont());
    const int step = metrics.height() + metrics.leading();
    // The -1 marks a text whose line count depends on the font. A width of 8, 0 or -20 puts one
    // character on each line, so "abcdef" makes six lines and the wrapping ends even where nothing
    // fits. The line break at the end of "trailing" adds no empty line.
    const struct { QByteArray text; int width; int lines; } cases[] = {
        {"", 150, 0},          {"short", 150, 1},     {"two\nlines", 150, 2}, {"trailing  \r\n", 150, 1},
        {"abcdef", 8, 6},      {"abcdef", 0, 6},      {"abcdef", -20, 6},     {QByteArray(200, 'x'), 150, -1},
    };
    for (const auto& c : cases) {
        const int height = CZNTFBDPrinter::mfi_MeasureWrappedText(metrics, c.text, c.width);
        // 200 characters without a blank must still be broken: more than 4 + 3 steps means more
        // than two lines.
        if (c.lines < 0) {
            EXPECT_GT(height, 4 + 3 * step) << c.text.constData();
            continue;
        }
        // The height is 4 units plus one step more than there are lines: 4 + 3 steps for
        // "two\nlines", 4 + 7 steps for six lines, and 4 + 1 step for an empty text.
        EXPECT_EQ(height, c.lines ? 4 + (c.lines + 1) * step : 4 + step) << c.text.constData() << " " << c.width;
    }
    // A box too low for every line gives back the rest, from the first line
    // it could not place.
    const QByteArray text = "one\ntwo\nthree";
    // No painter is passed, so only the breaking is tested. A height of 4 + step + 1 holds one
    // line and returns the other two; a height of 3 holds none and returns the text whole.
    EXPECT_EQ(CZNTFBDPrinter::mfC_DrawWrappedText(nullptr, metrics, 0, 0, text, 150, 4 + step + 1, false), "two\nthree");
    EXPECT_EQ(CZNTFBDPrinter::mfC_DrawWrappedText(nullptr, metrics, 0, 0, text, 150, 3, false), text);
    EXPECT_TRUE(CZNTFBDPrinter::mfC_DrawWrappedText(nullptr, metrics, 0, 0, text, 150, 1000, false).isEmpty());
}

} // namespace
