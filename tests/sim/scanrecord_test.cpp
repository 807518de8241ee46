// Long runs of a mixed program against a record of what the engine gave
// before: every output, edge image, working register and screen byte after
// every scan, folded into one checksum per run. The engine's hot paths are
// tuned for speed; this is what keeps their results unchanged.
#include "sim/simlogic.h"
#include "sim/simtimers.h"
#include "simfixture.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace simtest;

namespace {
// Gates, Boolean blocks, toggles, set/reset, pulses and timers, each fed by
// an input and by the block before it, some chains closing on themselves.
void addMixedProgram(Engine& e, int blocks)
{
    for (int id = 1; id <= blocks; ++id) {
        const unsigned number = static_cast<unsigned>(id);
        const CSimDevice previous = id > 1 ? blk(number - 1) : in(1);
        const CSimDevice input = in(number % 12 + 1);
        switch (id % 11) {
        case 0: {
            auto& d = e.add<CSimFuncDelay>(id, number);
            d.mi_OnDelay = 3;
            d.mi_OffDelay = id % 2 ? 2 : 0;
            d.mi_TimeUnit = 1 + id % 3;
            d.mC_In = previous;
            d.mC_Reset = id % 4 == 0 ? in(12) : CSimDevice();
            break;
        }
        case 1: {
            auto& f = e.add<CSimFuncFlicker>(id, number);
            f.mi_OnTime = 2;
            f.mi_OffTime = 3;
            f.mi_Mode = id % 3;
            f.mi_Limit = 4;
            f.mC_In = id % 5 == 0 ? CSimDevice() : input;
            break;
        }
        case 2: {
            auto& b = e.add<CSimFuncBool>(id, number);
            b.mC_Expression = id % 4 == 0 ? "4=!(0^1)+2*3" : "4=0*(1+2)^!3";
            b.mC_In[0] = previous;
            b.mC_In[1] = input;
            b.mC_In[2] = in(1);
            b.mC_In[3] = in(2);
            break;
        }
        case 3:
        case 4: {
            CSimFuncGate4* g = id % 11 == 3 ? static_cast<CSimFuncGate4*>(&e.add<CSimFuncAND>(id, number))
                             : id % 2 ? static_cast<CSimFuncGate4*>(&e.add<CSimFuncNOR>(id, number))
                                      : static_cast<CSimFuncGate4*>(&e.add<CSimFuncOR>(id, number));
            g->mC_In[0] = previous;
            g->mC_In[id % 3 + 1] = input;
            break;
        }
        case 5: {
            auto& g = e.add<CSimFuncNAND>(id, number);
            g.mC_In[0] = previous;
            g.mC_In[1] = input;
            g.mC_In[3] = blk(number); // its own output
            break;
        }
        case 6: {
            auto& x = e.add<CSimFuncXOR>(id, number);
            x.mC_In[0] = previous;
            x.mC_In[1] = id % 3 ? input : CSimDevice();
            break;
        }
        case 7: {
            auto& n = e.add<CSimFuncNOT>(id, number);
            n.mC_In = id % 3 ? previous : blk(number);
            break;
        }
        case 8: {
            auto& s = e.add<CSimFuncSetReset>(id, number);
            s.mC_Set = previous;
            s.mC_Reset = input;
            s.mi_Priority = id % 2;
            break;
        }
        case 9: {
            auto& p = e.add<CSimFuncPulse>(id, number);
            p.mC_In = previous;
            p.mui_Mode = static_cast<unsigned>(id % 3);
            break;
        }
        default: {
            auto& t = e.add<CSimFuncAlt>(id, number);
            t.mC_In = previous;
            t.mC_Reset = id % 3 == 0 ? in(11) : CSimDevice();
            break;
        }
        }
    }
}

struct Checksum {
    std::uint64_t value = 14695981039346656037ULL;
    void add(int v)
    {
        value ^= static_cast<std::uint32_t>(v);
        value *= 1099511628211ULL;
    }
};

// Everything a scan leaves that a later scan, a monitor or the screen reads.
void addScanResult(const Engine& e, Checksum& sum)
{
    for (unsigned letter : {'A', 'B', 'E', 'I', 'K', 'M', 'N', 'O'})
        for (unsigned n = 0; n <= 201; ++n) {
            const CSimDevice device(letter, n);
            int value = -1;
            sum.add(e.scan.GetMonImage(device, value));
            sum.add(value);
            sum.add(e.scan.GetPEdgeImage(device, value));
            sum.add(value);
            sum.add(e.scan.GetNEdgeImage(device, value));
            sum.add(value);
        }
    for (int i = 0; i < kal::sim::kWorkingRegisters; ++i)
        sum.add(e.scan.mfi_GetWorking(i));
    for (const auto& row : e.scan.m_LCDbuff)
        for (char c : row)
            sum.add(c);
    for (const auto& row : e.scan.m_LCDRK1buff)
        for (char c : row)
            sum.add(c);
}

// Scans with switching inputs, uneven scan times, a speed change, changes of
// the date format and one stop and start.
std::uint64_t runMixed(int controllerType, int blocks, int scans)
{
    Engine e(controllerType);
    addMixedProgram(e, blocks);
    e.start();
    Checksum sum;
    for (int i = 0; i < scans; ++i) {
        e.set('I', static_cast<unsigned>(i % 12 + 1), i & 1);
        e.set('I', static_cast<unsigned>(i * 7 % 12 + 1), i % 3 == 0);
        if (i == scans / 3)
            e.scan.mf_SetAdvance(7);
        if (i % 500 == 250)
            e.scan.mf_SetDateFormat(i / 500);
        if (i == scans / 2) {
            e.scan.mb_RunReq = 0;
            e.step();
            e.scan.mb_RunReq = 1;
        }
        e.step(i % 17 == 0 ? 61'000 : 10 + static_cast<std::uint64_t>(i % 5) * 15);
        addScanResult(e, sum);
    }
    return sum.value;
}
} // namespace

TEST(SimScanRecord, ManyScansOfAMixedProgramGiveTheRecordedResults)
{
    struct Case {
        int controllerType, blocks;
        std::uint64_t expected;
    };
    const Case cases[] = {
        {2, 64, 10992041647606329578ULL},
        {6, 200, 14449523504300182634ULL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.controllerType);
        EXPECT_EQ(runMixed(c.controllerType, c.blocks, 2000), c.expected);
    }
}
