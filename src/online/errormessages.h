#pragma once
#include <QString>

// Link and decode error codes shown as messages.

// String id of a link error code; 13226 (with the code for %1) for codes
// without a message of their own.
unsigned mfui_CommErrorStringId(int code);
// A port that cannot be opened or set up is named by `portLabel` ("COM3:
// /dev/ttyUSB0") when there is one.
void ShowCommError(int code, const QString& portLabel = QString());
// String id of a decode error code, 0 for codes that show nothing.
unsigned mfui_DecodeErrorStringId(int code);
void ShowDecodeError(int code);
