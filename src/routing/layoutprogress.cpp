/*
 * Forwards a layout's begin, steps and end to the progress object in the document's services,
 * doing nothing when there is none.
 */
#include "routing/layoutprogress.h"

#include "model/fbddoc.h"
#include "model/services.h"

ZNTLayoutWatch::ZNTLayoutWatch(const CFBDDoc& doc) : mp_Progress(doc.mfr_Services().mp_LayoutProgress)
{
    if (mp_Progress)
        mp_Progress->mf_Begin();
}

// Uses the pointer kept at construction, so mf_End reaches the object that got mf_Begin, on early
// returns too.
ZNTLayoutWatch::~ZNTLayoutWatch()
{
    if (mp_Progress)
        mp_Progress->mf_End();
}

void ReportLayoutStep(const CFBDDoc& doc, int done, int total)
{
    if (CZNTLayoutProgress* progress = doc.mfr_Services().mp_LayoutProgress)
        progress->mf_Step(done, total);
}
