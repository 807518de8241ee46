/*
 * Lets the user choose what feeds a display block: nothing, a function block's word output or an
 * analog input. The chosen radio button decides which sources mf_FillSourceList puts in the list,
 * and the list's selection decides whether OK is enabled. mC_Result starts with the block's
 * present connection, follows the type while the dialog is open and gets its source only in
 * accept(). The block itself is not written here: mfb_Run hands the result to its caller.
 */
#include "editor/setconnectiondlg.h"

#include "blocks/display/display.h"
#include "editor/displaysources.h"
#include "model/comninput.h"
#include "model/doc.h"
#include "model/helpbutton.h"
#include "model/viewservices.h"
#include "platform/strings.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace kal::editor;

CZNTSetConnectionDlg::CZNTSetConnectionDlg(CZNTFuncDisplay* block, CZNTViewServices* view, QWidget* parent)
    : CZNTParamSet(block, 1486, parent), mp_Display(block), mp_View(view)
{
    setWindowTitle(QStringLiteral("Установить подключение "));
    for (int id : {IDC_COMMENT, IDC_SHOW_COMMENT, IDC_SHOW_SIGNUM, IDC_SHOW_MONITOR})
        mf_HideOption(id);
    // The comment edit's caption is found through its buddy link, so that it does not stay behind
    // without its field.
    for (QLabel* label : findChildren<QLabel*>())
        if (label->buddy() == static_cast<QWidget*>(mp_CommentEdit))
            label->hide();
    // A negative connection type counts as 0, the free one.
    mC_Result = {block->mfi_GetConnectionType() < 0 ? 0 : block->mfi_GetConnectionType(),
                 block->mfui_GetDPConnectedFBDevType(), block->mfui_GetDPConnectedFBDevNum(),
                 block->mfi_GetDPConnectedIValue()};
    mp_Buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Отменить"));
    kal::model::AddHelpButton(mp_Buttons, mfC_ControlName(8461), mfi_GetHelpId());
    mp_Types = new QButtonGroup(this);
    const char* captions[] = {"Свободный", "Выход функционального блока типа слово", "Аналоговый вход"};
    // The loop index is at once the button id, the connection type and the offset of the control
    // name, so the captions must stay in the order of the types.
    for (int type = 0; type < 3; ++type) {
        auto* radio = new QRadioButton(QString::fromUtf8(captions[type]), this);
        radio->setObjectName(mfC_ControlName(IDC_FREE + type));
        mp_Types->addButton(radio, type);
        mfp_GetBodyLayout()->addWidget(radio);
    }
    mp_List = new QTreeWidget(this);
    mp_List->setObjectName(mfC_ControlName(IDC_SOURCES));
    mp_List->setRootIsDecorated(false);
    mp_List->setSelectionMode(QAbstractItemView::SingleSelection);
    mp_List->setSelectionBehavior(QAbstractItemView::SelectRows);
    mp_List->setColumnCount(3);
    mp_List->setMinimumWidth(420);
    mfp_GetBodyLayout()->addWidget(mp_List);
    // The clamp makes sure that one of the three buttons is checked even for a type outside 0..2.
    if (QAbstractButton* radio = mp_Types->button(std::clamp(mC_Result.type, 0, 2)))
        radio->setChecked(true);
    // Checking a button in code does not raise idClicked, so the first fill is called directly.
    // The list's own signal is connected afterwards and does not fire for this fill.
    mf_FillSourceList();
    connect(mp_Types, &QButtonGroup::idClicked, this, [this] { mf_FillSourceList(); });
    connect(mp_List, &QTreeWidget::itemSelectionChanged, this, [this] { OnClickSourceList(); });
}

// Runs the dialog modally. On cancel it returns false and leaves out as the caller had it.
bool CZNTSetConnectionDlg::mfb_Run(CZNTFuncDisplay* block, CZNTViewServices* view, ZNTDisplayConnection& out)
{
    CZNTSetConnectionDlg dialog(block, view, QApplication::activeWindow());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    out = dialog.mfC_GetConnection();
    return true;
}

void CZNTSetConnectionDlg::mf_EnableOk(bool on)
{
    // Outside edit mode OK stays disabled, whatever the caller asks for.
    if (QPushButton* ok = mp_Buttons->button(QDialogButtonBox::Ok))
        ok->setEnabled(on && mfb_IsEditMode());
}

