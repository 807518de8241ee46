#include "editor/editstate.h"

#include <algorithm>

void CZNTEditState::mf_AddView(CZNTGestureHolder* view)
{
    if (std::find(mC_Views.begin(), mC_Views.end(), view) == mC_Views.end())
        mC_Views.push_back(view);
}

void CZNTEditState::mf_RemoveView(CZNTGestureHolder* view)
{
    mC_Views.erase(std::remove(mC_Views.begin(), mC_Views.end(), view), mC_Views.end());
}

void CZNTEditState::mf_EndGestures(const CZNTGestureHolder* except) const
{
    // Ending a gesture closes no window, but a copy keeps the walk safe
    // whatever it does.
    const std::vector<CZNTGestureHolder*> views = mC_Views;
    for (CZNTGestureHolder* view : views)
        if (view != except)
            view->mf_EndGestureFromOutside();
}
