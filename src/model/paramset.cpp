/*
 * Builds the controls common to the parameter dialogs, checks the entries on OK and copies them
 * into the members. Both constructors must fill the members before building, because the builder
 * loads the controls from them. On OK the checks run first and the values are taken after, so a
 * failed check or Cancel leaves the members as they were. The accepted values stay in the dialog,
 * where the getters return them; they are not written to the block here.
 */
#include "model/paramset.h"

#include "model/blockitem.h"
#include "model/doc.h"
#include "model/messages.h"
#include "model/sig.h"
#include "model/sourcetrace.h"
#include "model/typinglimit.h"
#include "platform/codepage.h"
#include "platform/strings.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CZNTParamSet::CZNTParamSet(CZNTBlockItem* block, int dialogId, QWidget* parent)
    : QDialog(parent), mp_Block(block), mi_DialogId(dialogId)
{
    // With a null block the defaults stay: an empty comment and all three options on.
    if (block) {
        mC_Comment = block->mfC_GetComment();
        mb_ShowComment = block->mfb_GetCmntDspFlag();
        mb_ShowSigNum = block->mfb_GetSigNumDspFlag();
        mb_ShowMonitor = block->mfb_GetMntrInfoDspFlag();
    }
    mf_Build();
}

CZNTParamSet::CZNTParamSet(const QByteArray& comment, int showComment, int showSigNum, int showMonitor, int dialogId,
                           QWidget* parent)
    : QDialog(parent), mi_DialogId(dialogId), mC_Comment(comment), mb_ShowComment(showComment), mb_ShowSigNum(showSigNum),
      mb_ShowMonitor(showMonitor)
{
    mf_Build();
}

CZNTParamSet::~CZNTParamSet() = default;

// The null test comes first, so a dialog without a block counts as editable and the pointer is not
// followed.
bool CZNTParamSet::mfb_IsEditMode() const { return !mp_Block || mp_Block->mfb_IsEditMode(); }

void CZNTParamSet::mf_Build()
{
    setObjectName(QStringLiteral("IDD_%1").arg(mi_DialogId));
    setWindowTitle(kal::platform::messageCaption());
    auto* layout = new QVBoxLayout(this);
    mp_Body = new QVBoxLayout;
    // The body is added while still empty, which reserves its place above the comment for controls
    // that derived dialogs add later.
    layout->addLayout(mp_Body);

    auto* commentLabel = new QLabel(QStringLiteral("Комментарий"), this);
    mp_CommentEdit = new QLineEdit(this);
    mp_CommentEdit->setObjectName(mfC_ControlName(IDC_COMMENT));
    // The limit stops typing only: a longer stored comment is shown, and
    // kept, whole.
    kal::model::LimitTyping(mp_CommentEdit, kCommentLimit);
    kal::model::SetWholeText(mp_CommentEdit, kal::platform::fromCp1251(mC_Comment));
    commentLabel->setBuddy(mp_CommentEdit);
    layout->addWidget(commentLabel);
    layout->addWidget(mp_CommentEdit);

    auto makeBox = [this, layout](int id, const QString& text, int checked) {
        auto* box = new QCheckBox(text, this);
        box->setObjectName(mfC_ControlName(id));
        box->setChecked(checked != 0);
        layout->addWidget(box);
        return box;
    };
    mp_ShowComment = makeBox(IDC_SHOW_COMMENT, QStringLiteral("Отобразить комментарий"), mb_ShowComment);
    mp_ShowSigNum = makeBox(IDC_SHOW_SIGNUM, QStringLiteral("Отобразить номер сигнала"), mb_ShowSigNum);
    mp_ShowMonitor = makeBox(IDC_SHOW_MONITOR, QStringLiteral("Отобразить информацию мониторинга"), mb_ShowMonitor);

    mp_Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    mp_Buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("IDOK"));
    mp_Buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("IDCANCEL"));
    connect(mp_Buttons, &QDialogButtonBox::accepted, this, &CZNTParamSet::accept);
    connect(mp_Buttons, &QDialogButtonBox::rejected, this, &CZNTParamSet::reject);
    layout->addWidget(mp_Buttons);
}

void CZNTParamSet::mf_UnlimitComment()
{
    // The builder has already set the 256 limit, so this call replaces it and belongs after the
    // base constructor.
    kal::model::LimitTyping(mp_CommentEdit, kNoCommentLimit);
}

void CZNTParamSet::mf_HideOption(int controlId)
{
    // A hidden box keeps its state and is still read on OK, so the stored option passes through
    // unchanged. An id with no control is ignored.
    if (QWidget* control = findChild<QWidget*>(mfC_ControlName(controlId)))
        control->hide();
}

void CZNTParamSet::mf_AddCheck(QWidget* control, Check check, QString argument)
{
    // Checks run in the order they are added, which decides the message shown when several entries
    // are wrong. The control may be null; then the message appears without moving the focus.
    m_Checks.push_back({control, std::move(check), std::move(argument)});
}

bool CZNTParamSet::mfb_CheckEntries()
{
    for (const Entry& entry : m_Checks) {
        const unsigned message = entry.check();
        if (message == 0)
            continue;
        kal::model::ShowError(message, entry.argument);
        if (entry.control) {
            entry.control->setFocus();
            // The faulty text is selected so that typing replaces it.
            if (auto* edit = qobject_cast<QLineEdit*>(entry.control))
                edit->selectAll();
        }
        return false;
    }
    return true;
}

void CZNTParamSet::mf_TakeValues()
{
    mC_Comment = kal::platform::toCp1251(mp_CommentEdit->text());
    mb_ShowComment = mp_ShowComment->isChecked() ? 1 : 0;
    mb_ShowSigNum = mp_ShowSigNum->isChecked() ? 1 : 0;
    mb_ShowMonitor = mp_ShowMonitor->isChecked() ? 1 : 0;
}

void CZNTParamSet::accept()
{
    // Returning before the base accept keeps the dialog open for correction.
    if (!mfb_CheckEntries())
        return;
    mf_TakeValues();
    QDialog::accept();
}

CZNTBlockItem* CZNTParamSet::mf_ItrateThroughUserFunc(CZNTBlockItem* block, CZNTBlockItem* item, int pin)
{
    // The block serves only to find the document; the walk itself starts from the item and pin.
    if (!block || !item)
        return nullptr;
    // The dialogs show any signal of the main sheet as the source.
    ZNTSourceWalk walk{DocTraceHost(block->mfpC_GetDocument()), item, 0, 0, pin};
    walk.mf_TakeOwnDevice();
    return walk.mfpC_Trace({.analogOnlyOnMain = false});
}
