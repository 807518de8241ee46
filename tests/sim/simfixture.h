#pragma once
// A scan engine on a fake clock, driven one scan at a time, and helpers that
// build simulator templates by hand as code generation would.
#include "sim/scan.h"
#include "sim/simcode.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace simtest {

struct Engine {
    std::uint64_t now = 5'000'000;
    std::int64_t wall = kal::sim::MakeTime(2026, 6, 1, 12, 0, 0);
    CScan scan;
    std::vector<std::unique_ptr<CSimCode>> templates;
    CSimCodeHeader header;

    explicit Engine(int controllerType = 6)
    {
        header.mi_ControllerType = controllerType;
        scan.mf_SetTickSource([this] { return now; });
        scan.mf_SetWallSource([this] { return wall; });
    }

    template <class T> T& add(int id, unsigned number)
    {
        auto object = std::make_unique<T>();
        object->mi_ObjectId = id;
        object->SetOutputDevice('B', number);
        T& ref = *object;
        templates.push_back(std::move(object));
        return ref;
    }

    void load()
    {
        CSimCodeMap map;
        for (auto& t : templates)
            map[t->mi_ObjectId] = t.get();
        scan.mf_LoadProgram(header, map);
    }

    // Loads, starts the run and performs its first scan.
    void start()
    {
        load();
        scan.mb_RunReq = 1;
        scan.mf_ScanOnce();
    }

    void step(std::uint64_t ms = 10)
    {
        now += ms;
        scan.mf_ScanOnce();
    }

    void set(unsigned letter, unsigned number, int bit) { scan.SetImage(CSimDevice(letter, number), bit); }

    int bit(unsigned letter, unsigned number) const
    {
        int value = -1;
        scan.GetMonImage(CSimDevice(letter, number), value);
        return value;
    }

    CSimCode* loaded(int id) const { return scan.mfpC_FindObject(id); }
    template <class T> T& loadedAs(int id) const { return dynamic_cast<T&>(*scan.mfpC_FindObject(id)); }
};

inline CSimDevice in(unsigned n, int source = -1) { return CSimDevice('I', n, source); }
inline CSimDevice blk(unsigned n) { return CSimDevice('B', n, static_cast<int>(n)); }

// Word inputs: a constant, a value kind of another block, an analog input.
inline CCmpInput constant(int value)
{
    CCmpInput input;
    input.SetDevicePara(-1, 0, 0, static_cast<unsigned>(value));
    return input;
}

inline CCmpInput blockValue(int block, int kind)
{
    CCmpInput input;
    input.SetDevicePara(block, 'B', static_cast<unsigned>(block), static_cast<unsigned>(kind));
    return input;
}

inline CCmpInput analog(unsigned number)
{
    CCmpInput input;
    input.SetDevicePara(-1, 'I', number, 8);
    return input;
}

} // namespace simtest
