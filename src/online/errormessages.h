#pragma once
// Link and decode error codes shown as messages.

// String id of a link error code; 13226 (with the code for %1) for codes
// without a message of their own.
unsigned mfui_CommErrorStringId(int code);
void ShowCommError(int code);
// String id of a decode error code, 0 for codes that show nothing.
unsigned mfui_DecodeErrorStringId(int code);
void ShowDecodeError(int code);
