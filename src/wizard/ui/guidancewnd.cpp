/*
 * Shows two wrapped texts in a tool window, the general topic above and the current page's topic
 * below. TopicText turns a context number into text for both ShowTopic and ShowSubTopic. On
 * closing, mb_Closing decides whether closedByUser is emitted, so the owner can tell its own close
 * from the user's.
 */
#include "wizard/ui/guidancewnd.h"

#include "platform/strings.h"

#include <QCloseEvent>
#include <QLabel>
#include <QVBoxLayout>

CWizGuidanceWnd::CWizGuidanceWnd(QWidget* owner) : QWidget(owner, Qt::Tool)
{
    setWindowTitle(QStringLiteral("Guidance Window"));
    setObjectName(QStringLiteral("Guidance"));
    // The window deletes itself once closed, so a holder must drop its pointer after either kind
    // of close.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    mp_Main = new QLabel(this);
    mp_Sub = new QLabel(this);
    mp_Sub->setObjectName(QStringLiteral("GuidSub"));
    for (QLabel* label : {mp_Main, mp_Sub}) {
        label->setWordWrap(true);
        label->setMinimumWidth(240);
        layout->addWidget(label);
    }
    layout->addStretch();
}

QString CWizGuidanceWnd::TopicText(int context)
{
    if (context == kMainTopic)
        return QStringLiteral("The Auto Wizard builds a program step by step. Each page asks for one thing: "
                              "the output to control, the functions that drive it, their order and conditions, "
                              "the signals that drive them and their parameters. On the last page you can try "
                              "the program before it is written into the diagram. The lower part of this window "
                              "follows the page you are on.");
    // Context 0x30105 gives n = 5 and string 29005; n may run from 0 to 1151.
    const int n = context - kSubTopicBase;
    if (n < 0 || n >= 9 * 128)
        return {};
    return kal::platform::LoadString(unsigned(29000 + n));
}

bool CWizGuidanceWnd::ShowTopic(int context)
{
    const QString text = TopicText(context);
    if (text.isEmpty())
        return false;
    mp_Main->setText(text);
    show();
    return true;
}

bool CWizGuidanceWnd::ShowSubTopic(int context)
{
    const QString text = TopicText(context);
    // A context in range whose string is empty is still accepted: it is recorded and blanks the
    // lower label.
    if (text.isEmpty() && (context < kSubTopicBase || context >= kSubTopicBase + 9 * 128))
        return false;
    mi_SubTopic = context;
    mp_Sub->setText(text);
    return true;
}

QString CWizGuidanceWnd::SubTopicText() const
{
    return mp_Sub->text();
}

void CWizGuidanceWnd::CloseQuietly()
{
    // Set before close(), which runs closeEvent before it returns.
    mb_Closing = true;
    close();
}

void CWizGuidanceWnd::closeEvent(QCloseEvent* event)
{
    if (!mb_Closing)
        Q_EMIT closedByUser();
    event->accept();
}
