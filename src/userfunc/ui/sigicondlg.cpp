/*
 * Adds a user signal with its OFF and ON pictures, replaces the pictures of a listed signal, or
 * deletes one. The name box drives the dialog: a listed name brings in that signal's kind and
 * pictures, a new name starts an empty one, and mC_NameInEffect holds the name the dialog was last
 * set up for. mb_Loaded marks the pictures read from a file, which the dialog owns until an icon
 * takes them; the others are borrowed from the document. The document changes only on OK or
 * Delete, after which the palette host, if any, is told before AfterIconChange runs.
 */
#include "userfunc/ui/sigicondlg.h"

#include "appstate/zntapp.h"
#include "blocks/logic/timerkit.h"
#include "kinds/typecodes.h"
#include "model/doc.h"
#include "platform/codepage.h"
#include "platform/controlname.h"
#include "platform/messageservice.h"
#include "platform/strings.h"
#include "userfunc/catalogue.h"
#include "userfunc/ui/bmpselectdlg.h"
#include "userfunc/usericon.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace kal::platform;
using namespace kal::userfunc;

using kal::platform::controlName;

namespace {

constexpr int kMaxName = 32;

QPixmap pixmapOf(const CZNTUserDIB* dib)
{
    return dib ? QPixmap::fromImage(dib->mfC_GetImage()) : QPixmap();
}

} // namespace

CZNTSigIconDlg::CZNTSigIconDlg(CZNTDoc& doc, CZNTIconPaletteHost* host, QWidget* parent)
    : QDialog(parent), mp_Host(host), mp_Doc(&doc), mp_Blank(CZNTUserDIB::mfs_Blank(kPictureSize, kPictureSize))
{
    setObjectName(QStringLiteral("IDD_%1").arg(kDialogId));
    setWindowTitle(QStringLiteral("Определяемый пользователем значок сигнала"));
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Имя сигнала:"), this), 0, 0);
    mp_Name = new QComboBox(this);
    mp_Name->setObjectName(controlName(IDC_NAME));
    mp_Name->setEditable(true);
    // A typed name must not enter the list, because mfb_IsListed takes the list as the signals the
    // document already has.
    mp_Name->setInsertPolicy(QComboBox::NoInsert);
    mp_Name->lineEdit()->setMaxLength(kMaxName);
    QStringList names = UserSignalNames(doc);
    names.sort(Qt::CaseInsensitive);
    mp_Name->addItems(names);
    mp_Name->setCurrentIndex(-1);
    // A typed name takes effect when the edit field loses the focus, which eventFilter watches
    // for.
    mp_Name->lineEdit()->installEventFilter(this);
    grid->addWidget(mp_Name, 0, 1, 1, 3);

    auto radio = [this](const QString& text, int id, QButtonGroup* group) {
        auto* r = new QRadioButton(text, this);
        r->setObjectName(controlName(id));
        group->addButton(r);
        return r;
    };
    // All four buttons share one parent, so without separate groups choosing a direction would
    // clear the type.
    auto* typeGroup = new QButtonGroup(this);
    auto* dirGroup = new QButtonGroup(this);
    grid->addWidget(new QLabel(QStringLiteral("Тип сигнала:"), this), 1, 0);
    mp_Digital = radio(QStringLiteral("Цифровой"), IDC_DIGITAL, typeGroup);
    mp_Analog = radio(QStringLiteral("Аналоговый"), IDC_ANALOG, typeGroup);
    grid->addWidget(mp_Digital, 1, 1);
    grid->addWidget(mp_Analog, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Сигнал:"), this), 2, 0);
    mp_Input = radio(QStringLiteral("Вход"), IDC_INPUT, dirGroup);
    mp_Output = radio(QStringLiteral("Выход"), IDC_OUTPUT, dirGroup);
    grid->addWidget(mp_Input, 2, 1);
    grid->addWidget(mp_Output, 2, 2);
    mp_Digital->setChecked(true);
    mp_Input->setChecked(true);

    const int pictureIds[2] = {IDC_OFF_PICTURE, IDC_ON_PICTURE};
    const int browseIds[2] = {IDC_OFF_BROWSE, IDC_ON_BROWSE};
    for (int state = 0; state < 2; ++state) {
        grid->addWidget(new QLabel(state == 0 ? QStringLiteral("OFF значок") : QStringLiteral("ON значок"), this),
                        3, 1 + state);
        mp_Pictures[state] = new QLabel(this);
        mp_Pictures[state]->setObjectName(controlName(pictureIds[state]));
        // The extra 4 pixels leave room for the frame around the picture.
        mp_Pictures[state]->setFixedSize(kPictureSize + 4, kPictureSize + 4);
        mp_Pictures[state]->setFrameShape(QFrame::Box);
        grid->addWidget(mp_Pictures[state], 4, 1 + state);
        auto* browse = new QPushButton(QStringLiteral("Обзор..."), this);
        browse->setObjectName(controlName(browseIds[state]));
        browse->setAutoDefault(false);
        connect(browse, &QPushButton::clicked, this, [this, state] { mf_LoadPicture(state); });
        grid->addWidget(browse, 5, 1 + state);
        mf_ShowPicture(state);
    }

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("IDOK"));
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("IDCANCEL"));
    // The action role keeps this button from closing the dialog by itself; mf_Delete decides that.
    QPushButton* remove = buttons->addButton(QStringLiteral("Удалить"), QDialogButtonBox::ActionRole);
    remove->setObjectName(controlName(IDC_DELETE));
    remove->setAutoDefault(false);
    kal::logic::AddHelpButton(buttons, IDC_HELP, 0x20000 + kDialogId);
    connect(buttons, &QDialogButtonBox::accepted, this, &CZNTSigIconDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CZNTSigIconDlg::reject);
    connect(remove, &QPushButton::clicked, this, &CZNTSigIconDlg::mf_Delete);
    grid->addWidget(buttons, 6, 0, 1, 4);

    // This signal comes only from a choice by the user, so the setEditText call in mf_Select does
    // not start it again.
    connect(mp_Name, &QComboBox::activated, this, [this](int index) { mf_Select(mp_Name->itemText(index)); });
}

