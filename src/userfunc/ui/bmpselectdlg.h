#pragma once
// The bitmap Open dialog: a file dialog for ".bmp" files with a 48 x 48
// preview box beside the file list that shows the chosen file.
#include "model/services.h"

#include <QFileDialog>
#include <QFrame>
#include <QImage>


class CZNTDoc;

// The preview box: grey, the picture drawn at natural size when it fits,
// else scaled to fit keeping its aspect ratio; a cross when there is none.
class CZNTBmpPreview : public QFrame {
    Q_OBJECT
public:
    static constexpr int kSide = 48;

    explicit CZNTBmpPreview(QWidget* parent = nullptr);

    // Reads the file and shows it; FALSE (and the cross) when no picture
    // could be read.
    bool mfb_LoadFile(const QString& path);
    // Shows the empty box with its cross.
    void mf_Release();
    const QString& mfC_FileName() const { return mC_FileName; }
    bool mfb_HasPicture() const { return !m_Picture.isNull(); }

    // Where a picture of `picture` size goes in a drawing area of `area`
    // size (area coordinates).
    static QRect mfs_Placement(QSize area, QSize picture);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString mC_FileName;
    QImage m_Picture;
};

class CZNTBmpSelectDlg : public QFileDialog {
    Q_OBJECT
public:
    CZNTBmpSelectDlg(const QString& folder, const QString& filter, QWidget* parent = nullptr);

    CZNTBmpPreview* mfpC_Preview() const { return mp_Preview; }
    bool mb_Preview = true;

    // The ".bmp" file the user picks in `folder`, with the preview box when
    // `preview` is set; empty when cancelled.
    static QString mfs_AskBitmapFile(QWidget* parent, const QString& folder, bool preview);
    // The same, through the picture files of `doc`'s program; empty (and
    // the missing service reported) when it has none.
    static QString mfs_AskBitmapFile(CZNTDoc* doc, QWidget* parent, const QString& folder, bool preview);

private:
    void OnFileNameChange(const QString& path);
    void OnFolderChange();

    CZNTBmpPreview* mp_Preview = nullptr;
};

// The program's picture files: the bitmap Open dialog.
class CZNTPictureFilesUi : public CZNTPictureFiles {
public:
    QString mfC_AskBitmapFile(QWidget* parent, const QString& folder, bool preview) override
    {
        return CZNTBmpSelectDlg::mfs_AskBitmapFile(parent, folder, preview);
    }
};
