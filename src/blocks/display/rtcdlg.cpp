/*
 * Lets the user edit a copy of a time switch's rows in a grid, exchange them with CSV files and
 * hand the result on as parameter entries. Grid line n shows m_RowArray[n], and the cell texts are
 * a second copy that the row editing and the export read, so a change to a row must also rewrite
 * its line. Deleted indexes collect in m_Deleted in the order of deletion. The block's rows are
 * not changed here: after OK, the runner registered at the end packs rows, maintenance flag and
 * deletions for its caller.
 */
#include "blocks/display/rtcdlg.h"

#include "blocks/display/rtccsv.h"
#include "blocks/display/rtcrowdlgs.h"
#include "blocks/display/summertimedlgs.h"
#include "blocks/logic/booldialog.h"
#include "blocks/logic/logicdialogs.h"
#include "blocks/logic/onlinechange.h"
#include "blocks/logic/timerkit.h"
#include "model/doc.h"
#include "model/services.h"
#include "platform/codepage.h"
#include "platform/messageservice.h"
#include "platform/strings.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>

using kal::platform::LoadString;
using kal::platform::MessageIcon;
using kal::platform::ShowMessage;

namespace {

constexpr int kColumns = 5;
constexpr int kBytesPerRow = 4;

// An empty result means the user cancelled, which ends the loops in OnButExport and OnButImport.
QString chooseFile(QWidget* parent, bool import)
{
    CZNTImpExpSelectDlg dialog(import, parent);
    if (CZNTLogicParamDialogs::ms_Exec(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().front();
}

} // namespace

// ---------------------------------------------------------------- file dialog

CZNTImpExpSelectDlg::CZNTImpExpSelectDlg(bool open, QWidget* parent) : QFileDialog(parent), mb_Open(open)
{
    setObjectName(QStringLiteral("CZNTImpExpSelectDlg"));
    setWindowTitle(LoadString(open ? 62041 : 62042));
    setOption(QFileDialog::DontUseNativeDialog);
    setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    // Any name is taken, so that a missing file gets the program's own
    // message and the dialog again.
    setFileMode(QFileDialog::AnyFile);
    setNameFilters({QStringLiteral("Time Switch Setting (*.csv)"), QStringLiteral("All Files(*.*)")});
    if (!open) {
        // Only saving adds the suffix to a name typed without one. When opening, the name stays as
        // typed and OnButImport checks its suffix.
        setDefaultSuffix(QStringLiteral("csv"));
        selectFile(QStringLiteral("Untitled"));
    }
    setLabelText(QFileDialog::Accept, LoadString(open ? 62041 : 62042));
}

// ---------------------------------------------------------------- the dialog

CZNTFuncRTCDlg::CZNTFuncRTCDlg(CZNTFuncRTC* block, QWidget* parent) : CZNTParamSet(block, 2031, parent)
{
    mi_Series = block->mfi_Series();
    mi_DateFormat = block->mfi_DateFormat();
    // The rows are copied as objects, so edits and deletions in the dialog leave the block's own
    // rows alone if the user cancels. All this must come before mf_Build, which fills the grid and
    // the check box from these members.
    CZNTFuncRTC::mf_CopyRowArray(block->mfpC_GetRowArray(), m_RowArray);
    m_bMainte = block->mfi_GetMainte();
    mi_RowsAtOpen = int(m_RowArray.size());
    mf_Build();
}

// Without a block, the series comes from the caller, and the summer-time, clock and OK handlers
// have to cope with a null block.
CZNTFuncRTCDlg::CZNTFuncRTCDlg(const ZNTRtcRows& rows, int series, const QByteArray& comment, int showComment,
                               int showSigNum, int showMonitor, QWidget* parent)
    : CZNTParamSet(comment, showComment, showSigNum, showMonitor, 2031, parent), mi_Series(series)
{
    CZNTFuncRTC::mf_CopyRowArray(rows, m_RowArray);
    mi_RowsAtOpen = int(m_RowArray.size());
    mf_Build();
}

void CZNTFuncRTCDlg::mf_Build()
{
    setWindowTitle(LoadString(13035));
    // The grid has a fixed number of lines, whatever the number of rows. Editing one of the empty
    // lines is how a new row is made.
    mp_Grid = new QTableWidget(kGridLines, kColumns, this);
    mp_Grid->setObjectName(mfC_ControlName(IDC_GRID));
    mp_Grid->horizontalHeader()->hide();
    mp_Grid->verticalHeader()->hide();
    mp_Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    mp_Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    mp_Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    mp_Grid->setMinimumSize(560, 260);
    const int widths[kColumns] = {40, 50, 70, 230, 140};
    for (int c = 0; c < kColumns; ++c)
        mp_Grid->setColumnWidth(c, widths[c]);
    // Both objects need the filter: key events arrive at the table itself, mouse events at its
    // viewport.
    mp_Grid->installEventFilter(this);
    mp_Grid->viewport()->installEventFilter(this);
    // Kept before the first change, because mf_SetHighlight builds each palette from this one.
    mC_LitPalette = mp_Grid->palette();
    connect(mp_Grid, &QTableWidget::cellDoubleClicked, this, [this] {
        if (mfb_IsEditMode())
            mf_CallWeekTimeDlgs();
    });
    mfp_GetBodyLayout()->addWidget(mp_Grid);

    auto* buttons = new QGridLayout;
    const auto button = [this, buttons](int id, const QString& text, int row, int column, void (CZNTFuncRTCDlg::*slot)()) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(mfC_ControlName(id));
        // An auto-default button with the focus would take Enter for itself, and keyPressEvent
        // would not get it to open the row editor.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, slot);
        buttons->addWidget(b, row, column);
        return b;
    };
    QPushButton* openNew = button(IDC_OPEN_NEW, QStringLiteral("Открыть/Новый"), 0, 0, &CZNTFuncRTCDlg::OnOpenNew);
    QPushButton* remove = button(IDC_DELETE, QStringLiteral("Удалить"), 0, 1, &CZNTFuncRTCDlg::OnButDelete);
    QPushButton* exportButton = button(IDC_EXPORT, LoadString(62042), 0, 2, &CZNTFuncRTCDlg::OnButExport);
    QPushButton* importButton = button(IDC_IMPORT, LoadString(62041), 0, 3, &CZNTFuncRTCDlg::OnButImport);
    QPushButton* summer = button(IDC_SUMMER_TIME, LoadString(13237), 1, 0, &CZNTFuncRTCDlg::OnButSummerTime);
    QPushButton* clock = button(IDC_CUR_TIME, QStringLiteral("Текущее время"), 1, 1, &CZNTFuncRTCDlg::OnChangeRtcCurTime);
    mp_Mainte = new QCheckBox(QStringLiteral("Обслуживание"), this);
    mp_Mainte->setObjectName(mfC_ControlName(IDC_MAINTE));
    mp_Mainte->setChecked(m_bMainte != 0);
    buttons->addWidget(mp_Mainte, 1, 3);
    mfp_GetBodyLayout()->addLayout(buttons);

    // OK is a button of its own: the dialog's Enter opens the row editor.
    QPushButton* standardOk = mp_Buttons->button(QDialogButtonBox::Ok);
    mp_Buttons->removeButton(standardOk);
    delete standardOk;
    kal::logic::AddHelpButton(mp_Buttons, IDC_HELP, mfi_GetHelpId());
    mp_Buttons->button(QDialogButtonBox::Cancel)->setAutoDefault(false);
    // With ActionRole the button box doesn't emit accepted() for this button, so closing the
    // dialog is left to OnButton_OK and its checks.
    auto* ok = mp_Buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::ActionRole);
    ok->setObjectName(mfC_ControlName(IDC_OK));
    ok->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &CZNTFuncRTCDlg::OnButton_OK);

    const bool editMode = mfb_IsEditMode();
    for (QWidget* w : std::initializer_list<QWidget*>{openNew, remove, summer, mp_Mainte, exportButton, importButton})
        w->setEnabled(editMode);
    // The clock works the other way round from the editing buttons: it is enabled only outside
    // edit mode, and only when there are window commands to run it.
    clock->setEnabled(!editMode && mfp_WindowCommands() != nullptr);
    // The hidden box keeps the state set above, and OnButton_OK still reads it, so the flag passes
    // through unchanged.
    if (mi_Series == 0)
        mp_Mainte->hide();
    mf_DisplayRowInfoList(0);
}

