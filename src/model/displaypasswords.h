#pragma once
// The display passwords of a program (one per protection level 1..3) as text
// and as the 16-bit word the controller's code image carries.
#include <QByteArray>
#include <QtGlobal>

namespace kal::model {

// "42" -> "0042"; anything that is not one to four digits naming 1..9999
// counts as no password (""). Padding is by hand: a blank must never pad.
QByteArray NormalizeDisplayPassword(const QByteArray& text);
// 0xFFFF for none, else the number the digits form.
quint16 DisplayPasswordWord(const QByteArray& password);
// The reverse of DisplayPasswordWord, for a program read back.
QByteArray DisplayPasswordFromWord(quint16 word);

} // namespace kal::model