CZNTSigIconDlg::~CZNTSigIconDlg()
{
    mf_DropLoadedPictures();
}

bool CZNTSigIconDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == mp_Name->lineEdit() && event->type() == QEvent::FocusOut)
        mf_LeaveName();
    // The event is passed on, so the edit field still handles its own loss of focus.
    return QDialog::eventFilter(watched, event);
}

// Only trailing blanks are cut; leading ones stay part of the name. The result is in code page
// 1251, the form in which the document is searched for names.
QByteArray CZNTSigIconDlg::mfC_Name() const
{
    QString name = mp_Name->currentText();
    while (!name.isEmpty() && name.back().isSpace())
        name.chop(1);
    return toCp1251(name);
}

bool CZNTSigIconDlg::mfb_IsListed(const QString& name) const
{
    // This match covers the whole text but ignores case, so "pump" counts as listed when "Pump"
    // is.
    return mp_Name->findText(name, Qt::MatchFixedString) >= 0;
}

// Only pictures loaded here are deleted. Borrowed pointers stay in mp_Shown, so callers clear or
// replace those separately.
void CZNTSigIconDlg::mf_DropLoadedPictures()
{
    for (int state = 0; state < 2; ++state) {
        if (mb_Loaded[state]) {
            delete mp_Shown[state];
            mp_Shown[state] = nullptr;
        }
        mb_Loaded[state] = false;
    }
}

void CZNTSigIconDlg::mf_ShowPicture(int state)
{
    mp_Pictures[state]->setPixmap(pixmapOf(mp_Shown[state] ? mp_Shown[state] : mp_Blank.get()));
}

void CZNTSigIconDlg::mf_EnableKind(bool enable)
{
    for (QRadioButton* r : {mp_Digital, mp_Analog, mp_Input, mp_Output})
        r->setEnabled(enable);
}

// A listed signal: its kind in the radio buttons, its own pictures shown.
void CZNTSigIconDlg::mf_Select(const QString& name)
{
    // Must come before mp_Shown is refilled below, or the loaded pictures would lose their last
    // pointer while their flags stayed set.
    mf_DropLoadedPictures();
    const QByteArray key = toCp1251(name);
    // An id of 0 means the document has no such signal, and the radio buttons then keep their
    // setting.
    if (const quint16 id = FindUserSignal(*mp_Doc, key)) {
        const CZNTAccUSigInfo* info = mp_Doc->mfpC_GetAccUSigInfo(id);
        (info->mi_Kind == 0 ? mp_Input : mp_Output)->setChecked(true);
        (info->mi_Flag == 0 ? mp_Digital : mp_Analog)->setChecked(true);
    }
    auto* icon = dynamic_cast<CZNTUserIcon*>(mp_Doc->mfpC_GetUserIcon(key));
    for (int state = 0; state < 2; ++state) {
        mp_Shown[state] = icon ? icon->mfpC_GetStateDIB(state) : nullptr;
        mf_ShowPicture(state);
    }
    // The kind of an existing signal is only displayed; it can be chosen for new signals alone.
    mf_EnableKind(false);
    // Recording the name makes the next focus loss with the same text return early in
    // mf_LeaveName, which keeps pictures loaded in between.
    mC_NameInEffect = name;
    mp_Name->setEditText(name);
}

