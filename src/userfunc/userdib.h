#pragma once
// One user picture: a 16- or 256-colour picture loaded from a ".bmp" file,
// fitted once to the exact size of its use, drawn stretched and stored in the
// program file with its icon.
#include "platform/archive.h"
#include "userfunc/bmpformat.h"

#include <QImage>
#include <QRect>
#include <QString>

class QPainter;

class CZNTUserDIB : public kal::platform::Object {
    KAL_DECLARE_SERIAL(CZNTUserDIB)
public:
    // Stored pictures are icons; a stored size beyond this is a damaged file.
    static constexpr int kMaxStoredSide = 256;

    CZNTUserDIB() = default;

    // Loads the file and fits it to width x height. A file that cannot be
    // opened or read gives FALSE without a message; a file of another depth
    // or layout shows 13066. After a failure the picture is empty.
    bool mfh_LoadBmpFile(const QString& path, int width, int height);
    // The same from the bytes of a file (for pictures already read).
    bool mfb_LoadBmpBytes(const QByteArray& file, int width, int height);
    // A white 16-colour picture of the size, standing in for a missing one.
    static CZNTUserDIB* mfs_Blank(int width, int height);

    // Draws with the top-left corner at (x, y): natural size for an empty
    // (empty) rectangle, else the rectangle's size; white first, then the picture.
    bool mfb_Draw(QPainter* painter, int x, int y, const QRect& rect = QRect()) const;
    // The picture for picture controls and palette buttons (made once).
    QImage mfC_GetImage() const;

    bool mfb_IsEmpty() const { return mC_Info.isEmpty(); }
    const kal::userfunc::BmpInfoHeader& mfs_GetHeader() const { return m_Header; }
    // Colour table with room for 2^bits entries (blue, green, red, 0).
    const QByteArray& mfps_GetInfo() const { return mC_Info; }
    const QByteArray& mfps_GetBits() const { return mC_Bits; }
    // Whole ".bmp" file bytes of the picture.
    QByteArray mfC_BmpFileBytes() const;

    void Serialize(kal::platform::Archive& ar) override;

    // The fitting steps, public for their tests.
    void mf_Fit(int width, int height, quint8 fill);
    void mf_CropTo(int width, int height, quint8 fill);
    void mf_PadHeight(int height, quint8 fill);
    void mf_PadWidth(int width, quint8 fill);
    // The fill byte of a picture just read: 0xFF for 16 colours; for 256 the
    // highest table index that is pure white, else 255.
    static quint8 mfs_FillByte(int bits, const QByteArray& fileColorTable);

private:
    void mf_Clear();
    int mfi_Stride() const { return kal::userfunc::mfi_PaddedRowBytes(m_Header.width, m_Header.bitCount); }

    kal::userfunc::BmpInfoHeader m_Header;
    QByteArray mC_Info; // colour table, 2^bits entries
    QByteArray mC_Bits; // rows, bottom-up
    mutable QImage m_Image;
};
