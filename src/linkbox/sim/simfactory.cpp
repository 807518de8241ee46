/*
 * Creates simulated blocks from their numeric block type. Makers are kept in one table behind a
 * mutex; the built-in kinds are entered at the first creation, and further kinds can be registered
 * one by one or as a list.
 */
#include "linkbox/sim/simfactory.h"

#include "linkbox/sim/simblockkinds.h"
#include "linkbox/sim/simlogic.h"
#include "linkbox/sim/simsig.h"
#include "linkbox/sim/simtimers.h"

#include <map>
#include <mutex>

namespace {
// Lock and table are function-local statics, built on first use, so registering works even during
// static initialisation.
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
    // A later registration replaces an earlier one for the same type.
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
        {301, SimMakeObject<CSimSig>},                {302, SimMakeObject<CSimFuncBool>},
        {303, SimMakeObject<CSimFuncSetReset>},       {304, SimMakeObject<CSimFuncDelay>},
        {305, SimMakeObject<CSimFuncOneShot>},        {306, SimMakeObject<CSimFuncPulse>},
        {307, SimMakeObject<CSimFuncAlt>},            {308, SimMakeObject<CSimFuncFlicker>},
        {316, SimMakeObject<CSimFuncAND>},            {317, SimMakeObject<CSimFuncNAND>},
        {318, SimMakeObject<CSimFuncOR>},             {319, SimMakeObject<CSimFuncNOR>},
        {320, SimMakeObject<CSimFuncXOR>},            {321, SimMakeObject<CSimFuncNOT>},
        {322, SimMakeObject<CSimFuncRetTimer>},       {326, SimMakeObject<CSimFuncDelayedAlt>},
        {327, SimMakeObject<CSimFuncDelayedOneShot>}, {328, SimMakeObject<CSimFuncRandomOneShot>},
        {335, SimMakeObject<CSimFuncShift>},
    };
    SimRegisterObjectKinds(kinds);
}

CSimCode* SimCreateObject(int blockType)
{
    static std::once_flag builtIn;
    // Runs before the lock is taken, because registering takes the same non-recursive mutex.
    std::call_once(builtIn, [] {
        SimRegisterLogicAndTimerKinds();
        SimRegisterControlAndDisplayKinds();
    });
    std::lock_guard guard(registryLock());
    const auto it = registry().find(blockType);
    // An unknown type gives null. The maker runs under the lock, so it must not register kinds
    // itself.
    return it == registry().end() ? nullptr : it->second();
}
