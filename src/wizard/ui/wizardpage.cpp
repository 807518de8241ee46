/*
 * Gives a page its life inside the sheet: Create builds the guidance controls and then the derived
 * page's own, OnSetActive shows the page and places the focus, and OnKillActive hides it. The
 * constructor builds no controls, so the guidance methods check for null. The sheet supplies the
 * guidance texts and the state of the check box.
 */
#include "wizard/ui/wizardpage.h"

#include "wizard/ui/dialogunits.h"
#include "wizard/ui/wizardsheet.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QResizeEvent>

CZNTWizardPage::CZNTWizardPage() : QDialog(nullptr)
{
    // A QDialog is a window of its own by default; this flag lets it sit inside the sheet as a
    // plain child.
    setWindowFlags(Qt::Widget);
}

CZNTWizardPage::~CZNTWizardPage() = default;

bool CZNTWizardPage::Create(CZNTWizardSheet* sheet)
{
    if (!sheet)
        return false;
    mp_Sheet = sheet;
    setParent(sheet, Qt::Widget);
    const CWizDialogUnits du(this);
    resize(du.Size(kPageWidth, kPageHeight));
    mp_GuidanceText = new QLabel(this);
    mp_GuidanceText->setObjectName(QString::number(kGuidanceText));
    mp_GuidanceText->setWordWrap(true);
    mp_GuidanceText->setGeometry(du.Rect(7, 7, 201, 14));
    mp_GuidanceCheck = new QCheckBox(QStringLiteral("Guidance"), this);
    mp_GuidanceCheck->setObjectName(QString::number(kGuidanceCheck));
    mp_GuidanceCheck->setGeometry(du.Rect(150, 178, 58, 10));
    // The sheet turns guidance on and off for every page.
    connect(mp_GuidanceCheck, &QCheckBox::clicked, sheet, &CZNTWizardSheet::OnGuidance);
    if (!CreateControls())
        return false;
    // Set only after CreateControls succeeds, so a page that refused still counts as uncreated.
    mb_Created = true;
    return true;
}

bool CZNTWizardPage::OnSetActive()
{
    show();
    ShowGuidance(0);
    if (QWidget* first = FirstFocusControl())
        first->setFocus(Qt::TabFocusReason);
    else
        setFocus();
    return true;
}

bool CZNTWizardPage::OnKillActive(bool)
{
    hide();
    return true;
}

bool CZNTWizardPage::IsGuidanceOn()
{
    return mp_GuidanceCheck && mp_GuidanceCheck->isChecked();
}

void CZNTWizardPage::SetGuidanceCheck(bool on)
{
    if (mp_GuidanceCheck)
        mp_GuidanceCheck->setChecked(on);
}

void CZNTWizardPage::SetGuidanceText(const QString& text)
{
    if (mp_GuidanceText)
        mp_GuidanceText->setText(text);
}

CWizBlockSet* CZNTWizardPage::GetDesignSet() const
{
    return mp_Sheet ? mp_Sheet->GetDesignSet() : nullptr;
}

void CZNTWizardPage::ShowGuidance(int a)
{
    if (mp_Sheet)
        mp_Sheet->SetGuidance(GetGuidanceOffset() + a);
}

// The page's first control in tab order that can take the focus, past the
// guidance line.
QWidget* CZNTWizardPage::FirstFocusControl() const
{
    // The focus chain is a ring through the whole window, the sheet's buttons included. Controls
    // outside the page are passed over, and coming back to the page ends the walk.
    for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
        if (!isAncestorOf(w) || w == mp_GuidanceCheck)
            continue;
        // isVisibleTo leaves aside whether the sheet itself is on screen yet, so hidden controls
        // are told apart even during the first show.
        if (w->isVisibleTo(this) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus))
            return w;
    }
    return nullptr;
}

// The guidance controls keep their distance to the bottom-right corner; the
// text line widens with the page.
void CZNTWizardPage::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    if (!mp_GuidanceCheck || !mp_GuidanceText)
        return;
    const CWizDialogUnits du(this);
    const QSize standard = du.Size(kPageWidth, kPageHeight);
    // Growth is measured from the standard size, not from the last one, so repeated resizes do not
    // add up: a page 40 pixels wider than standard has its check box 40 pixels right of X(150).
    const QSize growth = event->size() - standard;
    mp_GuidanceCheck->move(du.X(150) + growth.width(), du.Y(178) + growth.height());
    mp_GuidanceText->resize(du.X(201) + growth.width(), mp_GuidanceText->height());
}

void CZNTWizardPage::keyPressEvent(QKeyEvent* event)
{
    // QDialog's own handler would reject the page on Escape; an ignored event goes on to the
    // parent sheet.
    event->ignore();
}
