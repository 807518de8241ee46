/*
 * Registers the model's drawing items, settings records, windows and both documents with the
 * archive in one unconditional pass. Nothing is kept here: the table belongs to the platform
 * layer, and the function has no result to check. Since stored objects are found by class name, it
 * has to run before the first program is loaded.
 */
#include "model/register.h"

#include "model/accusiginfo.h"
#include "model/blockitem.h"
#include "model/cntritem.h"
#include "model/comment.h"
#include "model/connect.h"
#include "model/controldisplay.h"
#include "model/drawobj.h"
#include "model/fbddoc.h"
#include "model/fbdbaserect.h"
#include "model/fbdtitlerect.h"
#include "model/fbdwnd.h"
#include "model/hmibaserect.h"
#include "model/hmidoc.h"
#include "model/imagegroup.h"
#include "model/iorect.h"
#include "model/ole.h"
#include "model/oval.h"
#include "model/pin.h"
#include "model/shape.h"
#include "model/speclcdimg.h"
#include "model/sig.h"
#include "model/rtcrowinfo.h"
#include "model/summertime.h"
#include "model/userfunc.h"
#include "model/virtualdevice.h"

// A new class that is stored as an object in a program needs its own entry here, besides its
// serial macros; without one the archive has no class to match its name with.
void RegisterModelClasses()
{
    using kal::platform::registerClass;
    registerClass(KAL_CLASS(CZNTDrawObj));
    registerClass(KAL_CLASS(CZNTShape));
    registerClass(KAL_CLASS(CZNTRect));
    registerClass(KAL_CLASS(CZNTLine));
    registerClass(KAL_CLASS(CZNTOval));
    registerClass(KAL_CLASS(CZNTSpecLCDImg));
    registerClass(KAL_CLASS(CZNTBlockItem));
    registerClass(KAL_CLASS(CZNTPin));
    registerClass(KAL_CLASS(CZNTSig));
    registerClass(KAL_CLASS(CZNTSummerTime));
    registerClass(KAL_CLASS(CZNTrtcRowInfo));
    registerClass(KAL_CLASS(CZNTAccUSigInfo));
    registerClass(KAL_CLASS(CZNTConnect));
    registerClass(KAL_CLASS(CZNTFbdIoRect));
    registerClass(KAL_CLASS(CZNTFbdBaseRect));
    registerClass(KAL_CLASS(CZNTFbdTitleRect));
    registerClass(KAL_CLASS(CZNTComment));
    registerClass(KAL_CLASS(CZNTControlDisplay));
    // Spelled CZnt, unlike its CZNT neighbours; keep it, as the name is what the archive knows.
    registerClass(KAL_CLASS(CZntCntrItem));
    registerClass(KAL_CLASS(CZNTOle));
    registerClass(KAL_CLASS(CZNTImageGroup));
    registerClass(KAL_CLASS(CFBDWnd));
    registerClass(KAL_CLASS(CFBDDoc));
    registerClass(KAL_CLASS(CHMIDoc));
    registerClass(KAL_CLASS(CZNTHmiBaseRect));
    registerClass(KAL_CLASS(CZNTVirtualDevice));
    registerClass(KAL_CLASS(CZNTUserFunc));
}
