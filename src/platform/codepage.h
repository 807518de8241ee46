#pragma once
// Code page 1251: the byte strings that program files and the controller hold.
// Our own table, so conversion does not depend on the system's codecs.
#include <QByteArray>
#include <QString>

namespace kal::platform {

// Text for the UI from stored bytes. Every byte has a character.
QString fromCp1251(QByteArrayView bytes);

// Stored bytes from UI text. A character the code page lacks becomes '?'.
QByteArray toCp1251(QStringView text);

// Character of one byte, and the byte of one character (0 when it has none;
// U+0000 itself also gives 0).
char16_t cp1251ToUnicode(quint8 byte);
quint8 unicodeToCp1251(char16_t ch);

// Character classes and case of the code page (Latin and Cyrillic letters).
bool isAlpha1251(quint8 byte);
bool isUpper1251(quint8 byte);
bool isLower1251(quint8 byte);
quint8 toUpper1251(quint8 byte);
quint8 toLower1251(quint8 byte);
QByteArray toUpper1251(QByteArrayView bytes);
QByteArray toLower1251(QByteArrayView bytes);

} // namespace kal::platform
