// The image commands of the schematic window (export, import, ungroup),
// the image file dialog with its preview, and keeping images together when
// their members are pressed or dragged.
#include "editor/hmiview.h"

#include "editor/imagelibrary.h"
#include "model/hmibaserect.h"
#include "model/hmidoc.h"
#include "model/imagegroup.h"

#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QPainter>

namespace {

// The preview pane of the image file dialog: the image fitted into the
// pane on the sheet's colour.
class CZNTImagePreview : public QWidget {
public:
    // The image is read as the asking program would import it.
    CZNTImagePreview(QWidget* parent, kal::platform::ArchiveFormat format) : QWidget(parent), mo_Format(format)
    {
        setObjectName(QStringLiteral("ImagePreview"));
        setMinimumSize(180, 140);
    }
    ~CZNTImagePreview() override { mf_Clear(); }

    // Answers true when at least one member was read. An empty path or a file that cannot be
    // opened leaves the pane blank, which is how entering another folder clears it. The old
    // members go first, so a second load neither leaks them nor adds to them.
    bool mfb_LoadImage(const QString& path)
    {
        mf_Clear();
        QFile file(path);
        if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) {
            update();
            return false;
        }
        try {
            kal::platform::Archive ar(&file, kal::platform::Archive::Mode::Load);
            ar.setFormat(mo_Format);
            mC_Group.Serialize(ar);
        } catch (const kal::platform::ArchiveError&) {
            // Reading can stop halfway with some members already in the group; dropping them keeps
            // a torn image from being drawn and makes the answer false.
            mf_Clear();
        }
        update();
        return !mC_Group.mC_Members.empty();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), mfC_ColorFromRef(CZNTHmiBaseRect::kDefaultFill));
        p.setPen(Qt::black);
        p.drawRect(rect().adjusted(0, 0, -1, -1));
        const DocRect box = mC_Group.mfC_Bounds();
        if (mC_Group.mC_Members.empty())
            return;
        // An image without width or height is drawn unscaled.
        const int w = box.Width(), h = box.Height();
        // The smaller of the two ratios fits the whole image and keeps its proportions, enlarging
        // small images too. A pane of 180 by 140 and an image of 360 by 200 give min(50, 70), so
        // 50 percent.
        const int percent = w > 0 && h > 0 ? std::min(width() * 100 / w, height() * 100 / h) : 100;
        p.scale(percent / 100.0, percent / 100.0);
        // Set after the scale, the shift counts in the image's own units and brings the top left
        // of its bounds to the pane's corner.
        p.translate(-box.left, -box.top);
        ZNTPaintContext dc{&p, false, DocRect(box.left - 1, box.top - 1, box.right + 1, box.bottom + 1)};
        for (CZNTDrawObj* m : mC_Group.mC_Members)
            m->mf_Draw(dc);
    }

private:
    // The pane owns the members it loaded: they are deleted here and the list is emptied with
    // them, so that no later paint meets a deleted object.
    void mf_Clear()
    {
        for (CZNTDrawObj* m : mC_Group.mC_Members)
            delete m;
        mC_Group.mC_Members.clear();
    }

    kal::platform::ArchiveFormat mo_Format;
    CZNTImageGroup mC_Group;
};

} // namespace

QString CHMIView::mfs_AskImageFile(QWidget* parent, const QString& folder)
{
    QFileDialog dialog(parent, QString(), folder, QStringLiteral("*.img"));
    // The desktop's own dialog has no Qt layout, so the preview could not be put into it.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    const auto* view = dynamic_cast<const CHMIView*>(parent);
    auto* preview = new CZNTImagePreview(&dialog, CZNTDoc::mfo_FormatOf(view ? view->mfpC_GetHmiDoc() : nullptr));
    // The preview takes a new column to the right of the existing ones, from the second row down
    // to the last. The dialog is its parent and deletes it.
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout()))
        grid->addWidget(preview, 1, grid->columnCount(), grid->rowCount() - 1, 1);
    QObject::connect(&dialog, &QFileDialog::currentChanged, preview,
                     [preview](const QString& path) { preview->mfb_LoadImage(path); });
    QObject::connect(&dialog, &QFileDialog::directoryEntered, preview, [preview] { preview->mfb_LoadImage(QString()); });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().front();
}

void CHMIView::OnUngroup()
{
    // Walks a copy, so the loop holds if removing a group changes the selection. The groups are
    // asked for anew at each object, after the removals made for the objects before it.
    for (CZNTDrawObj* obj : std::vector<CZNTDrawObj*>(mC_SelectionList))
        for (CZNTImageGroup* group : mpC_ImageLibrary->mfC_GroupsOf(obj))
            mpC_ImageLibrary->mf_RemoveGroupAndRepaint(group->mi_GroupNo);
}

void CHMIView::mf_DrawGroupHandles(QPainter& painter) const
{
    std::vector<CZNTImageGroup*> drawn;
    for (CZNTDrawObj* obj : mC_SelectionList)
        for (CZNTImageGroup* group : mpC_ImageLibrary->mfC_GroupsOf(obj)) {
            // Two selected members can share an image. Its handles must be drawn once: the XOR of
            // a second pass would wipe out the first.
            if (std::find(drawn.begin(), drawn.end(), group) != drawn.end())
                continue;
            drawn.push_back(group);
            const DocRect b = group->mfC_Bounds();
            const int cx = (b.left + b.right) / 2, cy = (b.top + b.bottom) / 2;
            const QPoint points[8] = {{b.left, b.top},     {cx, b.top},       {b.right, b.top}, {b.right, cy},
                                      {b.right, b.bottom}, {cx, b.bottom}, {b.left, b.bottom}, {b.left, cy}};
            painter.save();
            painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
            // The side shrinks as the zoom grows, to stay about 5 pixels on the screen: at 200
            // percent it is 2.5 units, at 50 percent it is 10.
            const qreal side = 5.0 * 100.0 / std::max(1, mfi_GetZoomPercent());
            for (const QPoint& p : points)
                painter.fillRect(QRectF(p.x() - side / 2, p.y() - side / 2, side, side), Qt::white);
            painter.restore();
        }
}
