#pragma once
// What the documents need of a user icon (the pictures of one icon name).
// The icon class itself, with its pictures and stored form, derives from
// this; the program-wide map holds icons through it.
#include "platform/archive.h"

#include <QImage>

class QPainter;
struct DocRect;

class CZNTUserIconBase : public kal::platform::Object {
    KAL_DECLARE_DYNAMIC(CZNTUserIconBase)
public:
    // 0 input signal, 1 output signal, 2 built-in function, 3 user function.
    virtual int mfi_GetKind() const = 0;
    virtual bool mfb_HasState(int state) const = 0;
    virtual bool mfb_RemoveState(int state) = 0;
    virtual bool mfb_HasAnyPicture() const = 0;
    // Draws the picture of a state at (x, y); FALSE when it has none.
    virtual bool mfb_Draw(QPainter* painter, int x, int y, int state) const = 0;
    // The picture of a state (or its substitute) for buttons and picture
    // controls; null when there is none.
    virtual QImage mfC_GetImage(int state) const = 0;
};
