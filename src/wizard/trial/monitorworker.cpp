/*
 * Turns copied circuit items into a program on the simulated controller and polls it while it
 * runs. Open makes the link and the timer, LoadCircuit encodes, writes and sets up the records,
 * and MonitorStart works only after a load that succeeded. A timer tick then reads the records and
 * emits them as one batch. The slots share the link without locks because they run one after
 * another on the worker's thread.
 */
#include "wizard/trial/monitorworker.h"

#include "forge/encode.h"
#include "linkbox/linkbox.h"
#include "linkbox/plcdevice.h"
#include "sim/simport.h"
#include "wizard/model/wizblockitem.h"
#include "wizard/model/wizmap.h"
#include "wizard/trial/encodewizsim.h"
#include "wizard/trial/wizmonitor.h"

#include <QTimer>

CWizMonitorWorker::CWizMonitorWorker(int controllerType) : mi_ControllerType(controllerType) {}

CWizMonitorWorker::~CWizMonitorWorker()
{
    Close();
}

void CWizMonitorWorker::Open()
{
    if (mp_Link)
        return;
    mp_Link = std::make_unique<CLinkbox>();
    mp_Link->mf_SetControllerType(mi_ControllerType);
    mp_Link->Open(QStringLiteral("SIM1"));
    mp_Poll = new QTimer(this);
    mp_Poll->setInterval(msi_PollMs.load());
    connect(mp_Poll, &QTimer::timeout, this, &CWizMonitorWorker::CheckMonitorStatus);
}

void CWizMonitorWorker::LoadCircuit(WizItemCopies items)
{
    if (!mp_Link)
        Open();
    mp_Link->ClearMonitorBlocks();
    mp_Records = nullptr;
    // Set ahead of the attempt and taken back below if a step fails; the steps run in order and
    // the first failure skips the rest. A null item pointer loads an empty map.
    mb_Loaded = true;
    mp_Items = std::move(items);
    CWizBlockItemMap empty;
    CWizBlockItemMap* map = mp_Items ? mp_Items.get() : &empty;
    const bool ok = GenerateWizExecuteCode(mp_Link->mfr_Encode(), map) == 1 && mp_Link->WriteProgram(0) == 0
                    && mp_Link->SetMonitorBlocks(WizMonitorItems(*map), &mp_Records) == 0;
    if (!ok) {
        mb_Loaded = false;
        Q_EMIT loadFailed();
    }
}

void CWizMonitorWorker::MonitorStart()
{
    if (!mb_Loaded)
        return;
    mp_Link->SetRunStop(1);
    mb_Running = true;
    if (mp_Poll)
        mp_Poll->start();
}

void CWizMonitorWorker::MonitorStop()
{
    if (mp_Poll)
        mp_Poll->stop();
    if (!mb_Loaded)
        return;
    mp_Link->SetRunStop(0);
    mb_Running = false;
}

void CWizMonitorWorker::ChangeItemStatus(unsigned letter, unsigned number, int state)
{
    // Only a device among the loaded copies can be forced, and only while running.
    if (!mb_Running || !mp_Items || !mp_Items->FindItem(letter, number))
        return;
    const tagPLCDev device{int(letter), int(number)};
    const std::uint8_t value = std::uint8_t(state & 0xFF);
    mp_Link->SetBitDevices(&device, &value, 1);
}

void CWizMonitorWorker::CheckMonitorStatus()
{
    if (!mb_Loaded || !mb_Running || !mp_Records)
        return;
    int changed = 0, running = 0;
    // A failed poll, or one that reports a change, is skipped whole, so the page keeps the last
    // states.
    if (mp_Link->ExecuteMonitor(&changed, &running) != 0 || changed != 0)
        return;
    QVector<WizMonitorState> states;
    states.reserve(mp_Records->GetCount());
    for (const auto& e : *mp_Records) {
        CMonSignal* record = e.value;
        WizMonitorState s;
        s.letter = unsigned(record->mi_DeviceLetter);
        s.number = unsigned(record->mi_DeviceNo);
        s.state = record->mi_State ? 3 : 4;
        for (int i = 0; i < record->mfi_GetValueCount(); ++i)
            s.values.append(record->mfri_Value(i));
        states.append(s);
    }
    Q_EMIT statesPolled(states);
}

void CWizMonitorWorker::Close()
{
    if (!mp_Link)
        return;
    if (mb_Running)
        MonitorStop();
    // The timer goes before the link it polls, the records before the link closes, and the
    // simulator last. A second call, such as the destructor's, stops at the null link.
    delete mp_Poll;
    mp_Poll = nullptr;
    mp_Link->ClearMonitorBlocks();
    mp_Records = nullptr;
    mp_Link->Close();
    mp_Link.reset();
    mp_Items.reset();
    ::DestroySim();
}
