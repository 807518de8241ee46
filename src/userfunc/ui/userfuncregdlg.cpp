/*
 * Fills a registration request, held by reference, from what the user picks, types and browses
 * for, so the caller finds the outcome in the object it passed in. Building the dialog lists the
 * request's entries and loads one into the label and name edits; after that a list choice refills
 * the edits, while typing a name rewrites the list. The name loaded at the start is remembered,
 * because the duplicate check and the picture export depend on it. OK stores the label, runs the
 * name checks, which read that label back, and only then stores the name and writes picture files.
 */
#include "userfunc/ui/userfuncregdlg.h"
#include "platform/controlname.h"
#include "userfunc/ui/bmpselectdlg.h"

#include "appstate/zntapp.h"
#include "model/blockitem.h"
#include "model/connect.h"
#include "model/doc.h"
#include "model/helpbutton.h"
#include "model/typinglimit.h"
#include "platform/strings.h"
#include "model/fbddoc.h"
#include "model/fbdwnd.h"
#include "platform/codepage.h"
#include "platform/messageservice.h"
#include "platform/paths.h"
#include "userfunc/catalogue.h"
#include "userfunc/ufnames.h"
#include "userfunc/usericon.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace kal::platform;

using kal::platform::controlName;

namespace {

// Labels, browsed pictures and the blank one share this side in pixels, so changing it also
// changes the size mf_Browse fits a file to.
constexpr int kPictureSize = 36;

// A state without a picture shows the blank one.
QPixmap pictureOf(const CZNTUserDIB* dib)
{
    // mfs_Blank hands over a new object, so the unique_ptr frees it once the pixmap has been made.
    if (!dib)
        return QPixmap::fromImage(std::unique_ptr<CZNTUserDIB>(CZNTUserDIB::mfs_Blank(kPictureSize, kPictureSize))->mfC_GetImage());
    return QPixmap::fromImage(dib->mfC_GetImage());
}

// The sheet number in a label: the digits after "F".
int sheetOf(const QByteArray& label)
{
    // Only the first capital F counts, and reading stops at the first non-digit: "(F012) PUMP"
    // gives 12. Without an F, or with no digit after it, the result is 0.
    const qsizetype f = label.indexOf('F');
    if (f < 0)
        return 0;
    QByteArray digits;
    for (qsizetype i = f + 1; i < label.size() && std::isdigit(uchar(label[i])); ++i)
        digits += label[i];
    return digits.toInt();
}

} // namespace

CZNTUserFuncRegDlg::CZNTUserFuncRegDlg(ZNTUFRegRequest& request, QWidget* parent)
    : QDialog(parent), m_Request(request)
{
    setObjectName(QStringLiteral("IDD_%1").arg(kDialogId));
    setWindowTitle(QStringLiteral("Регистрация функции пользователя"));
    auto* layout = new QVBoxLayout(this);
    auto* nameRow = new QHBoxLayout;
    mp_Label = new QLineEdit(this);
    mp_Label->setObjectName(controlName(IDC_LABEL));
    kal::model::LimitTyping(mp_Label, 15);
    mp_Label->setEnabled(false);
    mp_Label->setFixedWidth(70);
    mp_Name = new QLineEdit(this);
    mp_Name->setObjectName(controlName(IDC_NAME));
    kal::model::LimitTyping(mp_Name, 17);
    nameRow->addWidget(mp_Label);
    nameRow->addWidget(mp_Name);
    layout->addLayout(nameRow);
    mp_List = new QComboBox(this);
    mp_List->setObjectName(controlName(IDC_LIST));
    layout->addWidget(mp_List);

    auto* icons = new QGroupBox(QStringLiteral("Значок"), this);
    icons->setObjectName(QStringLiteral("IDC_8446"));
    auto* grid = new QGridLayout(icons);
    const int pictureIds[2] = {IDC_OFF_PICTURE, IDC_ON_PICTURE};
    const int browseIds[2] = {IDC_OFF_BROWSE, IDC_ON_BROWSE};
    for (int state = 0; state < 2; ++state) {
        grid->addWidget(new QLabel(state == 0 ? QStringLiteral("OFF") : QStringLiteral("ON"), icons), 0, state);
        mp_Pictures[state] = new QLabel(icons);
        mp_Pictures[state]->setObjectName(controlName(pictureIds[state]));
        mp_Pictures[state]->setFixedSize(kPictureSize, kPictureSize);
        mp_Pictures[state]->setFrameShape(QFrame::Box);
        grid->addWidget(mp_Pictures[state], 1, state);
        auto* browse = new QPushButton(QStringLiteral("Обзор..."), icons);
        browse->setObjectName(controlName(browseIds[state]));
        // The state is captured by value, since the loop variable is gone by the time a button is
        // clicked.
        connect(browse, &QPushButton::clicked, this, [this, state] { mf_Browse(state); });
        grid->addWidget(browse, 2, state);
    }
    layout->addWidget(icons);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("IDOK"));
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("IDCANCEL"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Отменить"));
    buttons->button(QDialogButtonBox::Help)->setObjectName(controlName(IDC_HELP));
    kal::model::SetHelpButton(buttons->button(QDialogButtonBox::Help), 0x20000 + kDialogId);
    connect(buttons, &QDialogButtonBox::accepted, this, &CZNTUserFuncRegDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CZNTUserFuncRegDlg::reject);
    layout->addWidget(buttons);

    // textEdited reports typing but not setText, and activated reports a user's choice but not
    // setCurrentIndex. So when mf_OnNameEdited makes its new entry current, mf_ChooseText is not
    // called back in the middle of typing.
    connect(mp_Name, &QLineEdit::textEdited, this, &CZNTUserFuncRegDlg::mf_OnNameEdited);
    connect(mp_List, &QComboBox::activated, this, [this](int index) {
        mf_ChooseText(toCp1251(mp_List->itemText(index)));
        if (!mp_Name->text().isEmpty())
            mC_StartName = toCp1251(mp_Name->text());
    });
    // Comes last because it writes to the edits, the list and the picture labels created above.
    mf_Fill();
}