// Leaving the name box: a listed name selects that signal; a new name
// starts a new signal without the pictures of one selected before.
void CZNTSigIconDlg::mf_LeaveName()
{
    const QString name = mp_Name->currentText();
    // Leaving again with the name in effect keeps what was loaded for it.
    if (name.trimmed().isEmpty() || name == mC_NameInEffect)
        return;
    // Loaded pictures are dropped only when the name before was a listed signal. If the user loads
    // a picture for the new name "A1" and then corrects it to the equally new "A2", this is
    // skipped and the picture stays.
    if (!mC_NameInEffect.isEmpty() && mfb_IsListed(mC_NameInEffect)) {
        for (int state = 0; state < 2; ++state)
            if (!mb_Loaded[state])
                mp_Shown[state] = nullptr; // the signal's own pictures stay with it
        mf_DropLoadedPictures();
    }
    if (mfb_IsListed(name)) {
        // The list's spelling is used, not the typed one, so typing "pump" selects "Pump" and puts
        // that into the box.
        mf_Select(mp_Name->itemText(mp_Name->findText(name, Qt::MatchFixedString)));
        return;
    }
    mf_EnableKind(true);
    // Whatever is still borrowed belongs to another signal, so a new name shows the blank picture
    // in its place.
    for (int state = 0; state < 2; ++state)
        if (!mb_Loaded[state])
            mp_Shown[state] = nullptr;
    for (int state = 0; state < 2; ++state)
        mf_ShowPicture(state);
    mC_NameInEffect = name;
}

void CZNTSigIconDlg::mf_LoadPicture(int state)
{
    if (mfC_Name().isEmpty()) {
        ShowMessage(13070, MessageIcon::Error);
        mp_Name->setFocus();
        return;
    }
    // The name has to take effect before a file is read. Done later, selecting a listed signal
    // would drop the picture just loaded.
    mf_LeaveName();
    const QString path = CZNTBmpSelectDlg::mfs_AskBitmapFile(mp_Doc, this, theApp().bitmapDir(), false);
    if (path.isEmpty())
        return;
    if (QFileInfo(path).suffix().toUpper() != QLatin1String("BMP")) {
        ShowMessage(13065, MessageIcon::Information);
        return;
    }
    auto picture = std::make_unique<CZNTUserDIB>();
    if (!picture->mfh_LoadBmpFile(path, kPictureSize, kPictureSize))
        return; // the previous picture stays
    // The flag guards the delete: a picture that is not loaded here still belongs to the signal's
    // icon.
    if (mb_Loaded[state])
        delete mp_Shown[state];
    mp_Shown[state] = picture.release();
    mb_Loaded[state] = true;
    mf_ShowPicture(state);
}

void CZNTSigIconDlg::accept()
{
    const QByteArray name = mfC_Name();
    if (name.isEmpty()) {
        ShowMessage(13070, MessageIcon::Error);
        return;
    }
    // The catalogue reads its file when it is made, so a fresh one here sees the library as it is
    // now. A name that a library function bears is refused for a signal.
    if (CZNTUFCatalogue(CZNTUFCatalogue::Library, theApp().userFuncDir()).mfb_IsRegistered(name)) {
        ShowMessage(61601);
        mp_Name->setFocus();
        return;
    }
    // The name must be both in the list and known to the document; otherwise id is 0 and it is
    // handled as a new signal.
    if (const quint16 id = mfb_IsListed(fromCp1251(name)) ? FindUserSignal(*mp_Doc, name) : 0) {
        mf_AcceptExistingSignal(id);
        return;
    }
    // On false the dialog stays open for another try, except at the icon limit, where it has
    // already been closed by reject.
    if (mfb_AcceptNewSignal(name))
        QDialog::accept();
}

void CZNTSigIconDlg::mf_AcceptExistingSignal(quint16 id)
{
    // Without a new picture there is nothing to store, so OK just closes the dialog.
    if (!mb_Loaded[0] && !mb_Loaded[1]) {
        QDialog::accept();
        return;
    }
    const CZNTAccUSigInfo* info = mp_Doc->mfpC_GetAccUSigInfo(id);
    // The stored name and kind are used, so a different spelling in the box does not reach the
    // icon.
    CZNTUserIcon* icon = UserIconFor(*mp_Doc, info->mC_Name, info->mi_Kind);
    for (int state = 0; state < 2; ++state)
        if (mb_Loaded[state]) {
            icon->mfb_SetStateDIB(mp_Shown[state], state); // the icon owns it now
            mb_Loaded[state] = false;
        }
    if (mp_Host)
        mp_Host->mf_SetSignalButtonBitmap(info->mC_Name, info->mi_Kind, id);
    AfterIconChange(mp_Doc);
    QDialog::accept();
}

