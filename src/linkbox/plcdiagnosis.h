#pragma once
// The controller's report about itself, filled by CLinkbox::ReadDiagnosis and
// shown by the controller diagnostics dialog.
#include <QByteArray>
#include <QString>

#include <array>

class CPLCDiagnosis {
public:
    QString mC_Model;
    QString mC_Version;
    QString mC_Inputs;
    QString mC_AnalogInputs;
    QString mC_Outputs;
    QString mC_InputType;
    QString mC_Error;
    QString mC_RunState;
    QString mC_ProgramWrite;
    QString mC_ClockState;
    int mi_UsedMemory = 0;
    int mi_MemoryCapacity = 0;
    int mi_UsedBlocks = -1; // negative: not known
    int mi_BlockCapacity = 0;
    std::array<QString, 11> mC_GSMStatusLabels; // controls 8499..8508 and 8510
    QString mC_CMEError;
    QString mC_CMSError;
    QString mC_SignalLevel;
    QString mC_DedicatedPortError;
    QString mC_MaxScanTime;
    QString mC_MinScanTime;
    QString mC_CurScanTime;
    int mi_CopyProtection = 0;
    QByteArray mC_ProgramName; // as stored, code page 1251
};
