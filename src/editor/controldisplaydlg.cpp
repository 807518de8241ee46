/*
 * Lets the user edit which key leads from one screen to which other screen, and each screen's
 * comment, on working copies of the document's control displays. The copies are gathered and
 * sorted by number, and each gets a tab with the same index. Leaving a tab validates the fields,
 * stores them in the page's copy and then loads the next page. mi_CurrentPage and mi_CurrentCDP
 * name the same page, by index and by number, and have to change together. OK validates and stores
 * the shown page, then writes the copies back by number; a host outside the document takes over
 * the shown page as well.
 */
#include "editor/controldisplaydlg.h"

#include "model/controldisplay.h"
#include "model/doc.h"
#include "model/helpbutton.h"
#include "model/messages.h"
#include "model/typinglimit.h"
#include "platform/codepage.h"
#include "platform/strings.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Key code that counts as "no key assigned" in the checks of mfb_ValidateFields.
constexpr int kNone = 166;

QString noneCaption()
{
    return kal::platform::LoadString(61898);
}

// The 17 keys every key list offers, "Никакой" first.
QStringList keyCaptions()
{
    // The caption for no key has to stay at index 0, because selectText falls back to that entry
    // when the stored text is empty.
    QStringList keys{noneCaption()};
    for (int code : {154, 155, 157, 156, 152, 153, 151, 150, 158, 159, 160, 161, 162, 163, 164, 165})
        keys << kal::platform::fromCp1251(CZNTControlDisplay::mfC_GetKeyText(code));
    return keys;
}

// Selects the first entry that begins with `text`, ignoring case; an empty
// text selects the first entry; no match keeps the selection.
void selectText(QComboBox* box, const QString& text)
{
    if (text.isEmpty()) {
        box->setCurrentIndex(0);
        return;
    }
    // The first match wins, so entries that share a prefix are told apart by their order in the
    // list. Matching by prefix also lets a stored text that is shorter than the list entry find
    // it.
    for (int i = 0; i < box->count(); ++i)
        if (box->itemText(i).startsWith(text, Qt::CaseInsensitive)) {
            box->setCurrentIndex(i);
            return;
        }
}

} // namespace

// The steps depend on each other: the controls must exist before tabs are added, the copies before
// the tabs that name them, and the tabs before a page is shown. mi_CurrentCDP starts as the host's
// selected screen, and mf_InsertTabs looks for its tab. The tab signal is connected last, so
// filling the dialog does not run OnTabChanged on fields that are not loaded yet.
CZNTControlDisplayDlg::CZNTControlDisplayDlg(CZNTControlDisplay* host, int readOnly, QWidget* parent)
    : CZNTParamSet(host, 1424, parent), mp_Host(host), mb_ReadOnly(readOnly), mi_CurrentCDP(host->mfi_GetSelectedCDP())
{
    setWindowTitle(QStringLiteral("Управление отображением (CDP)"));
    mf_HideOption(IDC_SHOW_SIGNUM);
    mf_HideOption(IDC_SHOW_MONITOR);
    mp_Buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Отменить"));
    kal::model::AddHelpButton(mp_Buttons, mfC_ControlName(8483), mfi_GetHelpId());
    mf_BuildControls();
    // Disabling the button is only the visible half: accept() tests mb_ReadOnly again, since it is
    // a public slot and can be called without the button.
    if (QPushButton* ok = mp_Buttons->button(QDialogButtonBox::Ok))
        ok->setEnabled(!mb_ReadOnly);
    mfb_PrepareDispTabArray();
    mf_InsertTabs();
    mf_ShowPage(mi_CurrentPage);
    connect(mp_Tabs, &QTabBar::currentChanged, this, &CZNTControlDisplayDlg::OnTabChanged);
}

// Defined here because the header only forward-declares CZNTControlDisplay, and destroying the
// unique_ptr copies needs the complete type.
CZNTControlDisplayDlg::~CZNTControlDisplayDlg() = default;

bool CZNTControlDisplayDlg::mfb_Run(CZNTControlDisplay* host)
{
    // The host keeps the read-only flag as well, and it is worked out anew on each run: edit mode
    // gives 0, anything else 1.
    host->mb_ReadOnly = host->mfb_IsEditMode() ? 0 : 1;
    CZNTControlDisplayDlg dialog(host, host->mb_ReadOnly, QApplication::activeWindow());
    return dialog.exec() == QDialog::Accepted;
}

