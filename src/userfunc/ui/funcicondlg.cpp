/*
 * Gives a built-in function its own OFF and ON pictures from bitmap files. Choosing a function
 * points mp_Shown at the pictures of its user icon, and loading a file puts a new picture there
 * instead. mb_Loaded tells the two apart: a loaded picture belongs to the dialog, which must
 * delete it or hand it to the icon, while the others are only borrowed from the document.
 * mf_SetDoc has to run before the dialog is used, since without a document no icon is found and no
 * file can be chosen.
 */
#include "userfunc/ui/funcicondlg.h"

#include "appstate/zntapp.h"
#include "platform/codepage.h"
#include "platform/controlname.h"
#include "platform/messageservice.h"
#include "platform/strings.h"
#include "userfunc/ui/bmpselectdlg.h"
#include "userfunc/usericon.h"
#include "model/doc.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

using namespace kal::platform;
using namespace kal::userfunc;

using kal::platform::controlName;

namespace {

// The picture controls hold the largest function picture.
constexpr int kControlSide = 64;

QString trimRight(QString text)
{
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
    return text;
}

} // namespace

// Any icon set other than 3 is taken as 2, so the rest of the class needs to tell just two cases
// apart.
CZNTFuncIconDlg::CZNTFuncIconDlg(int iconSet, int series, CZNTIconPaletteHost* host, QWidget* parent)
    : QDialog(parent), mi_IconSet(iconSet == 3 ? 3 : 2), mp_Host(host), mp_Blank(CZNTUserDIB::mfs_Blank(36, 36))
{
    setObjectName(QStringLiteral("IDD_%1").arg(kDialogId));
    setWindowTitle(LoadString(mi_IconSet == 2 ? 13123 : 13125));
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Имя функции:"), this), 0, 0);
    mp_Function = new QComboBox(this);
    mp_Function->setObjectName(controlName(IDC_FUNCTION));
    QStringList texts;
    for (const FuncIconRow& row : FuncIconRows(series))
        texts << LoadString(row.textId);
    // Sorting breaks the link between list position and table row, so a function is later found by
    // its text and not by its index.
    texts.sort(Qt::CaseInsensitive);
    mp_Function->addItems(texts);
    // No function is chosen at the start, which leaves mC_Function empty until the user picks one.
    mp_Function->setCurrentIndex(-1);
    grid->addWidget(mp_Function, 0, 1);

    auto* group = new QGroupBox(LoadString(mi_IconSet == 2 ? 13124 : 13126), this);
    group->setObjectName(controlName(IDC_GROUP));
    auto* pictures = new QGridLayout(group);
    const int pictureIds[2] = {IDC_OFF_PICTURE, IDC_ON_PICTURE};
    const int browseIds[2] = {IDC_OFF_BROWSE, IDC_ON_BROWSE};
    for (int state = 0; state < 2; ++state) {
        pictures->addWidget(new QLabel(state == 0 ? QStringLiteral("OFF") : QStringLiteral("ON"), group), 0, state);
        mp_Pictures[state] = new QLabel(group);
        mp_Pictures[state]->setObjectName(controlName(pictureIds[state]));
        mp_Pictures[state]->setFixedSize(kControlSide, kControlSide);
        mp_Pictures[state]->setAlignment(Qt::AlignCenter);
        mp_Pictures[state]->setFrameShape(QFrame::Box);
        pictures->addWidget(mp_Pictures[state], 1, state);
        auto* browse = new QPushButton(QStringLiteral("Обзор..."), group);
        browse->setObjectName(controlName(browseIds[state]));
        // Without this the Enter key could press a browse button instead of OK.
        browse->setAutoDefault(false);
        connect(browse, &QPushButton::clicked, this, [this, state] { mf_LoadPicture(state); });
        pictures->addWidget(browse, 2, state);
        mf_ShowPicture(state);
    }
    grid->addWidget(group, 1, 0, 1, 2);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("IDOK"));
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("IDCANCEL"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Отменить"));
    connect(buttons, &QDialogButtonBox::accepted, this, &CZNTFuncIconDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CZNTFuncIconDlg::reject);
    grid->addWidget(buttons, 2, 0, 1, 2);

    // Connected last, so that filling the list and resetting its index above do not run mf_Select.
    connect(mp_Function, &QComboBox::currentTextChanged, this, &CZNTFuncIconDlg::mf_Select);
}

CZNTFuncIconDlg::~CZNTFuncIconDlg()
{
    mf_DropLoadedPictures();
}