// ---------------------------------------------------------------- grid

int CZNTFuncRTCDlg::mfi_CurrentLine() const { return std::max(0, mp_Grid->currentRow()); }

// The line is clamped to the grid, so a caller may pass an index below 0 or past the last line.
void CZNTFuncRTCDlg::mf_SelectLine(int line)
{
    line = std::clamp(line, 0, kGridLines - 1);
    mp_Grid->setCurrentCell(line, 0);
    mp_Grid->selectRow(line);
}

QString CZNTFuncRTCDlg::mfC_CellText(int line, int column) const
{
    // A cell that was never written has no item and counts as empty.
    const QTableWidgetItem* item = mp_Grid->item(line, column);
    return item ? item->text() : QString();
}

void CZNTFuncRTCDlg::mf_WriteLine(int line, const kal::display::ZNTRtcRowTexts& texts)
{
    // The line number appears only with an on/off text, so writing empty texts clears the number
    // as well. The table owns its items, and setItem deletes the one it replaces.
    const QString cells[kColumns] = {texts.onOff.isEmpty() ? QString() : QString::number(line + 1), texts.onOff,
                                     texts.time, texts.date, texts.week};
    for (int c = 0; c < kColumns; ++c)
        mp_Grid->setItem(line, c, new QTableWidgetItem(cells[c]));
}