CZNTUserFuncRegDlg::~CZNTUserFuncRegDlg() = default;

// Checks both directions: each block and wire the program places on the sheet must be in the
// sheet's own lists, and equal counts then rule out extra entries there. With 5 program blocks on
// the sheet, all found, but 6 in its list, the result is false. A null program, an unknown sheet
// or a program without blocks counts as intact.
bool CZNTUserFuncRegDlg::mfb_IsSheetIntact(const CFBDDoc* doc, int number)
{
    CFBDWnd* sheet = doc ? doc->mfpC_GetFBDWindow(number) : nullptr;
    if (!sheet || doc->mf_GetBlockItemsMap()->IsEmpty())
        return true;
    int blocks = 0, wires = 0;
    for (const auto& e : *doc->mf_GetBlockItemsMap()) {
        if (!e.value || e.value->mfi_GetWndId() != number)
            continue;
        ++blocks;
        if (!sheet->mf_GetBlockItemsMap().Lookup(e.key))
            return false;
    }
    for (const auto& e : const_cast<CFBDDoc*>(doc)->mf_GetConnectItemsMap()) {
        if (!e.value || e.value->mfi_GetWndId() != number)
            continue;
        ++wires;
        if (!sheet->mf_GetConnectItemsMap().Lookup(e.key))
            return false;
    }
    return blocks == sheet->mf_GetBlockItemsMap().GetCount() && wires == sheet->mf_GetConnectItemsMap().GetCount();
}

QByteArray CZNTUserFuncRegDlg::mf_MarkedEntry(QByteArray entry) const
{
    // A "#" promises the library holds exactly this function; a sheet whose
    // lists disagree with the program cannot keep that promise.
    if (entry.contains('#') && !mfb_IsSheetIntact(m_Request.doc, sheetOf(entry))) {
        // Trimming comes before the search, or a leading blank would be the one widened. "(F3)#
        // PUMP" becomes "(F3) PUMP", and three more blanks at its first blank give "(F3)    PUMP".
        entry.replace('#', "");
        entry = entry.trimmed();
        const qsizetype blank = entry.indexOf(' ');
        if (blank >= 0)
            entry.insert(blank, "   ");
    }
    return entry;
}

// Both results come back trimmed: "(F3)    PUMP" gives "(F3)" and "PUMP", and so does plain "PUMP"
// with the block label "(F3)". A later bracket stays in the name, as in "(F3) A(1)", which gives
// "A(1)".
void CZNTUserFuncRegDlg::mfs_SplitEntry(const QByteArray& text, const QByteArray& blockLabel, QByteArray& label,
                                        QByteArray& name)
{
    const QByteArray t = text.trimmed();
    const qsizetype close = t.indexOf(')');
    if (close < 0) {
        label = blockLabel.trimmed();
        name = t;
        return;
    }
    label = t.left(close + 1).trimmed();
    name = t.mid(close + 1).trimmed();
}

void CZNTUserFuncRegDlg::mf_ChooseText(const QByteArray& text)
{
    QByteArray label, name;
    mfs_SplitEntry(text, m_Request.blockLabel, label, name);
    // The label is empty only when the text has no ")" and the block label is blank. The edits
    // then keep their contents, but the pictures are still looked up by name.
    if (!label.isEmpty()) {
        // A name from a file may be longer than a name can be typed.
        kal::model::SetWholeText(mp_Label, fromCp1251(label));
        kal::model::SetWholeText(mp_Name, fromCp1251(name));
        mp_Name->setFocus();
    }
    mf_ShowIcons(name);
}

