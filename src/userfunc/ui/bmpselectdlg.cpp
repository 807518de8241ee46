/*
 * Offers a bitmap Open dialog with a small preview box, reached either directly or through the
 * picture-file service of a document's program. Selecting a file loads it into the box and
 * entering a folder empties it. Both only change the stored image and ask for a repaint, and the
 * placement is worked out while painting.
 */
#include "userfunc/ui/bmpselectdlg.h"

#include "model/doc.h"
#include "platform/missingservice.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QImageReader>
#include <QPainter>

namespace {

// A preview never needs more than a small picture's memory.
constexpr int kPreviewAllocationMb = 16;

} // namespace

CZNTBmpPreview::CZNTBmpPreview(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("CZNTBmpPreview"));
    setFixedSize(kSide, kSide);
}

// Natural size needs both sides smaller than the area; otherwise the side with the smaller ratio
// fills it. In a 44 x 44 area a 100 x 50 picture has ratios 0.44 and 0.88, so it becomes 44 wide
// and 44 * 50 / 100 = 22 high, at y = 11.
QRect CZNTBmpPreview::mfs_Placement(QSize area, QSize picture)
{
    const int aw = area.width(), ah = area.height();
    const int pw = picture.width(), ph = picture.height();
    if (pw <= 0 || ph <= 0)
        return {};
    if (pw < aw && ph < ah)
        return {(aw - pw) / 2, (ah - ph) / 2, pw, ph};
    if (double(ah) / ph >= double(aw) / pw) {
        const int h = aw * ph / pw;
        return {0, (ah - h) / 2, aw, h};
    }
    const int w = ah * pw / ph;
    return {(aw - w) / 2, 0, w, ah};
}

bool CZNTBmpPreview::mfb_LoadFile(const QString& path)
{
    mC_FileName = path;
    // The old picture goes first, so a failed read leaves the cross and not the previous file's
    // picture.
    m_Picture = QImage();
    QImageReader reader(path, "bmp");
    reader.setAllocationLimit(kPreviewAllocationMb);
    // The dialog can report a folder as its current entry, and that is not read.
    if (QFileInfo(path).isFile())
        m_Picture = reader.read();
    update();
    return !m_Picture.isNull();
}

void CZNTBmpPreview::mf_Release()
{
    m_Picture = QImage();
    update();
}

void CZNTBmpPreview::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(Qt::black);
    p.setBrush(QColor(192, 192, 192));
    // An outlined rectangle reaches one pixel past its width and height, hence the -1 on the right
    // and bottom.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    // The drawing area leaves the box's frame alone.
    const QRect area = rect().adjusted(2, 2, -2, -2);
    if (m_Picture.isNull()) {
        p.drawLine(area.topLeft(), area.bottomRight());
        p.drawLine(area.topRight(), area.bottomLeft());
        return;
    }
    const QRect at = mfs_Placement(area.size(), m_Picture.size()).translated(area.topLeft());
    p.drawImage(at, m_Picture);
}

CZNTBmpSelectDlg::CZNTBmpSelectDlg(const QString& folder, const QString& filter, QWidget* parent)
    : QFileDialog(parent, QString(), folder, filter)
{
    setObjectName(QStringLiteral("CZNTBmpSelectDlg"));
    // The preview is placed in the widget dialog's own grid, which a native dialog would not show.
    setOption(QFileDialog::DontUseNativeDialog);
    setFileMode(QFileDialog::ExistingFile);
    setAcceptMode(QFileDialog::AcceptOpen);
    setDefaultSuffix(QStringLiteral("bmp"));
    // The box sits to the right of the file list, at the top.
    mp_Preview = new CZNTBmpPreview(this);
    if (auto* grid = qobject_cast<QGridLayout*>(layout())) {
        // Column indexes start at 0, so the count is the index of a new column at the right.
        const int column = grid->columnCount();
        grid->addWidget(mp_Preview, 1, column, Qt::AlignTop | Qt::AlignHCenter);
    }
    connect(this, &QFileDialog::currentChanged, this, &CZNTBmpSelectDlg::OnFileNameChange);
    connect(this, &QFileDialog::directoryEntered, this, &CZNTBmpSelectDlg::OnFolderChange);
}

void CZNTBmpSelectDlg::OnFileNameChange(const QString& path)
{
    if (mb_Preview)
        mp_Preview->mfb_LoadFile(path);
}

void CZNTBmpSelectDlg::OnFolderChange()
{
    mp_Preview->mf_Release();
}

QString CZNTBmpSelectDlg::mfs_AskBitmapFile(QWidget* parent, const QString& folder, bool preview)
{
    const QString filter = QStringLiteral("Bitmap Files (*.bmp);;All Files(*.*)");
    if (!preview)
        return QFileDialog::getOpenFileName(parent, QString(), folder + QStringLiteral("/*.bmp"),
                                            QStringLiteral("*.bmp"), nullptr, QFileDialog::DontUseNativeDialog);
    CZNTBmpSelectDlg dlg(folder, filter, parent);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return {};
    return dlg.selectedFiles().front();
}

QString CZNTBmpSelectDlg::mfs_AskBitmapFile(CZNTDoc* doc, QWidget* parent, const QString& folder, bool preview)
{
    // A null document is treated like a program without the service.
    CZNTPictureFiles* files = doc ? doc->mfr_Services().mp_PictureFiles : nullptr;
    if (!files) {
        kal::platform::ReportMissingService("picture files");
        return {};
    }
    return files->mfC_AskBitmapFile(parent, folder, preview);
}
