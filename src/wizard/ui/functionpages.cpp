/*
 * Lets the user pick functions for the wizard's chain and say which chain inputs depend on a
 * condition. The function pages share one layout and take their rows from RowOf. A page fills its
 * check boxes from the chain or design in OnSetActive and writes them back in OnKillActive,
 * whether the user goes forward or back, so in between the boxes hold the pending choice. The
 * condition page also plays a preview of the chain that follows its boxes.
 */
#include "wizard/ui/functionpages.h"

#include "model/fbddoc.h"
#include "platform/messageservice.h"
#include "platform/strings.h"
#include "wizard/model/blockset.h"
#include "wizard/model/funcchain.h"
#include "wizard/model/wizblockitem.h"
#include "wizard/model/wizfuncitem.h"
#include "wizard/model/wizpin.h"
#include "wizard/ui/dialogunits.h"
#include "wizard/ui/previewwnd.h"
#include "wizard/ui/wizardsheet.h"

#include <QCheckBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

using kal::platform::LoadString;

namespace {

// In pixels, unlike the controls around it, which scale with the dialog font; PlaceBesidePicture
// makes up for the difference.
constexpr int kPictureSide = 36;
constexpr int kPictureGap = 6;

// The document's picture of an icon name, without the ON/OFF text a watched
// block writes beside it.
QPixmap FunctionIconPicture(CFBDDoc* doc, const QByteArray& name)
{
    QPixmap picture(kPictureSide, kPictureSide);
    picture.fill(Qt::transparent);
    if (doc) {
        QPainter dc(&picture);
        doc->mfb_DrawIcon(&dc, name, QPoint(0, 0), 2);
    }
    return picture;
}

// A picture in dialog units and the control beside it: the control starts
// where the template has it, or right of the whole picture when the dialog
// font makes the units too narrow for it, keeping its right edge.
void PlaceBesidePicture(QWidget* picture, QWidget* control, const CWizDialogUnits& du, int pictureX, int pictureY,
                        QRect controlUnits)
{
    picture->setGeometry(du.X(pictureX), du.Y(pictureY), kPictureSide, kPictureSide);
    QRect r = du.Rect(controlUnits.x(), controlUnits.y(), controlUnits.width(), controlUnits.height());
    // With a base width of 5, a picture at 6 units covers pixels 7 to 42, so a control meant for
    // 42 moves to 49; with a base of 6 both values are 51 and nothing moves. As setLeft keeps the
    // right edge, a moved control gets narrower.
    r.setLeft(std::max(r.left(), picture->geometry().right() + 1 + kPictureGap));
    control->setGeometry(r);
}

} // namespace

// ---------------------------------------------------------------- about

CFunctionAboutDlg::CFunctionAboutDlg(unsigned titleId, unsigned textId, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("IDD_24619"));
    // A %s in the loaded text is replaced by the function's name.
    setWindowTitle(LoadString(24683).replace(QStringLiteral("%s"), LoadString(titleId)));
    auto* layout = new QVBoxLayout(this);
    mp_Text = new QLabel(LoadString(textId), this);
    mp_Text->setObjectName(QStringLiteral("53308"));
    mp_Text->setWordWrap(true);
    mp_Text->setMinimumWidth(CWizDialogUnits(this).X(180));
    layout->addWidget(mp_Text);
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("1"));
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(close, 0, Qt::AlignRight);
}

QString CFunctionAboutDlg::Text() const
{
    return mp_Text->text();
}

// ---------------------------------------------------------------- function pages

CSelectFunctionPage::CSelectFunctionPage(int kind) : mi_Kind(kind) {}

// The index is used unchecked and must lie within the tables. A kind of 0 marks an empty position,
// which callers must skip because its label and picture are unset. The tables are static, so the
// returned reference stays valid.
const CSelectFunctionPage::Row& CSelectFunctionPage::RowOf(int i) const
{
    static const Row output[kRows] = {{2003, 32760, "SET RESET", 32750},
                                      {2006, 32761, "ALT", 32751},
                                      {2011, 32762, "ONE SHOT", 32752},
                                      {2004, 32763, "DELAY", 32753},
                                      {2007, 32764, "FLICKER", 32754}};
    static const Row additional[kRows] = {{0, 0, nullptr, 0},
                                          {0, 0, nullptr, 0},
                                          {2008, 32765, "COUNTER", 32755},
                                          {2009, 32766, "COMPARE", 32756},
                                          {0, 0, nullptr, 0}};
    return mi_Kind == 1 ? output[i] : additional[i];
}

