#pragma once
// Profile (INI) files as the program's catalogue files use them: sections in
// brackets, "key=value" lines, section and key names compared without regard
// to case, text in code page 1251, CR LF line ends.
//
// Reads never fail: a missing file, section or key gives the default. Values
// are cut to the caller's buffer size (which counts a terminating zero, so at
// most bufferSize - 1 characters come back). A write creates the file and the
// section when missing and replaces the file as a whole, so a failed write
// leaves the old file.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace kal::platform {

QByteArray ReadProfileString(const QString& file, QByteArrayView section, QByteArrayView key,
                             QByteArrayView defaultValue, int bufferSize);

// The whole number at the start of the value (sign allowed); the default when
// the key is missing or its value empty, 0 when the value is not a number.
int ReadProfileInt(const QString& file, QByteArrayView section, QByteArrayView key, int defaultValue);
// The same reading of a value already in hand (from ReadProfileSection).
int ProfileIntValue(QByteArrayView value, int defaultValue);

bool WriteProfileString(const QString& file, QByteArrayView section, QByteArrayView key, QByteArrayView value);
// Several keys of one section in the given order, with one replace of the file.
bool WriteProfileStrings(const QString& file, QByteArrayView section, const QList<QPair<QByteArray, QByteArray>>& entries);
bool RemoveProfileKey(const QString& file, QByteArrayView section, QByteArrayView key);
bool RemoveProfileSection(const QString& file, QByteArrayView section);

// Every key of a section with its value, in file order, from one reading of
// the file (the first of keys that repeat).
QList<QPair<QByteArray, QByteArray>> ReadProfileSection(const QString& file, QByteArrayView section);

// Names in file order.
QList<QByteArray> ReadProfileSections(const QString& file);
QList<QByteArray> ReadProfileKeys(const QString& file, QByteArrayView section);

} // namespace kal::platform