void CZNTFuncRTCDlg::mf_ClearLine(int line)
{
    if (line >= 0 && line < kGridLines)
        mf_WriteLine(line, {});
}

// Rewrites the lines from `first` to the last row but doesn't clear lines behind it; after a
// deletion the caller must clear the old last line itself. Starting at 0 also moves the selection
// to the top.
void CZNTFuncRTCDlg::mf_DisplayRowInfoList(int first)
{
    for (int r = first; r < int(m_RowArray.size()) && r < kGridLines; ++r)
        mf_WriteLine(r, kal::display::RtcRowTexts(*m_RowArray[size_t(r)], mi_DateFormat));
    if (first == 0)
        mf_SelectLine(0);
    m_pCurRow = nullptr;
}

void CZNTFuncRTCDlg::mf_SetHighlight(bool on)
{
    // Hidden, the current line is drawn like any other.
    QPalette palette = mC_LitPalette;
    if (!on) {
        palette.setColor(QPalette::Highlight, palette.color(QPalette::Base));
        palette.setColor(QPalette::HighlightedText, palette.color(QPalette::Text));
    }
    mp_Grid->setPalette(palette);
}

void CZNTFuncRTCDlg::mf_FollowHighlight(QObject* watched, QEvent* event)
{
    // While the mouse drags over the lines or Shift extends a selection the
    // highlight is hidden; a click that stays on its line shows it again.
    if (watched == mp_Grid->viewport()) {
        // Every event of the viewport passes here; only the button ones are mouse events.
        if (event->type() == QEvent::MouseButtonPress) {
            mi_MouseDownY = static_cast<QMouseEvent*>(event)->position().toPoint().y();
            mf_SetHighlight(false);
        } else if (event->type() == QEvent::MouseButtonRelease) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            // Both positions are turned into lines, so small movements within one line still count
            // as a click.
            const bool sameLine = mp_Grid->rowAt(mi_MouseDownY) == mp_Grid->rowAt(mouse->position().toPoint().y());
            mf_SetHighlight(sameLine && !(mouse->modifiers() & Qt::ShiftModifier));
        }
        return;
    }
    if (watched == mp_Grid && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool shift = key->modifiers() & Qt::ShiftModifier;
        // Keys only hide the highlight: any press with Shift held does, but on release only Up or
        // Down with Shift. It comes back through a mouse click or when mf_CallWeekTimeDlgs starts.
        if (event->type() == QEvent::KeyPress ? shift : shift && (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down))
            mf_SetHighlight(false);
    }
}

// Overwrites the row in place, so m_pCurRow and the entry in m_RowArray stay valid. While a new
// row is being made there is no current row and nothing happens.
void CZNTFuncRTCDlg::mf_RefreshRowInfo()
{
    if (!m_pCurRow)
        return;
    *m_pCurRow = CZNTrtcRowInfo();
    m_pCurRow->m_nWeekOfMonth.fill(0);
}