bool CSelectFunctionPage::CreateControls()
{
    const CWizDialogUnits du(this);
    for (int i = 0; i < kRows; ++i) {
        const Row& row = RowOf(i);
        // Row 2 sits at 30 + 56 = 86 units, even on the page where it is the first one filled, as
        // the empty rows keep their place.
        const int y = 30 + 28 * i;
        mp_Pictures[i] = new QLabel(this);
        mp_Pictures[i]->setObjectName(QString::number(53270 + i));
        mp_Boxes[i] = new QCheckBox(this);
        mp_Boxes[i]->setObjectName(QString::number(53264 + i));
        PlaceBesidePicture(mp_Pictures[i], mp_Boxes[i], du, 6, y, QRect(34, y + 4, 152, 12));
        mp_About[i] = new QPushButton(QStringLiteral("?"), this);
        mp_About[i]->setObjectName(QString::number(53278 + i));
        mp_About[i]->setGeometry(du.Rect(188, y + 3, 14, 14));
        mp_About[i]->setAutoDefault(false);
        connect(mp_About[i], &QPushButton::clicked, this, [this, i] { ShowAbout(i); });
        // Empty rows still get their widgets, so loops over the rows find no null pointers; their
        // button is hidden in OnSetActive.
        if (!row.kind) {
            mp_Boxes[i]->hide();
            mp_Pictures[i]->hide();
            continue;
        }
        mp_Boxes[i]->setText(LoadString(row.label));
        mp_Pictures[i]->setPixmap(FunctionIconPicture(GetDocument(), row.picture));
    }
    return true;
}

bool CSelectFunctionPage::OnSetActive()
{
    CWizFuncChain* chain = GetSheet() ? GetSheet()->GetFuncChain() : nullptr;
    for (int i = 0; i < kRows; ++i) {
        const Row& row = RowOf(i);
        mp_About[i]->setVisible(row.kind != 0);
        // Read from the chain on each visit, so the boxes show what it holds now; without a chain
        // they are unchecked.
        if (row.kind)
            mp_Boxes[i]->setChecked(chain && chain->FindFunction(row.kind));
    }
    return CZNTWizardPage::OnSetActive();
}

bool CSelectFunctionPage::OnKillActive(bool forward)
{
    CWizFuncChain* chain = GetSheet() ? GetSheet()->GetFuncChain() : nullptr;
    if (chain) {
        for (int i = 0; i < kRows; ++i) {
            const Row& row = RowOf(i);
            if (!row.kind)
                continue;
            // Only differences reach the chain: a function that stays checked is neither removed
            // nor added again.
            const bool held = chain->FindFunction(row.kind) != nullptr;
            if (held && !mp_Boxes[i]->isChecked())
                chain->RemoveFunction(row.kind);
            else if (!held && mp_Boxes[i]->isChecked())
                chain->AddFunction(row.kind);
        }
        // The chain holds the output and at most four functions.
        if (mi_Kind == 2 && forward && chain->Items().size() > 5) {
            // The chain has already changed here: the output, three functions from before and two
            // new ones make 6 and keep the page open. Unchecking a box and going on removes that
            // function, as the loop compares the boxes with the chain again.
            kal::platform::ShowMessage(24706, kal::platform::MessageIcon::Warning);
            return false;
        }
    }
    return CZNTWizardPage::OnKillActive(forward);
}

void CSelectFunctionPage::ShowAbout(int i)
{
    const Row& row = RowOf(i);
    if (!row.kind)
        return;
    CFunctionAboutDlg dialog(row.label, row.description, this);
    dialog.exec();
}

// ---------------------------------------------------------------- logical condition

CLogicConditionPage::CLogicConditionPage() = default;

