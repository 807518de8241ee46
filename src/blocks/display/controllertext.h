#pragma once
// Texts the controller shows or receives are kept in its own character set;
// the dialogs edit them in the PC's code page. A text the converter cannot
// take is used as it stands.
#include "model/charcodeconv.h"
#include "platform/codepage.h"

#include <QByteArray>
#include <QString>

namespace kal::display {

inline QString WinText(const QByteArray& controllerText)
{
    QByteArray text = controllerText;
    return kal::platform::fromCp1251(CZNTCharCodeConv().mfb_ConvRKCodeToWinCode(text) ? text : controllerText);
}

inline QByteArray ControllerText(const QString& shown)
{
    const QByteArray win = kal::platform::toCp1251(shown);
    QByteArray text = win;
    return CZNTCharCodeConv().mfb_ConvWinCodeToRKCode(text) ? text : win;
}

} // namespace kal::display