void CZNTControlDisplayDlg::mf_BuildControls()
{
    QVBoxLayout* body = mfp_GetBodyLayout();
    mp_Tabs = new QTabBar(this);
    mp_Tabs->setObjectName(mfC_ControlName(IDC_TABS));
    mp_Tabs->setFocusPolicy(Qt::StrongFocus);
    body->addWidget(mp_Tabs);
    mp_PageLabel = new QLabel(this);
    mp_PageLabel->setObjectName(mfC_ControlName(IDC_PAGE_LABEL));
    mp_PageLabel->setAlignment(Qt::AlignCenter);
    body->addWidget(mp_PageLabel);
    auto* grid = new QGridLayout;
    // One caption list serves all four key boxes. The target boxes stay empty here, since their
    // entries depend on the page shown and come from mf_FillCDPCombos.
    const QStringList keys = keyCaptions();
    // Column e of the grid holds one pair, the key above its target. The control ids follow the
    // same index: e = 2 gives 8476 for the key and 8480 for the target.
    for (int e = 0; e < 4; ++e) {
        mp_Keys[size_t(e)] = new QComboBox(this);
        mp_Keys[size_t(e)]->setObjectName(mfC_ControlName(IDC_KEY1 + e));
        mp_Keys[size_t(e)]->addItems(keys);
        mp_Targets[size_t(e)] = new QComboBox(this);
        mp_Targets[size_t(e)]->setObjectName(mfC_ControlName(IDC_TARGET1 + e));
        mp_Targets[size_t(e)]->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        grid->addWidget(mp_Keys[size_t(e)], 0, e);
        grid->addWidget(mp_Targets[size_t(e)], 1, e);
    }
    body->addLayout(grid);
}

// Working copies of every control display of the host's document, by number.
void CZNTControlDisplayDlg::mfb_PrepareDispTabArray()
{
    CZNTDoc* doc = mp_Host->mfpC_GetDocument();
    CZNTBlockMap* blocks = doc ? doc->mf_GetBlockItemsMap() : nullptr;
    if (blocks)
        for (const auto& e : *blocks)
            if (auto* cd = dynamic_cast<CZNTControlDisplay*>(e.value)) {
                // The copy carries the number of its original, which is how
                // mf_UpdatePtrMapWithTabArr finds that original again on OK.
                auto copy = std::make_unique<CZNTControlDisplay>(QPoint(0, 0), cd->mfui_GetDeviceNo(), doc);
                copy->mf_Copy(cd);
                mC_Pages.push_back(std::move(copy));
            }
    // Without a document the host itself is the one screen to edit. A document that has no control
    // displays leaves the list empty; mfb_ValidateFields then returns false and OK does not close
    // the dialog.
    if (mC_Pages.empty() && mp_Host->mfpC_GetDocument() == nullptr) {
        auto copy = std::make_unique<CZNTControlDisplay>(QPoint(0, 0), mp_Host->mfui_GetDeviceNo(), nullptr);
        copy->mf_Copy(mp_Host);
        mC_Pages.push_back(std::move(copy));
    }
    // Sorting must be done before mf_InsertTabs, which adds the tabs in this order; from then on a
    // tab index is used directly as an index into mC_Pages.
    std::sort(mC_Pages.begin(), mC_Pages.end(),
              [](const auto& a, const auto& b) { return a->mfui_GetDeviceNo() < b->mfui_GetDeviceNo(); });
}

void CZNTControlDisplayDlg::mf_InsertTabs()
{
    // QTabBar makes the first added tab current and signals it; the blocker keeps that and the
    // final selection silent.
    const QSignalBlocker block(mp_Tabs);
    // Index 0 stands when no copy has the selected number. With screens 3, 5 and 9 and
    // mi_CurrentCDP = 5, the loop ends with index 1.
    mi_CurrentPage = 0;
    for (size_t i = 0; i < mC_Pages.size(); ++i) {
        mp_Tabs->addTab(QString::fromLatin1(mC_Pages[i]->mf_GetDeviceName()));
        if (int(mC_Pages[i]->mfui_GetDeviceNo()) == mi_CurrentCDP)
            mi_CurrentPage = int(i);
    }
    mp_Tabs->setCurrentIndex(mi_CurrentPage);
}

