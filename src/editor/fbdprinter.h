#pragma once
// One print job of a program: the options chosen, the page counts of the six
// sections (main sheet, sub-sheets, schematic, icon information, connection
// information, title page) and the drawing of any page of it on a painter.
// Free of widgets: the printer, the dialog and the preview live in the
// ui side and hand in a painter and the page's device.
#include "editor/printlayout.h"
#include "editor/printmapping.h"

#include <QByteArray>
#include <QFont>
#include <QList>
#include <QString>

class CFBDDoc;
class CFBDWnd;
class CHMIDoc;
class CZNTBlockItem;
class CZNTDrawObj;
class QFontMetrics;
class QPainter;

// What to print and at which scale.
struct ZNTPrintOptions {
    int mb_PrintConnectInfo = 1;
    int mb_PrintHmiWindow = 1;
    int mb_PrintFbd = 1;
    int mb_PrintFbdTitle = 1;
    int mb_PrintUserFunc = 1;
    int mb_PrintIconInfo = 1;
    int mb_PrintBaseColor = 1;
    int mb_FixedZoom = 1;    // 0: automatic scale
    int mi_ZoomPercent = 100; // the fixed scale, 50..150

    // TRUE when at least one section is chosen.
    bool mfb_AnyContent() const;
};

// A row of a ruled table: its height, the height it needs to start on a page
// and the texts (in boxes of the given widths) a cut row carries over.
struct ZNTRuledRow {
    int height = 0;
    int startHeight = 0;
    QList<QByteArray> texts;
    QList<int> widths;
};

// The rows of a table that fall on one page.
struct ZNTRuledPiece {
    int first = 0;      // first row drawn in full or cut
    int end = 0;        // one past the last row drawn
    int cutHeight = 0;  // > 0: the last row is cut to this height
    QList<QByteArray> carryIn; // rests of the row cut on the page before
    int carryHeight = 0;
    int yEnd = 0;       // y reached below the last row
};

class CZNTFBDPrinter {
public:
    CZNTFBDPrinter(CFBDDoc* doc, const kal::editor::ZNTPrintDevice& device, const ZNTPrintOptions& options);

    // Sorts the link lists, collects the icon items and counts every
    // chosen section.
    void mf_CountPages();
    const kal::editor::ZNTPrintSections& mfC_Sections() const { return mC_Sections; }
    int mfi_GetTotalPages() const { return mC_Sections.mfi_Total(); }
    // Prints absolute page `page` (1-based) on a painter over the page's
    // device; the painter's transform and clip are set here.
    void mf_PrintPage(QPainter& painter, int page);

    // Footer and section names, for the preview and the tests.
    QString mfC_SheetFooter(int wndId, int index, int pages) const;

    // The font of every printed list, table and footer (height 9 units).
    static QFont mfC_GetPrintFont();
    // Text boxes: lines break at any character once their width reaches
    // `width` - 8; a line feed ends a line.
    static int mfi_MeasureWrappedText(const QFontMetrics& metrics, const QByteArray& text, int width);
    // Draws (when `draw`) the lines that fit into `height` and returns the
    // text not placed.
    static QByteArray mfC_DrawWrappedText(QPainter* painter, const QFontMetrics& metrics, int x, int y,
                                          const QByteArray& text, int width, int height, bool draw);
    // Lays the rows of a table from row `first` on a page from `y` to `limit`.
    static ZNTRuledPiece mfs_LayRows(const QList<ZNTRuledRow>& rows, int first, int y, int limit,
                                     const QFontMetrics& metrics, bool pageEmpty);
    // Lays a whole table over pages: rows start at `firstY` on the first
    // page and at `top` + 50 on the others; a cut row's texts carry over.
    static QList<ZNTRuledPiece> mfs_LayTable(const QList<ZNTRuledRow>& rows, int firstY, int top, int limit,
                                             const QFontMetrics& metrics);

    // A line of text with its top-left corner at (x, y).
    static void mfs_DrawText(QPainter& painter, int x, int y, const QString& text);
    // Device name of a block as the tables print it: "B07", "B12", "B150".
    static QString mfC_BlockNumber(unsigned number);
    // The link table's type name of a block.
    static QString mfC_LinkTypeName(const CZNTBlockItem* block);

private:
    struct Page {
        int extent = kal::editor::kUnitsAt100;
        DocRect draw;
        kal::editor::ZNTPrintMargins margins;
        DocRect area;
    };
    Page mf_PageAt(int extent) const;
    int mfi_SheetExtent() const;
    int mfi_HmiExtent() const;
    void mf_BeginPage(QPainter& painter, const Page& page) const;
    bool mfb_SecondSeries() const;

    // ---- diagram pages
    int mfi_SheetColumns(CFBDWnd* sheet, const Page& page) const;
    int mfi_SheetPages(CFBDWnd* sheet, const Page& page) const;
    int mfi_CountHmiPages(const Page& page) const;
    QList<CFBDWnd*> mfC_SubSheets() const;
    void mf_PrintSheetPage(QPainter& painter, CFBDWnd* sheet, int index);
    void mf_DrawSheetObjects(QPainter& painter, CFBDWnd* sheet, const Page& page, int index, int columns);
    void mf_DrawSheetWires(QPainter& painter, CFBDWnd* sheet, const Page& page, int index, int columns);
    void mf_DrawTitleBand(QPainter& painter, CFBDWnd* sheet, const DocRect& frame, int titleRight, int index, int columns);
    void mf_PrintHmiPage(QPainter& painter, int index);
    void mf_DrawFooter(QPainter& painter, const Page& page, const QString& text) const;

    // ---- icon information and title page
    void mf_CollectIconItems();
    void mf_CollectDevices(unsigned letter, int number);
    int mfi_GetMaxBlockNumber() const;
    QList<ZNTRuledRow> mfC_IconRows(const QFontMetrics& metrics, int width) const;
    void mf_LayoutIconPages();
    void mf_PrintIconInfoPage(QPainter& painter, int index);
    void mf_PrintTitlePage(QPainter& painter);

    // ---- connection information
    QList<ZNTRuledRow> mfC_LinkRows(bool words, const QFontMetrics& metrics) const;
    void mf_LayoutConnectPages();
    void mf_PrintConnectPage(QPainter& painter, int index);
    void mf_DrawLinkTable(QPainter& painter, const Page& page, bool words, const ZNTRuledPiece& piece, int offset);

    CFBDDoc* mpC_Doc = nullptr;
    CHMIDoc* mpC_HmiDoc = nullptr;
    kal::editor::ZNTPrintDevice mC_Device;
    ZNTPrintOptions mC_Options;
    int mb_AutoZoom = 0;
    kal::editor::ZNTPrintSections mC_Sections;
    QList<CZNTBlockItem*> mC_IconItems;
    QList<ZNTRuledPiece> mC_IconPages;
    // Connection pages: each holds up to two pieces (bit table, word table)
    // and the offset of the word table on a shared page.
    struct ConnectPage {
        bool hasBits = false, hasWords = false;
        ZNTRuledPiece bits, words;
        int wordOffset = 50;
    };
    QList<ConnectPage> mC_ConnectPages;
};
