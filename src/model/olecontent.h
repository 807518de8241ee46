#pragma once
// What an embedded object of the schematic holds: a file's bytes (embedded)
// or its path (linked), with the file's name and MIME type in front.
#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <optional>

struct ZNTOleContent {
    enum Kind { Embedded = 0, Link = 1 };
    int kind = Embedded;
    QString name;     // file name shown under the icon
    QString mimeType; // e.g. "image/png"
    QByteArray data;  // the file's bytes (embedded)
    QString path;     // the linked file

    // The item's native bytes: "KOLE", kind, name, MIME type, then the
    // bytes or the path. Empty input or a damaged header gives nothing.
    QByteArray mfC_Compose() const;
    static std::optional<ZNTOleContent> mfo_Parse(const QByteArray& native);

    // Reads `file` into an embedded content, or names it as a link. FALSE
    // when the file cannot be read.
    static std::optional<ZNTOleContent> mfo_FromFile(const QString& file, bool link);

    // The bytes of the object: embedded data, or the linked file read now.
    QByteArray mfC_Bytes() const;
    // The picture when the object is an image Qt reads; null otherwise.
    QImage mfC_Image() const;
    // The extent in 0.01 mm: an image by its size and resolution, any other
    // file by its icon and name.
    QSize mfC_Extent() const;
};
