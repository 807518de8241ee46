#include "model/register.h"

#include "model/accusiginfo.h"
#include "model/blockitem.h"
#include "model/drawobj.h"
#include "model/pin.h"
#include "model/shape.h"
#include "model/sig.h"
#include "model/summertime.h"

void RegisterModelClasses()
{
    using kal::platform::registerClass;
    registerClass(KAL_CLASS(CZNTDrawObj));
    registerClass(KAL_CLASS(CZNTShape));
    registerClass(KAL_CLASS(CZNTRect));
    registerClass(KAL_CLASS(CZNTLine));
    registerClass(KAL_CLASS(CZNTBlockItem));
    registerClass(KAL_CLASS(CZNTPin));
    registerClass(KAL_CLASS(CZNTSig));
    registerClass(KAL_CLASS(CZNTSummerTime));
    registerClass(KAL_CLASS(CZNTAccUSigInfo));
}
