#include "editor/editstate.h"

#include "editor/zntview.h"

#include <algorithm>

void CZNTEditState::mf_AddView(CZNTView* view)
{
    if (std::find(mC_Views.begin(), mC_Views.end(), view) == mC_Views.end())
        mC_Views.push_back(view);
}

void CZNTEditState::mf_RemoveView(CZNTView* view)
{
    mC_Views.erase(std::remove(mC_Views.begin(), mC_Views.end(), view), mC_Views.end());
}

void CZNTEditState::mf_EndGestures(const QWidget* except) const
{
    // Ending one view's gesture may close or open no window, but a copy
    // keeps the walk safe whatever it does.
    const std::vector<CZNTView*> views = mC_Views;
    for (CZNTView* view : views)
        if (view != except)
            view->mf_EndGesture();
}