bool CZNTSigIconDlg::mfb_AcceptNewSignal(const QByteArray& name)
{
    // Pressing Enter in the name box can get here without a focus loss. Applying the name now
    // keeps pictures borrowed from an earlier signal from passing the picture check below.
    mf_LeaveName();
    // At the limit no further name can help, so the dialog is cancelled, which also deletes the
    // loaded pictures.
    if (mp_Doc->mfpC_GetUserIconMap()->GetCount() >= kMaxUserIcons) {
        ShowMessage(13211, MessageIcon::Error, MessageButtons::Ok, QString::number(kMaxUserIcons));
        reject();
        return false;
    }
    // One picture is enough; the other state may stay without one.
    if (!mp_Shown[0] && !mp_Shown[1]) {
        ShowMessage(13069, MessageIcon::Information);
        return false;
    }
    const int direction = mp_Output->isChecked() ? 1 : 0;
    const int type = mp_Analog->isChecked() ? 1 : 0;
    // An analog output is refused. The test runs before the pictures are handed over, so they are
    // still there when the user changes the kind and tries again.
    if (direction == 1 && type == 1) {
        ShowMessage(13188, MessageIcon::Information);
        return false;
    }
    // The new signal's icon takes the pictures loaded here.
    CZNTUserDIB* off = mb_Loaded[0] ? mp_Shown[0] : nullptr;
    CZNTUserDIB* on = mb_Loaded[1] ? mp_Shown[1] : nullptr;
    // The dialog lets go of both pictures before the new icon takes them, so its destructor has
    // nothing left to delete.
    mb_Loaded[0] = mb_Loaded[1] = false;
    mp_Shown[0] = mp_Shown[1] = nullptr;
    const quint16 id = AddUserSignal(*mp_Doc, name, direction, type, off, on);
    if (mp_Host) {
        mp_Host->mf_AddSignalButton(direction, id, name);
        mp_Host->mf_CancelPendingPalette();
    }
    AfterIconChange(mp_Doc);
    return true;
}

void CZNTSigIconDlg::mf_Delete()
{
    const QByteArray name = mfC_Name();
    if (name.isEmpty()) {
        ShowMessage(13072, MessageIcon::Error);
        return;
    }
    // A name that was typed but never added has nothing to delete.
    if (!mfb_IsListed(fromCp1251(name)) || !FindUserSignal(*mp_Doc, name)) {
        ShowMessage(13072, MessageIcon::Information);
        return;
    }
    // Starts by taking this document as the FBD one and its partner as the schematic, and swaps
    // the two when the dialog was opened for the schematic.
    CZNTDoc* fbd = mp_Doc;
    CZNTDoc* hmi = mp_Doc->mfpC_GetPartnerDoc();
    if (mp_Doc->IsA() == TypeCode::HmiDoc)
        std::swap(fbd, hmi);
    // The schematic window is named first when both use the signal.
    for (auto [doc, where] : {std::pair{hmi, 13133u}, std::pair{fbd, 13132u}})
        if (IsIconUsedBy(doc, name)) {
            ShowMessageText(LoadString(13074) + QLatin1Char(' ') + LoadString(where), MessageIcon::Error);
            return;
        }
    // The question comes after the usage check, so the user is not asked to confirm a deletion
    // that would then be refused.
    if (ShowMessage(13073, MessageIcon::Question, MessageButtons::YesNo) != IdYes)
        return;
    // The icon goes with its pictures; the dialog forgets the ones it showed.
    for (int state = 0; state < 2; ++state)
        if (!mb_Loaded[state])
            mp_Shown[state] = nullptr;
    // Afterwards both pointers are null, so the redraw below shows the blank picture and does not
    // touch pictures that went with the icon.
    mf_DropLoadedPictures();
    DeleteUserSignal(*mp_Doc, name);
    mp_Digital->setChecked(true);
    mp_Input->setChecked(true);
    for (int state = 0; state < 2; ++state)
        mf_ShowPicture(state);
    if (mp_Host) {
        mp_Host->mf_RebuildSignalPalettes();
        mp_Host->mf_CancelPendingPalette();
    }
    AfterIconChange(mp_Doc);
    QDialog::accept();
}

void CZNTSigIconDlg::reject()
{
    // Only loaded pictures are deleted here. The flags are cleared as well, so the destructor's
    // second call finds nothing to do.
    mf_DropLoadedPictures();
    QDialog::reject();
}
