/*
 * Maps block type numbers to functions that make the matching simulator object. Modules add their
 * makers to one shared table, and SimCreateObject looks a type up there and calls its maker. The
 * first creation also registers the built-in kinds, so callers need no setup call. One mutex
 * guards the table for both registering and creating.
 */
#include "sim/simfactory.h"

#include "kinds/typecodes.h"
#include "sim/simblockkinds.h"
#include "sim/simlogic.h"
#include "sim/simsig.h"
#include "sim/simtimers.h"

#include <map>
#include <mutex>

namespace {
std::mutex& registryLock()
{
    static std::mutex lock;
    return lock;
}

std::map<int, SimObjectMaker>& registry()
{
    static std::map<int, SimObjectMaker> makers;
    return makers;
}
} // namespace

void SimRegisterObjectKind(int blockType, SimObjectMaker maker)
{
    std::lock_guard guard(registryLock());
    // A later registration for the same type replaces the earlier one.
    registry()[blockType] = maker;
}

void SimRegisterObjectKinds(std::span<const SimObjectKind> kinds)
{
    for (const auto& [type, maker] : kinds)
        SimRegisterObjectKind(type, maker);
}

void SimRegisterLogicAndTimerKinds()
{
    static const SimObjectKind kinds[] = {
        {TypeCode::Sig, SimMakeObject<CSimSig>},                {TypeCode::FuncBool, SimMakeObject<CSimFuncBool>},
        {TypeCode::SetReset, SimMakeObject<CSimFuncSetReset>},       {TypeCode::Delay, SimMakeObject<CSimFuncDelay>},
        {TypeCode::OneShot, SimMakeObject<CSimFuncOneShot>},        {TypeCode::Pulse, SimMakeObject<CSimFuncPulse>},
        {TypeCode::Alt, SimMakeObject<CSimFuncAlt>},            {TypeCode::Flicker, SimMakeObject<CSimFuncFlicker>},
        {TypeCode::And, SimMakeObject<CSimFuncAND>},            {TypeCode::Nand, SimMakeObject<CSimFuncNAND>},
        {TypeCode::Or, SimMakeObject<CSimFuncOR>},             {TypeCode::Nor, SimMakeObject<CSimFuncNOR>},
        {TypeCode::XOr, SimMakeObject<CSimFuncXOR>},            {TypeCode::Not, SimMakeObject<CSimFuncNOT>},
        {TypeCode::RetTimer, SimMakeObject<CSimFuncRetTimer>},       {TypeCode::DelayAlt, SimMakeObject<CSimFuncDelayedAlt>},
        {TypeCode::DelayOneShot, SimMakeObject<CSimFuncDelayedOneShot>}, {TypeCode::RandomOneShot, SimMakeObject<CSimFuncRandomOneShot>},
        {TypeCode::Shift, SimMakeObject<CSimFuncShift>},
    };
    SimRegisterObjectKinds(kinds);
}

CSimCode* SimCreateObject(int blockType)
{
    static std::once_flag builtIn;
    // Has to finish before the lock below is taken, because registering takes the same
    // non-recursive mutex.
    std::call_once(builtIn, [] {
        SimRegisterLogicAndTimerKinds();
        SimRegisterControlAndDisplayKinds();
    });
    std::lock_guard guard(registryLock());
    const auto it = registry().find(blockType);
    // An unknown type gives nullptr. The maker runs with the lock held, so it must not register
    // kinds or call SimCreateObject itself.
    return it == registry().end() ? nullptr : it->second();
}