// "Никакой" and every other screen, "(B05) Mai" with the first three
// characters of its comment; the page's own screen is no target.
void CZNTControlDisplayDlg::mf_FillCDPCombos()
{
    QStringList entries{noneCaption()};
    for (const auto& page : mC_Pages) {
        if (int(page->mfui_GetDeviceNo()) == mi_CurrentCDP)
            continue;
        const QString device = QString::fromLatin1(page->mf_GetDeviceName());
        // Cp1251 has one byte per character, so cutting the raw bytes before the conversion cannot
        // split a character. The comment comes from the working copy, so edits stored from other
        // pages already show here.
        const QString comment = kal::platform::fromCp1251(page->mfC_GetComment().left(3));
        entries << (comment.isEmpty() ? QStringLiteral("(%1)").arg(device) : QStringLiteral("(%1) %2").arg(device, comment));
    }
    for (QComboBox* box : mp_Targets) {
        box->clear();
        box->addItems(entries);
        box->setCurrentIndex(0);
    }
}

void CZNTControlDisplayDlg::mf_ShowPage(int index)
{
    if (index < 0 || index >= int(mC_Pages.size()))
        return;
    mi_CurrentPage = index;
    const CZNTControlDisplay& page = *mC_Pages[size_t(index)];
    // Must be set before mf_FillCDPCombos, which leaves out the screen with this number. The lists
    // in turn must be filled before the stored targets are selected, because refilling resets each
    // box to its first entry.
    mi_CurrentCDP = int(page.mfui_GetDeviceNo());
    mp_PageLabel->setText(QStringLiteral("(%1)").arg(QString::fromLatin1(page.mf_GetDeviceName())));
    mf_FillCDPCombos();
    for (int e = 1; e <= 4; ++e) {
        selectText(mp_Keys[size_t(e - 1)], kal::platform::fromCp1251(page.mfC_GetArrow(e)));
        selectText(mp_Targets[size_t(e - 1)], kal::platform::fromCp1251(page.mfC_GetCDP(e)));
    }
    kal::model::SetWholeText(mp_CommentEdit, kal::platform::fromCp1251(page.mfC_GetComment()));
    mp_ShowComment->setChecked(page.mfb_GetCmntDspFlag() != 0);
}

QByteArray CZNTControlDisplayDlg::mfC_Text(const QComboBox* box) const
{
    // A box without a selection gives an empty text, which mfb_ValidateFields reports as an empty
    // entry.
    return box->currentIndex() < 0 ? QByteArray() : kal::platform::toCp1251(box->currentText());
}

void CZNTControlDisplayDlg::mf_UpdateListWithCurSel()
{
    if (mi_CurrentPage < 0 || mi_CurrentPage >= int(mC_Pages.size()))
        return;
    CZNTControlDisplay& page = *mC_Pages[size_t(mi_CurrentPage)];
    std::array<QByteArray, 4> keys, targets;
    for (size_t e = 0; e < 4; ++e) {
        keys[e] = mfC_Text(mp_Keys[e]);
        targets[e] = mfC_Text(mp_Targets[e]);
    }
    // Keys and targets go in as two parallel arrays; position e in both is the same entry.
    page.mf_SetKeysAndTargets(keys, targets);
    // The boxes for the last two flags are hidden in this dialog, so the page's own values are
    // handed back unchanged.
    page.mf_SetCommentInfo(kal::platform::toCp1251(mp_CommentEdit->text()),
                           mp_ShowComment->isChecked() ? 1 : 0, page.mfb_GetSigNumDspFlag(), page.mfb_GetMntrInfoDspFlag());
}

