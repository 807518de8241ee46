/*
 * Runs the display manager's dialog: a grid with one row per screen, the screen itself in column 0
 * and its display blocks to the right. The editing state lives in a CZNTDisplayManagerEdit, the
 * run; clicks, keys and buttons are passed to it, and the grid and buttons are then refreshed from
 * what it reports. Opening a cell lends the run's table to the document for as long as the inner
 * dialog is up. OK finishes the run and hands its used rows to the item, while Cancel lets the run
 * undo its work.
 */
#include "editor/dispmanagerdlg.h"

#include "blocks/display/display.h"
#include "blocks/display/displayblockdialogs.h"
#include "editor/controldisplaydlg.h"
#include "editor/fbdview.h"
#include "editor/setconnectiondlg.h"
#include "model/controldisplay.h"
#include "model/dispmanager.h"
#include "model/fbddoc.h"
#include "model/helpbutton.h"
#include "model/messages.h"
#include "model/services.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <functional>

using S = ZNTDispManagerTable;

namespace {

// A twip is 1/1440 inch, so at 96 dots per inch 800 twips make 53.3 pixels, cut to 53.
constexpr int kCellSide = 53; // 800 twips

// What a cell shows, for its picture.
enum class CellKind { EmptyScreen, FirstScreen, OtherScreen, EmptyDisplay, Display };

// The cell pictures: a small LCD face for a screen, a value field for a
// display block, framed darker when focused or selected.
QPixmap cellPicture(CellKind kind, bool marked, int mode)
{
    QPixmap pix(kCellSide - 4, kCellSide - 4);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing, false);
    // The picture is 49 pixels square, so the face is 40 by 28 and leaves 10 pixels above and 11
    // below. That margin is where mf_DrawCell writes the cell's text in a 10 pixel font.
    const QRect face(4, 10, pix.width() - 9, pix.height() - 21);
    switch (kind) {
    case CellKind::EmptyScreen:
    case CellKind::EmptyDisplay:
        p.setPen(QPen(QColor(0xB0, 0xB0, 0xB0), 1, Qt::DotLine));
        p.drawRect(face);
        break;
    case CellKind::FirstScreen:
    case CellKind::OtherScreen:
        p.setPen(QPen(marked ? Qt::black : QColor(0x40, 0x40, 0x40), marked ? 2 : 1));
        p.setBrush(kind == CellKind::FirstScreen ? QColor(0x9C, 0xD0, 0x8C) : QColor(0xC8, 0xE0, 0xC0));
        p.drawRect(face);
        // The dot in the upper right corner marks the first screen in addition to its stronger
        // green.
        if (kind == CellKind::FirstScreen) {
            p.setBrush(Qt::black);
            p.drawEllipse(QRect(face.right() - 6, face.top() + 2, 4, 4));
        }
        break;
    case CellKind::Display: {
        static const QColor kModes[] = {QColor(0xE8, 0xE8, 0xFF), QColor(0xFF, 0xF0, 0xC8), QColor(0xE0, 0xFF, 0xE0),
                                        QColor(0xF0, 0xF0, 0xF0)};
        p.setPen(QPen(marked ? QColor(0x00, 0x00, 0xC0) : Qt::darkGray, marked ? 3 : 1));
        // The clamp keeps the index inside the four colours: -1 takes the first and 7 the last.
        p.setBrush(kModes[std::clamp(mode, 0, 3)]);
        p.drawRect(face.adjusted(2, 6, -2, -6));
        break;
    }
    }
    return pix;
}

QPushButton* addButton(QVBoxLayout* column, int id, const char* text)
{
    // Created without a parent; the dialog becomes the parent once the column is added to its
    // layout in mf_Build.
    auto* button = new QPushButton(QString::fromUtf8(text));
    button->setObjectName(QStringLiteral("IDC_%1").arg(id));
    column->addWidget(button);
    return button;
}

