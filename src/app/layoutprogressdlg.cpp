#include "app/layoutprogressdlg.h"

#include "online/showmapped.h"
#include "platform/messageservice.h"

#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>

qint64 CZNTLayoutProgressDlg::mfi_SteadyMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

CZNTLayoutProgressDlg::CZNTLayoutProgressDlg(QWidget* parent, Clock clock) : mp_Parent(parent), mfn_Clock(std::move(clock)) {}
CZNTLayoutProgressDlg::~CZNTLayoutProgressDlg() = default;

void CZNTLayoutProgressDlg::mf_Begin()
{
    mi_Start = mfn_Clock();
    mi_Painted = mi_Start;
}

void CZNTLayoutProgressDlg::mf_Step(int done, int total)
{
    if (mi_Start < 0)
        return;
    const qint64 now = mfn_Clock();
    if (!mp_Dialog && now - mi_Start < kShowAfterMs)
        return;
    if (!mp_Dialog)
        mf_Open();
    mp_Bar->setMaximum(std::max(total, 1));
    mp_Bar->setValue(std::clamp(done, 0, std::max(total, 1)));
    if (now - mi_Painted < kPaintEveryMs)
        return;
    mi_Painted = now;
    // The layout holds this thread between steps: the windows paint now.
    // What the user does meanwhile waits until the layout has ended.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void CZNTLayoutProgressDlg::mf_End()
{
    mi_Start = -1;
    mp_Bar = nullptr;
    mp_Dialog.reset();
}

// A window of its own, not a progress dialog: that one handles the events
// of every kind whenever its value changes.
void CZNTLayoutProgressDlg::mf_Open()
{
    mp_Dialog = std::make_unique<QDialog>(mp_Parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    mp_Dialog->setObjectName(QStringLiteral("LayoutProgress"));
    mp_Dialog->setWindowTitle(kal::platform::messageCaption());
    mp_Dialog->setWindowModality(Qt::ApplicationModal);
    auto* layout = new QVBoxLayout(mp_Dialog.get());
    layout->addWidget(new QLabel(QStringLiteral("Построение схемы..."), mp_Dialog.get()));
    mp_Bar = new QProgressBar(mp_Dialog.get());
    mp_Bar->setMinimumWidth(300);
    layout->addWidget(mp_Bar);
    ShowMapped(*mp_Dialog);
}