// Edits the current line through the weekly or the date dialog. The line's texts, m_pCurRow and
// m_NewRow are set up as members before the dialogs run and read back afterwards, so they have to
// be reset on each call.
void CZNTFuncRTCDlg::mf_CallWeekTimeDlgs()
{
    mf_SetHighlight(true);
    const int line = mfi_CurrentLine();
    m_strOnOff = mfC_CellText(line, 1);
    m_strTime = mfC_CellText(line, 2);
    m_strDate = mfC_CellText(line, 3);
    m_strWeek = mfC_CellText(line, 4);
    m_NewRow.reset();
    // A null pointer means the line lies behind the last row and a new row is being made. Such a
    // row starts with the weekly dialog, because dateRow is then false.
    m_pCurRow = line < int(m_RowArray.size()) ? m_RowArray[size_t(line)].get() : nullptr;
    bool dateRow = m_pCurRow && m_pCurRow->m_nRowType == 1;
    // Either dialog may hand over to the other for the same row.
    for (;;) {
        int result = QDialog::Rejected;
        bool handOver = false;
        if (dateRow) {
            CZNTTimeDataDlg dialog(this);
            result = CZNTLogicParamDialogs::ms_Exec(dialog);
            handOver = dialog.mb_OpenWeekly;
        } else {
            CZNTWeekDlg dialog(this);
            result = CZNTLogicParamDialogs::ms_Exec(dialog);
            handOver = dialog.mb_OpenDate;
        }
        if (!handOver) {
            // Only the dialog that ends the exchange decides: if it was cancelled, a prepared new
            // row is thrown away.
            if (result != QDialog::Accepted)
                m_NewRow.reset();
            break;
        }
        dateRow = !dateRow;
    }
    // A new row always goes right after the last one.
    const int index = std::min(line, int(m_RowArray.size()));
    if (m_NewRow)
        m_RowArray.insert(m_RowArray.begin() + index, std::move(m_NewRow));
    if (index < int(m_RowArray.size()))
        mf_WriteLine(index, {m_strOnOff, m_strTime, m_strDate, m_strWeek});
    // A later deletion destroys the row, so the pointer must not outlive this call.
    m_pCurRow = nullptr;
    mf_SelectLine(index);
}

void CZNTFuncRTCDlg::OnButDelete()
{
    const int line = mfi_CurrentLine();
    const int rows = int(m_RowArray.size());
    mf_ClearLine(line);
    mf_SelectLine(std::max(0, line - 1));
    if (line < rows) {
        // The index counts the rows as they stand at this moment. Deleting row 1 and then the row
        // that moved into its place records 1 and 1, so the list must be applied in the same
        // order.
        m_Deleted.push_back(line);
        m_RowArray.erase(m_RowArray.begin() + line);
        if (line != rows - 1) {
            mf_ClearLine(rows - 1);
            mf_DisplayRowInfoList(line);
        }
    }
}

void CZNTFuncRTCDlg::keyPressEvent(QKeyEvent* event)
{
    // The dialog's own Enter edits the current line, also while running.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        mf_CallWeekTimeDlgs();
        return;
    }
    CZNTParamSet::keyPressEvent(event);
}

bool CZNTFuncRTCDlg::eventFilter(QObject* watched, QEvent* event)
{
    // This only watches the event, which then goes on to the normal handling.
    mf_FollowHighlight(watched, event);
    if (watched == mp_Grid && event->type() == QEvent::KeyRelease
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete && mfb_IsEditMode()) {
        OnButDelete();
        return true;
    }
    return CZNTParamSet::eventFilter(watched, event);
}

// ---------------------------------------------------------------- commands

void CZNTFuncRTCDlg::OnButSummerTime()
{
    CZNTDoc::mf_EditSummerTime(mfpC_GetBlock() ? mfpC_GetBlock()->mfpC_GetDocument() : nullptr);
}

// Null without a block, a document or registered commands; callers must check the result.
CZNTWindowCommands* CZNTFuncRTCDlg::mfp_WindowCommands() const
{
    const CZNTDoc* doc = mfpC_GetBlock() ? mfpC_GetBlock()->mfpC_GetDocument() : nullptr;
    return doc ? doc->mfr_Services().mp_WindowCommands : nullptr;
}

void CZNTFuncRTCDlg::OnChangeRtcCurTime()
{
    if (CZNTWindowCommands* commands = mfp_WindowCommands())
        commands->mf_ControllerClock();
}

void CZNTFuncRTCDlg::OnButton_OK()
{
    // Both refusals in this function return before accept, so the dialog stays open with its
    // edits.
    if (kal::logic::RefusedForWriteProtection(mfpC_GetBlock()))
        return;
    CZNTDoc* doc = mfpC_GetBlock() ? mfpC_GetBlock()->mfpC_GetDocument() : nullptr;
    if (mi_Series != 0 && mfb_IsBlockDialog() && doc && doc->IsA() == TypeCode::FbdDoc) {
        int capacity = 0, used = 0;
        // Deletions are added back to get the number of rows inserted, not the net growth. Opened
        // with 5 rows, then 2 added and 1 deleted, there are 6: 6 - 5 + 1 = 2, which needs 2 * 4 =
        // 8 free bytes.
        const int added = int(m_RowArray.size()) - mi_RowsAtOpen + int(m_Deleted.size());
        if (added > 0 && doc->mfb_CodeCapacity(capacity, used) && used + kBytesPerRow * added > capacity) {
            ShowMessage(13325, MessageIcon::Error);
            return;
        }
    }
    m_bMainte = mp_Mainte->isChecked() ? 1 : 0;
    CZNTParamSet::accept();
}

// ---------------------------------------------------------------- CSV files

