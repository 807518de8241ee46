/*
 * Lets an embedded object be edited as a file outside the program and brings the saved result
 * back. Opening writes the object's bytes into a temporary folder, remembers the file's
 * modification time and hands the file to the desktop. Whenever the application becomes active,
 * the remembered times are compared with the files, and a changed file is offered to the user
 * before its bytes replace the object's content. Objects are remembered by view and id, not by
 * pointer, and looked up again each time they are needed.
 */
#include "editor/oleeditcopies.h"

#include "editor/hmiview.h"
#include "model/hmidoc.h"
#include "model/editguard.h"
#include "model/ole.h"
#include "platform/messageservice.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

namespace {
constexpr unsigned kTakeBackChangedCopy = 13279;

QDateTime SavedAt(const QString& file) { return QFileInfo(file).lastModified(); }
} // namespace

// The first call connects to qGuiApp, so the application object has to exist by then.
CZNTOleEditCopies& CZNTOleEditCopies::mfr_Instance()
{
    static CZNTOleEditCopies copies;
    return copies;
}

CZNTOleEditCopies::CZNTOleEditCopies()
{
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            mf_TakeBackChanges();
    });
}

// The object must have content. Object 7 with the stored name "data/plan.xls" gives "7-plan.xls";
// the id keeps equal names of different objects apart.
QString CZNTOleEditCopies::mfC_CopyPath(const CZNTOle& ole) const
{
    // The stored name comes from a program file: only its last part names
    // the copy, so it stays inside our folder.
    QString name = QFileInfo(ole.mfo_Content()->name).fileName();
    if (name.isEmpty() || name == QLatin1String("..") || name == QLatin1String("."))
        name = QStringLiteral("object");
    return mC_Folder.filePath(QStringLiteral("%1-%2").arg(ole.mfi_GetId()).arg(name));
}

bool CZNTOleEditCopies::mfb_Open(CZNTOle* ole)
{
    const auto content = ole ? ole->mfo_Content() : std::nullopt;
    if (!content)
        return false;
    const auto open = ms_OpenUrl ? ms_OpenUrl : [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    if (content->kind == ZNTOleContent::Link)
        return open(QUrl::fromLocalFile(content->path));
    if (!mC_Folder.isValid())
        return false;
    const QString file = mfC_CopyPath(*ole);
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(content->data) != content->data.size())
        return false;
    // Closing flushes the buffered bytes, so the time read below is that of the finished file and
    // our own writing is not taken for a user's save.
    out.close();
    QObject* view = nullptr;
    for (CZNTViewServices* v : ole->mfpC_GetDocument()->mf_GetViews())
        if (auto* hmiView = dynamic_cast<CHMIView*>(v)) {
            view = hmiView;
            break;
        }
    // Opening an object again overwrites its file, so the older entry goes and each file has one
    // entry.
    std::erase_if(mC_Copies, [&](const Copy& c) { return c.file == file; });
    mC_Copies.push_back({view, ole->mfi_GetId(), file, SavedAt(file)});
    return open(QUrl::fromLocalFile(file));
}

// Null when the view is gone, shows no document, or the document has no such object under the id.
CZNTOle* CZNTOleEditCopies::mfpC_FindObject(const Copy& copy)
{
    auto* view = qobject_cast<CHMIView*>(copy.view.data());
    CHMIDoc* hmi = view ? view->mfpC_GetHmiDoc() : nullptr;
    return hmi ? dynamic_cast<CZNTOle*>(hmi->mfpC_GetOleObj(copy.oleId)) : nullptr;
}

void CZNTOleEditCopies::mf_TakeBackChanges()
{
    std::erase_if(mC_Copies, [](const Copy& c) { return !mfpC_FindObject(c) || !QFileInfo::exists(c.file); });
    // A question may let events run; work on a snapshot of the list.
    const std::vector<Copy> copies = mC_Copies;
    for (const Copy& copy : copies) {
        const QDateTime saved = SavedAt(copy.file);
        if (saved == copy.saved)
            continue;
        // The new time goes into the live list before the question is asked: an activation during
        // or after the question then finds the times equal and does not ask again for this save. A
        // refused copy is offered again only once its file time changes anew.
        for (Copy& c : mC_Copies)
            if (c.file == copy.file)
                c.saved = saved;
        CZNTOle* ole = mfpC_FindObject(copy);
        const auto content = ole ? ole->mfo_Content() : std::nullopt;
        if (!content || kal::platform::ShowMessageArgs(kTakeBackChangedCopy, {content->name},
                                                       kal::platform::MessageIcon::Question,
                                                       kal::platform::MessageButtons::YesNo) != kal::platform::IdYes)
            continue;
        QFile in(copy.file);
        if (!in.open(QIODevice::ReadOnly))
            continue;
        ole = mfpC_FindObject(copy); // the question may have let the program change
        if (!ole)
            continue;
        // Only the bytes are replaced; the kind, name and path stay those read before the
        // question.
        ZNTOleContent changed = *content;
        changed.data = in.readAll();
        EmptyProgramUndoStores(ole->mfpC_GetDocument());
        ole->mf_SetContent(changed);
        ole->mfpC_GetDocument()->SetModifiedFlag();
        ole->mfpC_GetDocument()->UpdateAllViews();
    }
}