bool CLogicConditionPage::CreateControls()
{
    const CWizDialogUnits du(this);
    mp_Preview = new CPreviewWnd(this);
    mp_Preview->setGeometry(du.Rect(7, 25, 201, 64));
    mp_Picture = new QLabel(this);
    mp_Picture->setObjectName(QStringLiteral("53277"));
    for (int i = 0; i < 2; ++i) {
        mp_Boxes[i] = new QCheckBox(QStringLiteral("BOOLCHECK%1").arg(i + 1), this);
        mp_Boxes[i]->setObjectName(QString::number(53275 + i));
        // The picture gets the same place on both turns; the second box lands 20 units below the
        // first.
        PlaceBesidePicture(mp_Picture, mp_Boxes[i], du, 10, 100, QRect(40, 100 + 20 * i, 140, 12));
        // The clicked signal fires for the user's clicks but not for setChecked, so OnSetActive
        // can fill the boxes without calling BoxClicked.
        connect(mp_Boxes[i], &QCheckBox::clicked, this, [this, i] { BoxClicked(i); });
    }
    auto* about = new QPushButton(QStringLiteral("?"), this);
    about->setObjectName(QStringLiteral("53283"));
    about->setGeometry(du.Rect(188, 100, 14, 14));
    about->setAutoDefault(false);
    connect(about, &QPushButton::clicked, this, [this] {
        CFunctionAboutDlg dialog(24684, 32758, this);
        dialog.exec();
    });
    return true;
}

bool CLogicConditionPage::OnSetActive()
{
    mp_Picture->setPixmap(FunctionIconPicture(GetDocument(), "BOOLEAN"));
    CWizFuncChain* chain = GetSheet() ? GetSheet()->GetFuncChain() : nullptr;
    CWizBlockSet* design = GetDesignSet();
    const int inputs = chain ? chain->GetNoOfInputs() : 0;
    mp_Preview->Clear();
    for (int i = 0; i < 2; ++i) {
        CWizBlockItem* item = nullptr;
        int pin = -1;
        if (i >= inputs || !chain->GetInput(i, item, pin) || !item)
            continue;
        // Only a compare or a flicker may run without a condition.
        const bool choice = item->IsA() == 2009 || item->IsA() == 2007;
        // For other kinds the box is checked and locked, so leaving the page adds the condition
        // for them.
        mp_Boxes[i]->setEnabled(choice);
        mp_Boxes[i]->setChecked(choice ? design->IsDependent(i) : true);
    }
    if (inputs == 2) {
        mp_Boxes[0]->setText(LoadString(24685));
        mp_Boxes[1]->setText(LoadString(24686));
        mp_Boxes[1]->show();
    } else {
        // A single input takes the general label, as there is no second box to tell it from.
        mp_Boxes[0]->setText(LoadString(24684));
        mp_Boxes[1]->hide();
    }
    // The items go in before the output and the input modes that refer to them, and Play starts
    // once all is set.
    if (chain) {
        for (CWizBlockItem* item : chain->Items())
            mp_Preview->AddItem(item);
        mp_Preview->SetOutput(chain->GetHead(), 0, true);
        for (int i = 0; i < inputs; ++i) {
            CWizBlockItem* item = nullptr;
            int pin = -1;
            if (chain->GetInput(i, item, pin) && item)
                mp_Preview->SetInputMode(item->GetPinObj(pin), mp_Boxes[i]->isChecked());
        }
        mp_Preview->Play();
    }
    return CZNTWizardPage::OnSetActive();
}

// Changes the preview only; the design learns of the choice when the page is left.
void CLogicConditionPage::BoxClicked(int i)
{
    CWizFuncChain* chain = GetSheet() ? GetSheet()->GetFuncChain() : nullptr;
    CWizBlockItem* item = nullptr;
    int pin = -1;
    if (chain && chain->GetInput(i, item, pin) && item)
        mp_Preview->SetInputMode(item->GetPinObj(pin), mp_Boxes[i]->isChecked());
}

bool CLogicConditionPage::OnKillActive(bool forward)
{
    CWizFuncChain* chain = GetSheet() ? GetSheet()->GetFuncChain() : nullptr;
    CWizBlockSet* design = GetDesignSet();
    // The limit of 2 is the number of boxes; further inputs are left untouched here.
    if (chain && design)
        for (int i = 0; i < chain->GetNoOfInputs() && i < 2; ++i) {
            if (mp_Boxes[i]->isChecked())
                design->AddCondition(i);
            else
                design->SetAlwaysActive(i);
        }
    // The preview was given the chain's own items, and the chain can change on other pages;
    // OnSetActive fills it again.
    mp_Preview->Clear();
    return CZNTWizardPage::OnKillActive(forward);
}