// The grid of screens and their displays. The keys work on it as the mouse
// does: a move of the current cell (arrows, Home, End, the page keys) and
// Space on it are taken as a click on that cell.
class CellGrid : public QTableWidget {
public:
    CellGrid(int rows, int columns, QWidget* parent, std::function<void(int, int)> click)
        : QTableWidget(rows, columns, parent), mf_Click(std::move(click))
    {
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        // The cell is compared before and after the base class has handled the key, so a key that
        // does not move it, such as Up in the top row, is no click. Space is kept from the base
        // class and clicks the current cell even though nothing moved.
        const QModelIndex before = currentIndex();
        const bool space = event->key() == Qt::Key_Space || event->key() == Qt::Key_Select;
        if (!space)
            QTableWidget::keyPressEvent(event);
        const QModelIndex now = currentIndex();
        if (now.isValid() && (space || now != before))
            mf_Click(now.row(), now.column());
    }

private:
    std::function<void(int, int)> mf_Click;
};

// The display dialog reads the cells of the program's table: while it runs
// the program's table is the run's working copy.
class WorkingTableInDoc {
public:
    WorkingTableInDoc(CFBDDoc* doc, ZNTDispManagerTable& working) : mp_Doc(doc), mr_Working(working)
    {
        // This is an exchange and not a copy: until the destructor swaps back, mr_Working holds
        // the document's former table. Code inside the scope must therefore not read the run's
        // table as if it were still the edited one.
        std::swap(mp_Doc->mf_GetDispManagerTable(), mr_Working);
    }
    // Swapping in the destructor returns both tables on whatever path the scope is left.
    ~WorkingTableInDoc() { std::swap(mp_Doc->mf_GetDispManagerTable(), mr_Working); }

private:
    CFBDDoc* mp_Doc;
    ZNTDispManagerTable& mr_Working;
};

} // namespace

CZNTDisplayManagerDlg::CZNTDisplayManagerDlg(CZNTDisplayManager* item, CFBDView* view, QWidget* parent)
    : QDialog(parent), mp_Item(item), mp_View(view)
{
    setObjectName(QStringLiteral("IDD_1425"));
    setWindowTitle(QString::fromUtf8("Управление отображением"));
    // The run creates blocks through this function, so it needs no knowledge of the view. Without
    // a view it gets a null block. The run must exist before mf_Build, which asks it for the
    // number of grid rows.
    mp_Run = std::make_unique<CZNTDisplayManagerEdit>(
        item->mfpC_GetFbdDoc(), item->mC_Table, [view](int kind, unsigned number, unsigned cdp) -> CZNTBlockItem* {
            return view ? view->mfpC_CreateCDPOrDPObj('B', number, 0, kind, nullptr, cdp) : nullptr;
        });
    mf_Build();
    mf_Redraw();
    mf_UpdateButtons();
}

CZNTDisplayManagerDlg::~CZNTDisplayManagerDlg() = default;

