#pragma once
// An object that leaves its document is dropped from every view's
// selection first, so that no view keeps pointing at it.
#include "model/doc.h"
#include "model/viewservices.h"

inline void DeselectInAllViews(CZNTDoc* doc, CZNTDrawObj* obj)
{
    if (doc && obj)
        for (CZNTViewServices* view : doc->mf_GetViews())
            view->mf_Deselect(obj);
}
