#include "linkbox/sim/simfactory.h"

#include "linkbox/sim/simblockkinds.h"
#include "linkbox/sim/simlogic.h"
#include "linkbox/sim/simsig.h"
#include "linkbox/sim/simtimers.h"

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

template <class T> CSimCode* make() { return new T; }
} // namespace

void SimRegisterObjectKind(int blockType, SimObjectMaker maker)
{
    std::lock_guard guard(registryLock());
    registry()[blockType] = maker;
}

void SimRegisterLogicAndTimerKinds()
{
    static const std::pair<int, SimObjectMaker> kinds[] = {
        {301, make<CSimSig>},          {302, make<CSimFuncBool>},
        {303, make<CSimFuncSetReset>}, {304, make<CSimFuncDelay>},
        {305, make<CSimFuncOneShot>},  {306, make<CSimFuncPulse>},
        {307, make<CSimFuncAlt>},      {308, make<CSimFuncFlicker>},
        {316, make<CSimFuncAND>},      {317, make<CSimFuncNAND>},
        {318, make<CSimFuncOR>},       {319, make<CSimFuncNOR>},
        {320, make<CSimFuncXOR>},      {321, make<CSimFuncNOT>},
        {322, make<CSimFuncRetTimer>}, {326, make<CSimFuncDelayedAlt>},
        {327, make<CSimFuncDelayedOneShot>}, {328, make<CSimFuncRandomOneShot>},
        {335, make<CSimFuncShift>},
    };
    for (const auto& [type, maker] : kinds)
        SimRegisterObjectKind(type, maker);
}

CSimCode* SimCreateObject(int blockType)
{
    static std::once_flag builtIn;
    std::call_once(builtIn, [] {
        SimRegisterLogicAndTimerKinds();
        SimRegisterControlAndDisplayKinds();
    });
    std::lock_guard guard(registryLock());
    const auto it = registry().find(blockType);
    return it == registry().end() ? nullptr : it->second();
}