void CZNTDisplayManagerDlg::mf_Build()
{
    auto* layout = new QHBoxLayout(this);
    // Keyboard moves reach the same handler as the cellClicked signal connected below, so both
    // ways of choosing a cell have the same effect.
    mp_Grid = new CellGrid(mp_Run->mfi_GetGridRows(), kColumns, this,
                           [this](int r, int c) { OnClickDisplaymanagerGrid(r, c); });
    mp_Grid->setObjectName(QStringLiteral("IDC_%1").arg(IDC_GRID));
    mp_Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Qt's own selection is off because the run decides what is focused or selected, and
    // mf_DrawCell paints it.
    mp_Grid->setSelectionMode(QAbstractItemView::NoSelection);
    mp_Grid->horizontalHeader()->setDefaultSectionSize(kCellSide);
    mp_Grid->verticalHeader()->setDefaultSectionSize(kCellSide);
    mp_Grid->horizontalHeader()->hide();
    mp_Grid->verticalHeader()->hide();
    mp_Grid->setIconSize(QSize(kCellSide - 4, kCellSide - 4));
    // Leaves room for all columns and about four rows; further rows are reached by scrolling.
    mp_Grid->setMinimumSize(kColumns * kCellSide + 4, 4 * kCellSide + 24);
    layout->addWidget(mp_Grid, 1);

    auto* column = new QVBoxLayout;
    mp_Insert = addButton(column, IDC_INSERT_CDP, "Вставить CDP");
    mp_Add = addButton(column, IDC_ADD_DP, "Добавить DP");
    mp_Copy = addButton(column, IDC_COPY_DP, "Копировать DP");
    mp_Paste = addButton(column, IDC_PASTE_DP, "Вставить DP");
    mp_Connect = addButton(column, IDC_CONNECT, "Соедините");
    mp_Open = addButton(column, IDC_OPEN, "Открыть");
    mp_Delete = addButton(column, IDC_DELETE, "Удалить");
    column->addStretch(1);
    mp_OK = new QPushButton(QStringLiteral("OK"));
    mp_OK->setObjectName(QStringLiteral("IDOK"));
    mp_OK->setDefault(true);
    column->addWidget(mp_OK);
    auto* cancel = new QPushButton(QString::fromUtf8("Отменить"));
    cancel->setObjectName(QStringLiteral("IDCANCEL"));
    column->addWidget(cancel);
    kal::model::SetHelpButton(addButton(column, IDC_HELP, "Справка"), 0x20000 + 1425);
    layout->addLayout(column);

    // The plain commands share mf_Command, which takes the run's method as a member pointer and
    // does the refresh afterwards.
    connect(mp_Insert, &QPushButton::clicked, this, [this] { mf_Command(&CZNTDisplayManagerEdit::mf_InsertCDP); });
    connect(mp_Add, &QPushButton::clicked, this, [this] { mf_Command(&CZNTDisplayManagerEdit::mf_AddDP); });
    connect(mp_Copy, &QPushButton::clicked, this, [this] { mf_Command(&CZNTDisplayManagerEdit::mf_CopyDP); });
    connect(mp_Paste, &QPushButton::clicked, this, [this] { mf_Command(&CZNTDisplayManagerEdit::mf_PasteDP); });
    // Deleting refreshes in the same way but does not scroll the grid to the current cell.
    connect(mp_Delete, &QPushButton::clicked, this, [this] {
        mp_Run->mf_Delete();
        mf_Redraw();
        mf_UpdateButtons();
    });
    connect(mp_Open, &QPushButton::clicked, this, &CZNTDisplayManagerDlg::OnOpen);
    connect(mp_Connect, &QPushButton::clicked, this, &CZNTDisplayManagerDlg::OnConnectDP);
    // Both slots are virtual, so the connections to QDialog's methods end up in this class's
    // accept() and reject().
    connect(mp_OK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(mp_Grid, &QTableWidget::cellClicked, this, &CZNTDisplayManagerDlg::OnClickDisplaymanagerGrid);
    connect(mp_Grid, &QTableWidget::cellDoubleClicked, this, &CZNTDisplayManagerDlg::OnDblClickDisplaymanagerGrid);
}

void CZNTDisplayManagerDlg::mf_Command(void (CZNTDisplayManagerEdit::*command)())
{
    ((*mp_Run).*command)();
    // Must come before the item lookup below: a command may have added a row, and its items are
    // created only during the redraw.
    mf_Redraw();
    mf_UpdateButtons();
    // The cell just made stays in sight.
    if (QTableWidgetItem* item = mp_Grid->item(mp_Run->mfi_GetCurRow(), mp_Run->mfi_GetCurCol()))
        mp_Grid->scrollToItem(item);
}

// ---------------------------------------------------------------- drawing

void CZNTDisplayManagerDlg::mf_Redraw()
{
    // The row count is taken from the run again, since commands can add or remove rows;
    // mf_DrawCell then creates items for new cells.
    mp_Grid->setRowCount(mp_Run->mfi_GetGridRows());
    for (int r = 0; r < mp_Grid->rowCount(); ++r)
        for (int c = 0; c < kColumns; ++c)
            mf_DrawCell(r, c);
}

void CZNTDisplayManagerDlg::mf_DrawCell(int r, int c)
{
    const CZNTDisplayManagerEdit& run = *mp_Run;
    // Items are created on first use and kept, so a later redraw changes the existing item instead
    // of replacing it.
    QTableWidgetItem* item = mp_Grid->item(r, c);
    if (!item) {
        item = new QTableWidgetItem;
        mp_Grid->setItem(r, c, item);
    }
    bool top = false;
    const QString text = run.mfC_CellText(r, c, top);
    // The visible text is only pixels in the icon, so it is also stored as a string for screen
    // readers.
    item->setData(Qt::AccessibleTextRole, text);
    // The text is drawn into the cell's picture, at its top or its bottom.
    auto withText = [&](QPixmap pix) {
        QPainter p(&pix);
        QFont font = p.font();
        font.setPixelSize(10);
        p.setFont(font);
        p.setPen(Qt::black);
        p.drawText(pix.rect().adjusted(1, 1, -1, -1), Qt::AlignHCenter | (top ? Qt::AlignTop : Qt::AlignBottom), text);
        return pix;
    };
    const bool screen = run.mfb_HasScreen(r);
    // Column 0 is the screen; a display in grid column c is found at mC_Cells[c - 1], so column 3
    // shows cell 2.
    if (c == 0) {
        const bool focused = r == run.mfi_GetFocusRow();
        const CellKind kind = !screen ? CellKind::EmptyScreen
                              : r == 0 ? CellKind::FirstScreen
                                       : CellKind::OtherScreen;
        item->setIcon(withText(cellPicture(kind, focused, 0)));
        item->setBackground(focused ? QColor(0xC0, 0xC0, 0xC0) : QColor(Qt::white));
        return;
    }
    // The row is indexed only when the run has a screen there, because the grid can show rows
    // without one. Such a row is drawn with empty display cells.
    const ZNTDispManagerCell* cell =
        screen ? &run.mfC_GetTable().mC_Rows[size_t(r)].mC_Cells[size_t(c - 1)] : nullptr;
    if (!cell || !cell->mi_Used) {
        item->setIcon(cellPicture(CellKind::EmptyDisplay, false, 0));
        // The item's user data holds the display number, with 0 for a cell that has none.
        item->setData(Qt::UserRole, 0);
        return;
    }
    // The selected display is kept apart from the current cell, as a row and column among the
    // run's settings, and is marked only while the run says that the selection is shown.
    const bool selected =
        run.mfb_SelectionShown() && run.mfi_Setting(S::kSelDPRow) == r && run.mfi_Setting(S::kSelDPCol) == c;
    item->setIcon(withText(cellPicture(CellKind::Display, selected, run.mfi_GetStatusofCmntSignofDP(cell->mi_DisplayNo))));
    item->setData(Qt::UserRole, cell->mi_DisplayNo);
    item->setToolTip(cell->mi_CopyFlag ? QStringLiteral("%1 (copy)").arg(CZNTDisplayManagerEdit::mfC_Label(cell->mi_DisplayNo))
                                       : QString());
}

void CZNTDisplayManagerDlg::mf_UpdateButtons()
{
    // The rules for what is allowed stay in the run; this only carries its flags over to the
    // widgets, so it has to follow an action that may change them.
    const ZNTDispManagerButtons& b = mp_Run->mfC_GetButtons();
    mp_Insert->setEnabled(b.insertCDP);
    mp_Add->setEnabled(b.addDP);
    mp_Copy->setEnabled(b.copyDP);
    mp_Paste->setEnabled(b.pasteDP);
    mp_Connect->setEnabled(b.connect);
    mp_Open->setEnabled(b.open);
    mp_Delete->setEnabled(b.del);
    mp_OK->setEnabled(b.ok);
}

// ---------------------------------------------------------------- grid events

void CZNTDisplayManagerDlg::OnClickDisplaymanagerGrid(int r, int c)
{
    mp_Run->mf_Click(r, c);
    mf_Redraw();
    mf_UpdateButtons();
}

void CZNTDisplayManagerDlg::OnDblClickDisplaymanagerGrid(int r, int c)
{
    // The click comes first because OnOpen works from the run's current row and column and takes
    // no cell of its own.
    OnClickDisplaymanagerGrid(r, c);
    const bool screen = mp_Run->mfb_HasScreen(r);
    // The test for a screen guards the row index, and the test for column 0 keeps c - 1 from going
    // below zero.
    const bool used = screen && (c == 0 || mp_Run->mfC_GetTable().mC_Rows[size_t(r)].mC_Cells[size_t(c - 1)].mi_Used);
    if (used)
        OnOpen();
}

// ---------------------------------------------------------------- open and connect

void CZNTDisplayManagerDlg::OnOpen()
{
    CZNTDisplayManagerEdit& run = *mp_Run;
    const int r = run.mfi_GetCurRow(), c = run.mfi_GetCurCol();
    CFBDDoc* doc = run.mfpC_GetDoc();
    if (!run.mfb_HasScreen(r)) {
        kal::model::ShowError(61670);
        return;
    }
    ZNTDispManagerTable& working = run.mfC_GetTable();
    if (c == 0) {
        // The document's control displays are told the number of the first screen before the
        // dialog opens, as the order in the working table may have changed since.
        const int first = run.mfi_GetDevNumFirstCDP();
        for (const auto& e : *doc->mf_GetBlockItemsMap())
            if (auto* cd = dynamic_cast<CZNTControlDisplay*>(e.value))
                cd->mi_FirstCDP = first;
        // A temporary host that is not in the document's block map. It only tells the dialog which
        // document to edit and which screen to open on; the edits reach the document's control
        // displays when that dialog is accepted.
        CZNTControlDisplay screen(QPoint(0, 0), 0, doc);
        screen.mf_SetSelectedCDP(working.mC_Rows[size_t(r)].mi_CDPNum);
        WorkingTableInDoc inDoc(doc, working);
        CZNTControlDisplayDlg::mfb_Run(&screen);
    } else {
        // Done before the cell is looked up, so the test below sees the row as this call leaves
        // it.
        run.mf_PrepareRowForOpen();
        const ZNTDispManagerCell& cell = working.mC_Rows[size_t(r)].mC_Cells[size_t(c - 1)];
        // The display dialogs are a service that may not be registered; then nothing opens and the
        // grid is only refreshed.
        CZNTDisplayDialogs* dialogs = doc ? doc->mfr_Services().mp_DisplayDialogs : nullptr;
        if (cell.mi_Used && dialogs) {
            // Read before the tables are swapped, since afterwards the working reference holds the
            // document's former rows.
            const QString name = CZNTDisplayManagerEdit::mfC_Label(working.mC_Rows[size_t(r)].mi_CDPNum);
            WorkingTableInDoc inDoc(doc, working);
            if (dialogs->mfb_EditScreenItem(doc, r, c, name))
                doc->SetModifiedFlag();
        }
    }
    mf_Redraw();
    mf_UpdateButtons();
}

void CZNTDisplayManagerDlg::OnConnectDP()
{
    CZNTDisplayManagerEdit& run = *mp_Run;
    // Connecting acts on the selected display, which need not be the cell at the current row and
    // column. A selected column below 1 means there is no display cell to connect.
    CZNTFuncDisplay* display = run.mfpC_GetDisplay(run.mfi_Setting(S::kSelDPNum));
    if (!display || run.mfi_Setting(S::kSelDPCol) < 1)
        return;
    ZNTDisplayConnection result;
    // The run is touched only when the connection dialog is accepted; otherwise the result is
    // dropped.
    if (CZNTSetConnectionDlg::mfb_Run(display, mp_View, result))
        run.mf_ConnectSelected(result.type, int(result.letter), int(result.number), result.valueKind);
    mf_Redraw();
}

// ---------------------------------------------------------------- OK and Cancel

int CZNTDisplayManagerDlg::mfi_GetCDPitemcount() const
{
    return mp_Run->mfC_GetTable().mi_RowCount;
}

int CZNTDisplayManagerDlg::mfi_GetDPitemcount() const
{
    return mp_Run->mfi_Setting(S::kDPCount);
}

void CZNTDisplayManagerDlg::accept()
{
    // The same condition as for the button, tested again because accept() can be called while the
    // button is disabled.
    if (!mp_Run->mfC_GetButtons().ok)
        return;
    // The run is finished first, so that whatever mf_OK still changes in its table is part of the
    // rows the item takes.
    mp_Run->mf_OK();
    mp_Item->mC_Table.mf_TakeUsedRows(mp_Run->mfC_GetTable());
    QDialog::accept();
}

void CZNTDisplayManagerDlg::reject()
{
    // Escape and the window's close button also arrive here, so the run is cancelled on those ways
    // out too.
    mp_Run->mf_Cancel();
    QDialog::reject();
}

bool CZNTDisplayManagerDlg::mfb_Run(CZNTDisplayManager& item)
{
    // The view may be null: the dialog then has no parent window, and the run cannot create new
    // blocks.
    auto* view = dynamic_cast<CFBDView*>(item.mfpC_GetView());
    CZNTDisplayManagerDlg dialog(&item, view, view ? view->window() : nullptr);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Called after the dialog has been accepted, when accept() has already stored the new table in
    // the item.
    item.mf_EditAccepted();
    return true;
}