// With no function chosen, or one not in the table, the size is 36 x 36, the same as the blank
// picture.
QSize CZNTFuncIconDlg::mfC_Size() const
{
    const FuncIconRow* row = FindFuncIconRow(mC_Function);
    return row ? QSize(row->width, row->height) : QSize(36, 36);
}

// Borrowed pointers are left in mp_Shown, so a caller that changes the function must overwrite
// them itself, as mf_Select does.
void CZNTFuncIconDlg::mf_DropLoadedPictures()
{
    for (int state = 0; state < 2; ++state) {
        if (mb_Loaded[state]) {
            delete mp_Shown[state];
            mp_Shown[state] = nullptr;
        }
        mb_Loaded[state] = false;
    }
}

void CZNTFuncIconDlg::mf_ShowPicture(int state)
{
    const CZNTUserDIB* dib = mp_Shown[state] ? mp_Shown[state] : mp_Blank.get();
    // The label keeps a pixmap of its own, so deleting the picture does not change the display
    // until this runs again.
    mp_Pictures[state]->setPixmap(QPixmap::fromImage(dib->mfC_GetImage()));
}

// A chosen function shows the pictures its user icon has in this set.
void CZNTFuncIconDlg::mf_Select(const QString& text)
{
    // Pictures loaded but not confirmed belong to the function chosen before, so they are dropped
    // and not carried over.
    mf_DropLoadedPictures();
    mC_Function = trimRight(text);
    auto* icon = mp_Doc ? dynamic_cast<CZNTUserIcon*>(mp_Doc->mfpC_GetUserIcon(FuncIconName(mC_Function))) : nullptr;
    // The icon keeps set 2 at states 0 and 1 and set 3 at states 2 and 3, so ON in set 3 is 2 + 1
    // = 3.
    const int first = mi_IconSet == 2 ? 0 : 2;
    for (int state = 0; state < 2; ++state) {
        mp_Shown[state] = icon ? icon->mfpC_GetStateDIB(first + state) : nullptr;
        mf_ShowPicture(state);
    }
}

void CZNTFuncIconDlg::mf_LoadPicture(int state)
{
    // The function must be known first because its table row sets the size the bitmap is loaded
    // with.
    if (mC_Function.isEmpty()) {
        ShowMessage(13071, MessageIcon::Error);
        return;
    }
    const QString path = CZNTBmpSelectDlg::mfs_AskBitmapFile(mp_Doc, this, theApp().bitmapDir(), false);
    if (path.isEmpty())
        return;
    if (QFileInfo(path).suffix().toUpper() != QLatin1String("BMP")) {
        ShowMessage(13065, MessageIcon::Error);
        return;
    }
    const QSize size = mfC_Size();
    auto picture = std::make_unique<CZNTUserDIB>();
    // On failure the new object is freed here and the picture shown before stays.
    if (!picture->mfh_LoadBmpFile(path, size.width(), size.height()))
        return;
    // A borrowed picture is just replaced in the array; deleting it would destroy one the
    // document's icon still holds.
    if (mb_Loaded[state])
        delete mp_Shown[state];
    mp_Shown[state] = picture.release();
    mb_Loaded[state] = true;
    mf_ShowPicture(state);
}

void CZNTFuncIconDlg::accept()
{
    if (mC_Function.isEmpty()) {
        ShowMessage(13064, MessageIcon::Error);
        return;
    }
    // With nothing loaded, OK closes the dialog and leaves the document's icons as they are.
    if (!mb_Loaded[0] && !mb_Loaded[1]) {
        QDialog::accept();
        return;
    }
    if (!mp_Shown[0] && !mp_Shown[1]) {
        ShowMessage(13069, MessageIcon::Error);
        return;
    }
    CZNTUserIcon* icon = UserIconFor(*mp_Doc, FuncIconName(mC_Function), 2);
    const int first = mi_IconSet == 2 ? 0 : 2;
    for (int state = 0; state < 2; ++state)
        if (mb_Loaded[state]) {
            icon->mfb_SetStateDIB(mp_Shown[state], first + state); // the icon owns it now
            // Clearing the flag turns the pointer into a borrowed one, so the destructor does not
            // delete the icon's picture.
            mb_Loaded[state] = false;
        }
    if (mp_Host)
        mp_Host->mf_UpdatePaletteBitmaps();
    AfterIconChange(mp_Doc);
    QDialog::accept();
}

void CZNTFuncIconDlg::reject()
{
    mf_DropLoadedPictures();
    QDialog::reject();
}
