/*
 * Leads the user through the pages and keeps buttons, caption, guidance line and guidance window
 * in step with the page at mi_Current. DoModal resets the index and the first showEvent calls
 * ShowPage; OnNext and OnBack then ask the current page to let go and step the index until a page
 * agrees to be shown. ShowPage creates a page on its first visit. The guidance flag belongs to no
 * single sheet, so it outlives each dialog.
 */
#include "wizard/ui/wizardsheet.h"

#include "platform/strings.h"
#include "wizard/model/blockset.h"
#include "wizard/ui/dialogunits.h"
#include "wizard/ui/guidancewnd.h"
#include "wizard/ui/wizardpage.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

namespace {
bool g_GuidanceFlag = false;
} // namespace

bool CZNTWizardSheet::GuidanceFlag() { return g_GuidanceFlag; }
void CZNTWizardSheet::SetGuidanceFlag(bool on) { g_GuidanceFlag = on; }

CZNTWizardSheet::CZNTWizardSheet(CFBDDoc* doc, CWizBlockSet* design, QWidget* parent)
    : QDialog(parent), mp_Design(design), mp_Doc(doc)
{
    setObjectName(QStringLiteral("WizardSheet"));
    auto make = [this](int id, const QString& text) {
        auto* button = new QPushButton(text, this);
        button->setObjectName(QString::number(id));
        // Enter is the sheet's own business (Next, or Finish on the last page).
        button->setAutoDefault(false);
        button->setDefault(false);
        return button;
    };
    mp_Finish = make(kFinish, QStringLiteral("Finish"));
    mp_Cancel = make(kCancel, QStringLiteral("Cancel"));
    mp_Next = make(kNext, QStringLiteral("&Next >"));
    mp_Back = make(kBack, QStringLiteral("< Back(&B)"));
    mp_Finish->hide();
    connect(mp_Finish, &QPushButton::clicked, this, &CZNTWizardSheet::accept);
    connect(mp_Cancel, &QPushButton::clicked, this, &CZNTWizardSheet::reject);
    connect(mp_Next, &QPushButton::clicked, this, &CZNTWizardSheet::OnNext);
    connect(mp_Back, &QPushButton::clicked, this, &CZNTWizardSheet::OnBack);
    const CWizDialogUnits du(this);
    resize(du.Size(215, 235));
}

CZNTWizardSheet::~CZNTWizardSheet()
{
    DeletePages();
    CloseGuidanceHelp();
}

void CZNTWizardSheet::DeletePages()
{
    // First to last, before the buttons go.
    std::vector<CZNTWizardPage*> pages;
    // The list is emptied first, so GetCurrentPage returns null if a page's destruction sets off
    // an event in the sheet.
    pages.swap(mC_Pages);
    for (CZNTWizardPage* page : pages)
        delete page;
}

void CZNTWizardSheet::AddPage(CZNTWizardPage* page)
{
    if (!page)
        return;
    // From here on the sheet owns the page. Its controls are built later, in ShowPage, so the
    // document is in place before CreateControls needs it.
    page->SetDocument(mp_Doc);
    page->setParent(this, Qt::Widget);
    page->hide();
    mC_Pages.push_back(page);
}

CZNTWizardPage* CZNTWizardSheet::GetPage(int n) const
{
    return n >= 0 && n < GetPageCount() ? mC_Pages[size_t(n)] : nullptr;
}

bool CZNTWizardSheet::SetCurrentPage(int n)
{
    if (n < 0 || n > GetPageCount() - 1)
        return false;
    // Only the index moves: no page is hidden, shown or asked, and DoModal sets the index back to
    // 0.
    mi_Current = n;
    return true;
}

void CZNTWizardSheet::SetDocument(CFBDDoc* doc)
{
    if (doc == mp_Doc)
        return;
    mp_Doc = doc;
    for (CZNTWizardPage* page : mC_Pages)
        page->SetDocument(doc);
}

bool CZNTWizardSheet::GetOutputPin(CWizBlockItem*&, int&)
{
    return false;
}

CWizFuncChain* CZNTWizardSheet::GetFuncChain()
{
    return mp_Design ? mp_Design->GetChain() : nullptr;
}

QPushButton* CZNTWizardSheet::Button(int id) const
{
    switch (id) {
    case kFinish: return mp_Finish;
    case kCancel: return mp_Cancel;
    case kNext: return mp_Next;
    case kBack: return mp_Back;
    default: return nullptr;
    }
}

int CZNTWizardSheet::DoModal()
{
    if (!mp_Doc)
        return kAbort;
    mi_Current = 0;
    // Lets the next showEvent open the first page again when the same dialog is run twice.
    mb_Started = false;
    return exec();
}