void CZNTFuncRTCDlg::OnButExport()
{
    // After each message about a failure the file dialog opens again; only success or a cancelled
    // choice ends the loop.
    for (;;) {
        const QString path = chooseFile(this, false);
        if (path.isEmpty())
            return;
        if (m_RowArray.empty()) {
            ShowMessage(61999);
            continue;
        }
        if (!mfb_ExporttoCSVFile(path)) {
            ShowMessage(62002);
            continue;
        }
        ShowMessage(62003);
        return;
    }
}

bool CZNTFuncRTCDlg::mfb_ExporttoCSVFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QByteArray bytes;
    for (int r = 0; r < int(m_RowArray.size()); ++r) {
        // The texts come from the grid cells, not from the rows, so the file holds what the user
        // sees.
        const kal::display::ZNTRtcRowTexts texts{mfC_CellText(r, 1), mfC_CellText(r, 2), mfC_CellText(r, 3),
                                                 mfC_CellText(r, 4)};
        bytes += kal::platform::toCp1251(kal::display::RtcCsvExportLine(texts, mi_DateFormat));
    }
    // A short write counts as a failure too. The file was truncated on opening, so its earlier
    // content is gone by then.
    return file.write(bytes) == bytes.size();
}

void CZNTFuncRTCDlg::OnButImport()
{
    for (;;) {
        const QString path = chooseFile(this, true);
        if (path.isEmpty())
            return;
        const QFileInfo info(path);
        if (!info.exists()) {
            ShowMessage(62001);
            continue;
        }
        // Only these two spellings pass; a mixed one such as "Csv" is refused.
        if (info.suffix() != QStringLiteral("csv") && info.suffix() != QStringLiteral("CSV")) {
            ShowMessage(61998);
            continue;
        }
        // On false the import has already shown its message, and the user is asked for a file
        // again.
        if (mfb_ImportfromCSVFile(path))
            return;
    }
}

bool CZNTFuncRTCDlg::mfb_ImportfromCSVFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ShowMessage(62002);
        return false;
    }
    const QByteArray bytes = file.readAll();
    // Two bytes is the size of a file with a lone CR LF, too short to hold a row.
    if (bytes.size() == 0 || bytes.size() == 2) {
        ShowMessage(61999);
        return false;
    }
    int line = mfi_CurrentLine();
    int invalid = 0;
    for (const QString& text : kal::display::RtcCsvLines(bytes)) {
        if (text.isEmpty())
            continue;
        kal::display::ZNTRtcCsvRow parsed;
        if (!kal::display::RtcCsvParseLine(text, parsed, mi_DateFormat)) {
            // An invalid line takes up no grid line, so the next valid one goes where it would
            // have gone.
            ++invalid;
            continue;
        }
        const int index = std::min(line, int(m_RowArray.size()));
        auto row = std::make_unique<CZNTrtcRowInfo>(parsed.row);
        if (index < int(m_RowArray.size()))
            m_RowArray[size_t(index)] = std::move(row);
        else
            m_RowArray.push_back(std::move(row));
        mf_WriteLine(index, parsed.texts);
        mf_SelectLine(index);
        line = index + 1;
        // The grid is full; the remaining lines of the file are not read, nor counted as invalid.
        if (index >= kGridLines - 1)
            break;
    }
    // One message covers all invalid lines. The import still counts as done, and the valid rows
    // stay.
    if (invalid > 0)
        ShowMessage(62000);
    return true;
}

// ---------------------------------------------------------------- installation

namespace kal::display {

void RegisterTimeSwitchDialog()
{
    // The key is the same number both dialog constructors pass to CZNTParamSet. The runner returns
    // false for a block of another kind or a cancelled dialog, and `data` is then left untouched.
    CZNTLogicParamDialogs::ms_ParamRunners()[2031] = [](CZNTBlockItem* block, ZNTParamDialogData& data) {
        auto* rtc = dynamic_cast<CZNTFuncRTC*>(block);
        if (!rtc)
            return false;
        CZNTFuncRTCDlg dialog(rtc, QApplication::activeWindow());
        if (CZNTLogicParamDialogs::ms_Exec(dialog) != QDialog::Accepted)
            return false;
        data.params.values =
            RtcEntries(dialog.mfb_GetMainteCheck(), dialog.mfpC_GetRowArray(), dialog.mfC_GetDeletedRows());
        data.comment = {dialog.mfC_GetComment(), dialog.mfb_GetCmntDspFlag(), dialog.mfb_GetSigNumDspFlag(),
                        dialog.mfb_GetMntrInfoDspFlag()};
        return true;
    };
}

} // namespace kal::display
