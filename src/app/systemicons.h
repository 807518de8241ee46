#pragma once
// The built-in icon tables of the application: every device and block name
// with its kind, and its pictures (our own SVG files) by state and icon set.
#include <QByteArray>
#include <QPixmap>
#include <QPoint>
#include <QString>

#include <vector>

class QPainter;

// One built-in icon: kind 0 input devices and special signals, 1 output
// devices (two states), 2 function blocks (OFF/ON of the technical, shaped
// and LCD-image sets).
struct CZNTSystemIconInfo {
    QByteArray mC_Name;
    int mi_Kind = 0;
};

class CZNTSystemIcons {
public:
    // The three tables in build order (input devices, output devices,
    // function blocks), 104 names.
    static const std::vector<CZNTSystemIconInfo>& mfC_Table();
    static const CZNTSystemIconInfo* mfpC_Find(const QByteArray& name);

    // Resource path of the SVG picture of a name and picture index (the
    // index a state and icon set select is the application's
    // CZNTApp::mfi_SystemIconState); empty for an unknown name.
    static QString mfC_PictureFile(const QByteArray& name, int pictureIndex);
    // File stem of a name: lower case, '+' and '-' spelt out, other runs of
    // non-alphanumerics a single '-'.
    static QString mfC_FileStem(const QByteArray& name);

    // The picture at its natural size (24 for devices, 36 for blocks); a
    // null pixmap for an unknown name.
    static QPixmap mfpC_GetSystemBitmap(const QByteArray& name, int state, int iconSet);
    // Drawn at `pos`, at its natural size or stretched to a non-empty `size`.
    static bool mfb_DrawSystemIcon(QPainter* painter, const QByteArray& name, int state, int iconSet, QPoint pos,
                                   QSize size = {});
};