void CZNTWizardSheet::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Later show events of the same run must not activate the current page a second time.
    if (!mb_Started) {
        mb_Started = true;
        ShowPage();
    }
}

// ---------------------------------------------------------------- pages

bool CZNTWizardSheet::ShowPage()
{
    CZNTWizardPage* page = GetCurrentPage();
    if (!page)
        return false;
    if (!page->IsCreated() && !page->Create(this))
        return false;
    // Buttons and caption are set before OnSetActive, so a page can still change them there. If
    // the page declines, the next ShowPage that gets this far sets them anew.
    UpdateButtons();
    setWindowTitle(kal::platform::LoadString(unsigned(mi_TitleBase + mi_Current)));
    if (!page->OnSetActive())
        return false;
    // The flag may have changed while another page was showing, so the check box is brought up to
    // date on each visit.
    page->SetGuidanceCheck(g_GuidanceFlag);
    if (g_GuidanceFlag)
        OpenGuidanceHelp(page->GetGuidanceOffset());
    // The size comes first, because LayoutButtons places the buttons from the sheet's current
    // width and height.
    FitToPage();
    LayoutButtons();
    return true;
}

void CZNTWizardSheet::UpdateButtons()
{
    const int last = GetPageCount() - 1;
    // With nine pages, index 0 gives NextOn (2), index 4 gives BackOn and NextOn (3), and index 8
    // gives BackOn and FinishShown (5). A single page gives FinishShown alone (4).
    EnableButtons((mi_Current > 0 ? BackOn : 0) | (mi_Current < last ? NextOn : 0) | (mi_Current == last ? FinishShown : 0));
}

void CZNTWizardSheet::EnableButtons(int flags)
{
    mp_Back->setEnabled(flags & BackOn);
    const bool finish = flags & FinishShown;
    mp_Finish->setVisible(finish);
    mp_Next->setVisible(!finish);
    mp_Next->setEnabled(flags & NextOn);
}

void CZNTWizardSheet::OnNext()
{
    if (mi_Current + 1 >= GetPageCount())
        return;
    CZNTWizardPage* page = GetCurrentPage();
    // A page that refuses to be left stays current, and the index has not moved yet.
    if (page && !page->OnKillActive(true))
        return;
    do {
        // The page left behind has already had its OnKillActive, so the base class's accept is
        // called; this class's own would call it a second time.
        if (mi_Current + 1 >= GetPageCount()) {
            // Every later page declined: the wizard is done.
            QDialog::accept();
            return;
        }
        ++mi_Current;
    } while (!ShowPage());
}

void CZNTWizardSheet::OnBack()
{
    if (mi_Current - 1 < 0)
        return;
    CZNTWizardPage* page = GetCurrentPage();
    if (page && !page->OnKillActive(false))
        return;
    // Steps back over pages that decline, but no further than index 0: from 3, with 2 and 1
    // declining, it ends at 0.
    do {
        --mi_Current;
    } while (!ShowPage() && mi_Current > 0);
}

void CZNTWizardSheet::accept()
{
    // The current page is told it is being left, which is where the simulation page stops its
    // monitoring. Its answer does not hold up the closing.
    if (CZNTWizardPage* page = GetCurrentPage())
        page->OnKillActive(true);
    QDialog::accept();
}

void CZNTWizardSheet::reject()
{
    // Escape and the window's close button also arrive here through QDialog, so they leave the
    // page the same way as Cancel.
    if (CZNTWizardPage* page = GetCurrentPage())
        page->OnKillActive(false);
    QDialog::reject();
}

void CZNTWizardSheet::done(int result)
{
    // The guidance window goes with the wizard; the flag stays for the next run.
    CloseGuidanceHelp();
    // The base accept and reject both pass through done, as does an abort that calls it directly,
    // so the guidance window is closed on each of these ways out.
    QDialog::done(result);
}

void CZNTWizardSheet::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (mp_Finish->isVisible() && mp_Finish->isEnabled())
            accept();
        else if (mp_Next->isVisible() && mp_Next->isEnabled())
            OnNext();
        // The key is used up even when neither button can act, so QDialog does not look for a
        // default button to press.
        return;
    }
    QDialog::keyPressEvent(event);
}

// ---------------------------------------------------------------- layout

void CZNTWizardSheet::FitToPage()
{
    CZNTWizardPage* page = GetCurrentPage();
    if (!page)
        return;
    const CWizDialogUnits du(this);
    page->move(0, 0);
    // The pixels of 4 horizontal and 8 vertical dialog units, used to turn pixels back into units.
    // With baseX 7, a right edge at 376 gives 376 * 4 / 7 = 214.
    const int baseX = du.X(4), baseY = du.Y(8);
    // The page's edges lie just past its last pixel.
    const int right = (page->x() + page->width()) * 4 / baseX;
    const int bottom = (page->y() + page->height()) * 8 / baseY;
    // The 28 units below the page hold the line and the buttons. A page ending at 195 asks for 223
    // and gets the minimum of 225.
    resize(du.Size(std::max(right, 212), std::max(bottom + 28, 225)));
}