bool CZNTControlDisplayDlg::mfb_ValidateFields()
{
    const int pages = int(mC_Pages.size());
    // Fails without a message, as there is no page whose fields could be checked or stored.
    if (pages == 0)
        return false;
    std::array<int, 4> key{};
    std::array<int, 4> target{};
    bool empty = false;
    for (size_t e = 0; e < 4; ++e) {
        const QByteArray k = mfC_Text(mp_Keys[e]), t = mfC_Text(mp_Targets[e]);
        empty = empty || k.isEmpty() || t.isEmpty();
        key[e] = CZNTControlDisplay::mfi_KeyCodeOfText(k);
        target[e] = CZNTControlDisplay::mfi_CDPOfTargetText(t);
    }
    // A single screen has no other screen to lead to, so it is valid only when no key is assigned
    // at all.
    if (pages == 1) {
        if (std::all_of(key.begin(), key.end(), [](int k) { return k == kNone; }))
            return true;
        kal::model::ShowError(61703);
        return false;
    }
    bool valid = true;
    // Records a failure without leaving the method, so one pass can report several different
    // faults, each with its own message.
    auto fail = [&valid](unsigned id) {
        kal::model::ShowError(id);
        valid = false;
    };
    // Compares each pair of entries once; unassigned keys may repeat. Codes 154, 166, 154, 166
    // count as repeated because of the first and third entries, not because of the two 166s.
    bool repeated = false;
    for (size_t a = 0; a < 4; ++a)
        for (size_t b = a + 1; b < 4; ++b)
            repeated = repeated || (key[a] != kNone && key[a] == key[b]);
    if (repeated)
        fail(61666);
    if (empty)
        fail(61667);
    // A key needs a target, and the next loop asks the reverse. Target number 0 means that no
    // screen is chosen, and the break limits each fault to one message however many entries have
    // it.
    for (size_t e = 0; e < 4; ++e)
        if (key[e] != kNone && target[e] == 0) {
            fail(61703);
            break;
        }
    for (size_t e = 0; e < 4; ++e)
        if (key[e] == kNone && target[e] != 0) {
            fail(61704);
            break;
        }
    return valid;
}

// A page is left only when its entries are valid; otherwise its tab stays.
void CZNTControlDisplayDlg::OnTabChanged(int index)
{
    if (index == mi_CurrentPage)
        return;
    if (!mfb_ValidateFields()) {
        // Putting the old tab back is itself a change of tab; blocking the signal keeps it from
        // calling this slot again.
        const QSignalBlocker block(mp_Tabs);
        mp_Tabs->setCurrentIndex(mi_CurrentPage);
        return;
    }
    // Has to come before mf_ShowPage, which overwrites the fields and moves mi_CurrentPage to the
    // new page.
    mf_UpdateListWithCurSel();
    mf_ShowPage(index);
}

void CZNTControlDisplayDlg::mf_UpdatePtrMapWithTabArr()
{
    CZNTDoc* doc = mp_Host->mfpC_GetDocument();
    if (!doc)
        return;
    // Contents are copied into the existing objects rather than replacing them, so pointers to the
    // document's control displays stay valid. A number the document no longer has is skipped.
    for (const auto& page : mC_Pages)
        if (auto* cd = dynamic_cast<CZNTControlDisplay*>(doc->mfpC_GetBlockItem('B', page->mfui_GetDeviceNo())))
            cd->mf_Copy(page.get());
    doc->SetModifiedFlag();
    doc->UpdateAllViews();
    doc->mf_DisplayUsedMemory();
}

void CZNTControlDisplayDlg::accept()
{
    // Pages left earlier were checked in OnTabChanged, so only the shown page still needs
    // validating here.
    if (mb_ReadOnly || !mfb_ValidateFields())
        return;
    mf_UpdateListWithCurSel();
    mf_UpdatePtrMapWithTabArr();
    // A working host (the display manager's) takes the shown page's entries,
    // comment and flags; a control display of the document already holds its
    // own page and must not take another screen's.
    CZNTDoc* doc = mp_Host->mfpC_GetDocument();
    if (doc && doc->mfpC_GetBlockItem('B', mp_Host->mfui_GetDeviceNo()) == mp_Host) {
        QDialog::accept();
        return;
    }
    // The index is valid because mfb_ValidateFields has already refused an empty page list. For a
    // host without a document this is the only way back for the edits, as
    // mf_UpdatePtrMapWithTabArr returns at once.
    const CZNTControlDisplay& page = *mC_Pages[size_t(mi_CurrentPage)];
    std::array<QByteArray, 4> keys, targets;
    for (int e = 1; e <= 4; ++e) {
        keys[size_t(e - 1)] = page.mfC_GetArrow(e);
        targets[size_t(e - 1)] = page.mfC_GetCDP(e);
    }
    mp_Host->mf_SetKeysAndTargets(keys, targets);
    mp_Host->mf_SetCommentInfo(page.mfC_GetComment(), page.mfb_GetCmntDspFlag(), page.mfb_GetSigNumDspFlag(),
                               page.mfb_GetMntrInfoDspFlag());
    QDialog::accept();
}