void CZNTUserFuncRegDlg::mf_Fill()
{
    mp_List->clear();
    for (const QByteArray& entry : m_Request.choiceList)
        if (!entry.isEmpty())
            mp_List->addItem(fromCp1251(mf_MarkedEntry(entry)));
    // The first entry is a fallback; the request's initial text or block label, if there is one,
    // takes its place below.
    if (mp_List->count() > 0) {
        mp_List->setCurrentIndex(0);
        mf_ChooseText(toCp1251(mp_List->itemText(0)));
    }
    // The initial text gets the same treatment as the list entries. Otherwise one still carrying
    // "#" would miss its own entry, which has lost it, in the prefix search below.
    const QByteArray start = !m_Request.initialText.isEmpty() ? mf_MarkedEntry(m_Request.initialText)
                                                              : m_Request.blockLabel.trimmed();
    if (!start.isEmpty()) {
        for (int i = 0; i < mp_List->count(); ++i)
            if (mp_List->itemText(i).startsWith(fromCp1251(start), Qt::CaseInsensitive)) {
                mp_List->setCurrentIndex(i);
                break;
            }
        // Runs even when no entry matched, so the edits can show a function the list does not
        // hold.
        mf_ChooseText(start);
    }
    // Taken once the edits are final: mfb_CheckName compares with it to tell a new name from a
    // kept one, and mf_WriteIconFiles looks up the icon of that name.
    mC_StartName = toCp1251(mp_Name->text());
}

// The entry of the function being named follows the two edits: the old
// entry of its label goes and the edited one is the list's last and current.
void CZNTUserFuncRegDlg::mf_OnNameEdited()
{
    const QString label = mp_Label->text();
    const QString current = label + QStringLiteral("        ") + mp_Name->text();
    // A label's closing bracket keeps "(F1)" from matching "(F12)". The loop must stop after
    // removing an entry, as the later indexes have shifted.
    for (int i = 0; i < mp_List->count(); ++i)
        if (!label.isEmpty() && mp_List->itemText(i).startsWith(label, Qt::CaseInsensitive)) {
            mp_List->removeItem(i);
            break;
        }
    mp_List->addItem(current);
    // accept falls back on the current entry when the name edit is blank, so the selection has to
    // follow the edit.
    mp_List->setCurrentIndex(mp_List->count() - 1);
}

CZNTUserIconBase* CZNTUserFuncRegDlg::mfpC_UserIcon(const QByteArray& name) const
{
    return m_Request.doc ? m_Request.doc->mfpC_GetUserIcon(name) : nullptr;
}

void CZNTUserFuncRegDlg::mf_ShowIcons(const QByteArray& name)
{
    auto* icon = dynamic_cast<CZNTUserIcon*>(mfpC_UserIcon(name));
    if (!icon)
        return;
    for (int state = 0; state < 2; ++state) {
        // Borrowed from the icon, which must outlive the use of this pointer in mf_WriteIconFiles.
        mp_Shown[state] = icon->mfpC_GetStateDIB(state);
        mp_Pictures[state]->setPixmap(pictureOf(mp_Shown[state]));
    }
}

void CZNTUserFuncRegDlg::mf_Browse(int state)
{
    // Either edit is enough, so a function that has a label but no name yet can still be given
    // pictures.
    if (mp_Name->text().trimmed().isEmpty() && mp_Label->text().trimmed().isEmpty()) {
        ShowMessage(61460, MessageIcon::Error);
        mp_Name->setFocus();
        return;
    }
    const QString path = CZNTBmpSelectDlg::mfs_AskBitmapFile(m_Request.doc, this, theApp().bitmapDir(), true);
    if (path.isEmpty())
        return;
    if (QFileInfo(path).suffix().toUpper() != QLatin1String("BMP")) {
        ShowMessage(13065, MessageIcon::Information);
        return;
    }
    // Loading goes into a local object because mfh_LoadBmpFile clears its target first; loading
    // straight into mp_Loaded would lose the earlier choice on failure.
    auto picture = std::make_unique<CZNTUserDIB>();
    if (!picture->mfh_LoadBmpFile(path, kPictureSize, kPictureSize))
        return; // the previous picture and file stay
    // The pixmap has to be made before the move below, which leaves the local pointer null.
    mp_Pictures[state]->setPixmap(pictureOf(picture.get()));
    (state == 0 ? m_Request.offFile : m_Request.onFile) = QFileInfo(path).absoluteFilePath();
    mp_Loaded[state] = std::move(picture);
    // The request changes here at once, not at OK. The flag also keeps accept from taking its
    // early way out.
    m_Request.pictureLoaded = true;
}