void CZNTWizardSheet::LayoutButtons()
{
    const CWizDialogUnits du(this);
    // Measured from the sheet's real size, so the buttons keep to the bottom-right corner. At a
    // width of 215 units, Cancel runs from 158 to 208.
    const int W = width() * 4 / du.X(4), H = height() * 8 / du.Y(8);
    mp_Cancel->setGeometry(du.Corners(W - 57, H - 21, W - 7, H - 7));
    mp_Next->setGeometry(du.Corners(W - 116, H - 21, W - 66, H - 7));
    // Both share one place, as EnableButtons shows just one of them at a time.
    mp_Finish->setGeometry(mp_Next->geometry());
    mp_Back->setGeometry(du.Corners(W - 166, H - 21, W - 116, H - 7));
    mC_Separator = du.Corners(7, H - 28, W - 7, H - 27).translated(0, 1);
    // The line is painted, not a widget, so moving it needs a repaint.
    update();
}

void CZNTWizardSheet::FitAndKeepOnScreen()
{
    FitToPage();
    if (QScreen* screen = this->screen()) {
        // The desktop's work area: a panel along an edge hides what lies under it.
        const QRect area = screen->availableGeometry();
        QRect r = frameGeometry();
        if (r.right() > area.right())
            r.moveRight(area.right());
        if (r.bottom() > area.bottom())
            r.moveBottom(area.bottom());
        // Left and top are corrected last, so a sheet larger than the work area keeps its top-left
        // corner in view and runs over at the right and bottom.
        r.moveLeft(std::max(r.left(), 0));
        r.moveTop(std::max(r.top(), 0));
        move(r.topLeft());
    }
    LayoutButtons();
}

void CZNTWizardSheet::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    QPainter dc(this);
    const QRect& s = mC_Separator;
    dc.setPen(palette().color(QPalette::Dark));
    dc.drawLine(s.left(), s.top(), s.right(), s.top());
    dc.setPen(palette().color(QPalette::Light));
    dc.drawLine(s.right(), s.top() + 1, s.left(), s.top() + 1);
}

void CZNTWizardSheet::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        if (CZNTWizardPage* page = GetCurrentPage())
            page->repaint();
}

// ---------------------------------------------------------------- guidance

void CZNTWizardSheet::SetGuidance(int n)
{
    CZNTWizardPage* page = GetCurrentPage();
    if (!page)
        return;
    // Each page has a block of 128 string numbers: index 3 with n = 2 gives the base plus 386. An
    // n of 128 or more would reach into the next page's block.
    page->SetGuidanceText(kal::platform::LoadString(unsigned(mi_GuidanceBase + 128 * mi_Current + n)));
    if (g_GuidanceFlag)
        OpenGuidanceHelp(n);
}

bool CZNTWizardSheet::OpenGuidanceHelp(int n)
{
    // The QPointer is null before the first use, after CloseGuidanceHelp and once the window is
    // deleted; in each case a new window is made and connected.
    if (!mp_Guidance) {
        mp_Guidance = new CWizGuidanceWnd(this);
        connect(mp_Guidance, &CWizGuidanceWnd::closedByUser, this, &CZNTWizardSheet::GuidanceClosedByUser);
    }
    if (!mp_Guidance->ShowTopic(mi_HelpContext))
        return false;
    // Numbered like the guidance line, so the same n picks matching entries for both.
    return mp_Guidance->ShowSubTopic(mi_SubContextBase + 128 * mi_Current + n);
}

void CZNTWizardSheet::CloseGuidanceHelp()
{
    if (mp_Guidance)
        mp_Guidance->CloseQuietly();
    mp_Guidance = nullptr;
}

void CZNTWizardSheet::OnGuidance()
{
    CZNTWizardPage* page = GetCurrentPage();
    // The flag decides, not the check box: it is flipped here and then written back to the box, so
    // the two agree afterwards.
    if (g_GuidanceFlag) {
        g_GuidanceFlag = false;
        CloseGuidanceHelp();
    } else {
        g_GuidanceFlag = true;
        OpenGuidanceHelp(page ? page->GetGuidanceOffset() : 0);
    }
    if (page)
        page->SetGuidanceCheck(g_GuidanceFlag);
}

void CZNTWizardSheet::GuidanceClosedByUser()
{
    // Without this, the next page shown would open the window again.
    g_GuidanceFlag = false;
    mp_Guidance = nullptr;
    if (CZNTWizardPage* page = GetCurrentPage())
        page->SetGuidanceCheck(false);
}
