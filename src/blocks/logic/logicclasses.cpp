/*
 * Fills the class registry in one straight run of calls: the wizard's classes first, then the
 * block classes one by one, then the finder of the FBD services and the word sources. Nothing is
 * returned and no step depends on a condition.
 */
#include "blocks/logic/logicclasses.h"

#include "blocks/logic/counter.h"
#include "blocks/logic/delay.h"
#include "blocks/logic/delayalt.h"
#include "blocks/logic/delayoneshot.h"
#include "blocks/logic/fbddocservices.h"
#include "blocks/logic/fbdservices.h"
#include "blocks/logic/flicker.h"
#include "blocks/logic/funcbool.h"
#include "blocks/logic/gates.h"
#include "blocks/logic/oneshot.h"
#include "blocks/logic/pulse.h"
#include "blocks/logic/randomoneshot.h"
#include "blocks/logic/rettimer.h"
#include "blocks/logic/alt.h"
#include "blocks/logic/setreset.h"
#include "blocks/logic/shift.h"
#include "blocks/logic/wordsources.h"
#include "synthesis/wizardclasses.h"

void RegisterLogicClasses()
{
    using kal::platform::registerClass;
    RegisterWizardClasses();
    // A new block class needs its own line in this list as well as its serial macros, since the
    // archive knows the blocks by the names registered here.
    registerClass(KAL_CLASS(CZNTFuncAnd));
    registerClass(KAL_CLASS(CZNTFuncNand));
    registerClass(KAL_CLASS(CZNTFuncOr));
    registerClass(KAL_CLASS(CZNTFuncNor));
    registerClass(KAL_CLASS(CZNTFuncXOr));
    registerClass(KAL_CLASS(CZNTFuncNot));
    registerClass(KAL_CLASS(CZNTFuncBool));
    registerClass(KAL_CLASS(CZNTFuncSetReset));
    registerClass(KAL_CLASS(CZNTFuncAlt));
    registerClass(KAL_CLASS(CZNTFuncShift));
    registerClass(KAL_CLASS(CZNTFuncDelay));
    registerClass(KAL_CLASS(CZNTFuncDelayAlt));
    registerClass(KAL_CLASS(CZNTFuncDelayOneShot));
    registerClass(KAL_CLASS(CZNTFuncOneShot));
    registerClass(KAL_CLASS(CZNTFuncRandomOneShot));
    registerClass(KAL_CLASS(CZNTFuncPulse));
    registerClass(KAL_CLASS(CZNTFuncCounter));
    registerClass(KAL_CLASS(CZNTFuncFlicker));
    registerClass(KAL_CLASS(CZNTFuncRetTimer));
    // Only the address is handed over; FbdDocServices itself is not called at this point.
    kal::logic::SetFbdServicesFinder(&kal::logic::FbdDocServices);
    RegisterLogicWordSources();
}