// Needs a program in the request and labelPart already set, since the sheet number is read from
// it. A refusal after the library question can leave replace set, which is why accept clears it
// before each call.
bool CZNTUserFuncRegDlg::mfb_CheckName(const QByteArray& name)
{
    const CFBDDoc& doc = *m_Request.doc;
    for (unsigned id : {61925u, 61457u, 61926u})
        if (fromCp1251(name).compare(LoadString(id), Qt::CaseInsensitive) == 0) {
            ShowMessage(61477);
            return false;
        }
    if (name.isEmpty()) {
        ShowMessage(61460, MessageIcon::Error);
        mp_Name->setFocus();
        return false;
    }
    const int sheet = sheetOf(m_Request.labelPart);
    const QByteArray namePart = toCp1251(mp_Name->text());
    // How many uses are tolerated depends on the case. A sheet already named PUMP that keeps PUMP
    // passes with a count of 1 and fails with 2. If it is renamed to VALVE, or the sheet has no
    // name yet, a count of 1 already refuses it.
    const int sameName = kal::userfunc::mfi_GetUserFuncNameCount(doc, namePart);
    if ((!kal::userfunc::mfb_IsNamedUserFunc(doc, sheet) && sameName >= 1)
        || kal::userfunc::mfi_GetUserFuncNameCount(doc, name) > 1
        || (!mC_StartName.isEmpty() && !namePart.isEmpty() && mC_StartName != namePart && sameName >= 1)) {
        ShowMessage(61472);
        return false;
    }
    const CZNTUFCatalogue catalogue(CZNTUFCatalogue::Library, theApp().userFuncDir());
    const int type = catalogue.mfi_GetType(name, theApp().userFuncDir());
    // A type of -1 means the library has no such function. One of the program's own series may be
    // replaced if the user agrees; one of another series is refused outright.
    if (type != -1) {
        if (type == doc.mfi_Series()) {
            if (ShowMessage(61478, MessageIcon::None, MessageButtons::YesNo) != IdYes)
                return false;
            m_Request.replace = true;
        } else {
            ShowMessage(61701, MessageIcon::None, MessageButtons::Ok, type == 1 ? QStringLiteral("2") : QString());
            return false;
        }
    }
    // An icon of kind 3 may already bear this name; an icon of another kind blocks it.
    if (CZNTUserIconBase* icon = mfpC_UserIcon(name); icon && icon->mfi_GetKind() != 3) {
        ShowMessage(61602);
        mp_Name->setFocus();
        return false;
    }
    return true;
}

void CZNTUserFuncRegDlg::accept()
{
    QByteArray label = toCp1251(mp_Label->text()), name = toCp1251(mp_Name->text());
    if (name.trimmed().isEmpty())
        mfs_SplitEntry(toCp1251(mp_List->currentText()), m_Request.blockLabel, label, name);
    m_Request.labelPart = label;
    m_Request.replace = false;
    const QByteArray trimmed = name.trimmed();
    if (!mfb_CheckName(trimmed))
        return;
    // Set only after the checks, so a refused name never reaches the request.
    m_Request.name = trimmed;
    // A name that is a whole entry, with no picture chosen, has nothing to write.
    if (mp_List->findText(fromCp1251(trimmed), Qt::MatchFixedString) >= 0 && !m_Request.pictureLoaded) {
        QDialog::accept();
        return;
    }
    mf_WriteIconFiles(trimmed);
    QDialog::accept();
}

void CZNTUserFuncRegDlg::mf_WriteIconFiles(const QByteArray& name)
{
    auto* startIcon = dynamic_cast<CZNTUserIcon*>(mfpC_UserIcon(mC_StartName));
    for (int state = 0; state < 2; ++state) {
        QString& file = state == 0 ? m_Request.offFile : m_Request.onFile;
        // A state that already has a browsed picture or a file is left alone, so the export cannot
        // replace the user's choice.
        if (mp_Loaded[state] || !file.isEmpty())
            continue;
        // If the start name has an icon, that icon alone decides: a state it has no picture for is
        // skipped, and mp_Shown is not consulted.
        const CZNTUserDIB* picture = startIcon ? startIcon->mfpC_GetStateDIB(state) : mp_Shown[state];
        if (!picture)
            continue;
        const QString fileName = fromCp1251(name) + (state == 0 ? QStringLiteral("_OFF.bmp") : QStringLiteral("_ON.bmp"));
        const QString path = pathInside(theApp().bitmapDir(), fileName);
        QFile out(path);
        if (path.isEmpty() || !out.open(QIODevice::WriteOnly))
            continue; // skipped without a message
        out.write(picture->mfC_BmpFileBytes());
        // Only the bare name is stored, such as "PUMP_OFF.bmp", while mf_Browse stores an absolute
        // path; code that reads the request meets both forms.
        file = fileName;
    }
}