void CZNTSetConnectionDlg::mf_FillSourceList()
{
    const int type = mp_Types->checkedId() < 0 ? 0 : mp_Types->checkedId();
    // Stored before the list changes, because the selection set further down calls
    // OnClickSourceList, which reads this type.
    mC_Result.type = type;
    mp_List->clear();
    // Choosing a block source changes nothing the guard would see.
    if (type == kConnectBlock && mp_View)
        mp_View->mf_ClearUndoBuffer();
    // The free type keeps three blank headings, so the list has three columns in every case.
    QStringList headers{QString(), QString(), QString()};
    if (type == kConnectBlock)
        headers = {kal::platform::LoadString(61789), kal::platform::LoadString(61790), kal::platform::LoadString(13309)};
    else if (type == kConnectAnalogInput)
        headers = {kal::platform::LoadString(61816), kal::platform::LoadString(61817), kal::platform::LoadString(13309)};
    mp_List->setHeaderLabels(headers);
    // Fifths of the list's inside, where the columns stand; before the
    // dialog is laid out that is its least width within the frame.
    const int width = std::max(mp_List->viewport()->width(), mp_List->minimumWidth() - 2 * mp_List->frameWidth());
    // Two fifths, one fifth and two fifths: a width of 420 gives 168, 84 and 168.
    for (int c = 0; c < 3; ++c)
        mp_List->setColumnWidth(c, c == 1 ? width / 5 : width * 2 / 5);
    mp_List->setEnabled(type != kConnectFree);

    const CZNTDoc* doc = mp_Display->mfpC_GetDocument();
    const CZNTDoc* fbd = doc ? doc->mfpC_GetFbdDoc() : nullptr;
    // The text must match the row labels exactly: block numbers are written plainly, as B3, and
    // input numbers with at least two digits, as I03.
    const QString bound = type == kConnectBlock ? QStringLiteral("B%1").arg(mp_Display->mfui_GetDPConnectedFBDevNum())
                                                : QStringLiteral("I%1").arg(mp_Display->mfui_GetDPConnectedFBDevNum(), 2, 10, QLatin1Char('0'));
    QTreeWidgetItem* selected = nullptr;
    for (const ZNTSourceRow& row : DisplaySourceRows(fbd, type)) {
        auto* item = new QTreeWidgetItem(mp_List, QStringList{row.kind, row.label, row.comment});
        // A stored number of 0 means no source yet, and the first row is taken. Otherwise the row
        // with the bound label is selected, and no row at all if none matches.
        if (!selected && (mp_Display->mfui_GetDPConnectedFBDevNum() == 0 || row.label == bound))
            selected = item;
    }
    if (selected) {
        mp_List->setCurrentItem(selected);
        selected->setSelected(true);
        mp_List->scrollToItem(selected);
    }
    // Comes after the selection so that it has the last word over the handler's setting. The free
    // type needs no source; the others need at least one row.
    mf_EnableOk(type == kConnectFree || mp_List->topLevelItemCount() > 0);
    mp_List->setFocus();
}

void CZNTSetConnectionDlg::OnClickSourceList()
{
    // The free type needs no selection, so a change in the list must not disable OK for it.
    if (mC_Result.type != kConnectFree)
        mf_EnableOk(!mp_List->selectedItems().isEmpty());
}

void CZNTSetConnectionDlg::accept()
{
    if (!mfb_IsEditMode())
        return;
    // Clears the old source and keeps the type, so a free connection is returned with zeros in the
    // other fields.
    mC_Result = {mC_Result.type, 0, 0, 0};
    if (mC_Result.type != kConnectFree) {
        const QList<QTreeWidgetItem*> chosen = mp_List->selectedItems();
        // With no row selected the dialog stays open.
        if (chosen.isEmpty())
            return;
        mC_Result.letter = mC_Result.type == kConnectBlock ? 'B' : 'I';
        // The number is read back from the label in column 1 without its letter: "I03" gives 3.
        mC_Result.number = chosen.front()->text(1).mid(1).toUInt();
        const CZNTDoc* doc = mp_Display->mfpC_GetDocument();
        const CZNTDoc* fbd = doc ? doc->mfpC_GetFbdDoc() : nullptr;
        const CZNTBlockItem* source = fbd ? fbd->mfpC_GetBlockItem(mC_Result.letter, mC_Result.number) : nullptr;
        // The value kind is not asked for; it is the default that belongs to the source item found
        // in the function block document.
        mC_Result.valueKind = CZNTComnInput::mfi_GetDefaultIVal(source);
    }
    QDialog::accept();
}
