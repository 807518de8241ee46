// Loading a program into the engine: header, counts by controller type,
// clock switch points and a clone of every template.
#include "sim/scan.h"

namespace {
// Word devices R3, R4, R5 (inputs, analog inputs, outputs) by controller type.
void setCounts(CScan& scan, int type)
{
    struct Counts {
        std::int16_t inputs, analog, outputs;
    };
    static const Counts table[10] = {{4, 4, 2}, {6, 6, 4}, {12, 8, 8}, {8, 8, 6}, {8, 8, 6},
                                     {8, 8, 6}, {15, 8, 9}, {15, 8, 9}, {15, 8, 9}, {6, 6, 4}};
    if (type < 0 || type > 9)
        return;
    scan.mf_SetWordImage('R', 3, table[type].inputs);
    scan.mf_SetWordImage('R', 4, table[type].analog);
    scan.mf_SetWordImage('R', 5, table[type].outputs);
}
} // namespace

void CScan::mf_LoadProgram(const CSimCodeHeader& header, const CSimCodeMap& templates)
{
    mf_StopInTurn();
    mf_DeleteObjects();
    mf_InitializeImage();
    mC_Header.mi_ControllerType = header.mi_ControllerType;
    setCounts(*this, header.mi_ControllerType);
    mC_Header.mC_Stamp = header.mC_Stamp;
    mC_Header.mC_Name = header.mC_Name;
    mC_Header.mC_Summer = header.mC_Summer;
    mC_Header.mi_DateFormat = header.mi_DateFormat;
    mC_Header.mi_TempScale = header.mi_TempScale;
    mf_SetDateFormat(header.mi_DateFormat);
    mf_SetSwitchPoints();
    mf_ClearKeyUseFlag();
    mf_ClearAllocOffset();
    for (const auto& [key, source] : templates) {
        if (!source)
            continue;
        CSimCode* clone = source->mfC_GenClone();
        clone->mf_SetpScan(this);
        clone->Move(*source);
        clone->mf_AllocWorking();
        // The same key twice would lose the first clone; the later one wins.
        if (auto it = m_ThreadSimCode.find(key); it != m_ThreadSimCode.end())
            delete it->second;
        m_SimCode[key] = clone;
        m_ThreadSimCode[key] = clone;
    }
}
