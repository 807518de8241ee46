/*
 * Keeps the wizard's circuit on the user-interface thread in step with a simulated controller run
 * from another. CreateThread starts the worker, and later commands reach it as queued calls that
 * carry copies or plain numbers. Polled states come back by queued signal into ShowStates, which
 * passes them through a local set of mirror records into the map. A null mp_Worker means no worker
 * runs: commands are then ignored, and a batch that arrives after Quit is dropped.
 */
#include "wizard/trial/monitorthread.h"

#include "platform/messageservice.h"
#include "wizard/model/circuitmap.h"
#include "wizard/model/wizbool.h"
#include "wizard/model/wizfuncitem.h"
#include "wizard/trial/wizmonitor.h"

CWizMonitorThread::CWizMonitorThread(int controllerType) : mi_ControllerType(controllerType)
{
    mC_Mirror.mf_SetControllerType(controllerType);
    // Queued signals carry their arguments as meta types, so these are registered before a
    // connection is made.
    qRegisterMetaType<WizItemCopies>();
    qRegisterMetaType<QVector<WizMonitorState>>();
    mp_Thread.setObjectName(QStringLiteral("WizMonitorThread"));
}

CWizMonitorThread::~CWizMonitorThread()
{
    Quit();
    mC_Mirror.ClearMonitorBlocks();
}

bool CWizMonitorThread::SetCircuitMap(CWizCircuitMap* map)
{
    if (mp_Map || !map)
        return false;
    mp_Map = map;
    return true;
}

bool CWizMonitorThread::SetNotifyWindow(CWizCircuitView* view)
{
    if (mp_View || !view)
        return false;
    mp_View = view;
    return true;
}

void CWizMonitorThread::CreateThread()
{
    if (mp_Worker)
        return;
    mp_Worker = new CWizMonitorWorker(mi_ControllerType);
    mp_Worker->moveToThread(&mp_Thread);
    // The worker has no parent, so the thread's end disposes of it; Quit only clears the pointer.
    connect(&mp_Thread, &QThread::finished, mp_Worker, &QObject::deleteLater);
    connect(mp_Worker, &CWizMonitorWorker::statesPolled, this, &CWizMonitorThread::ShowStates, Qt::QueuedConnection);
    connect(mp_Worker, &CWizMonitorWorker::loadFailed, this, &CWizMonitorThread::ShowLoadFailure, Qt::QueuedConnection);
    mp_Thread.start();
    // Queued so that the link and poll timer are created on the worker's thread; a QTimer must be
    // started and stopped on the thread it lives in.
    QMetaObject::invokeMethod(mp_Worker, &CWizMonitorWorker::Open, Qt::QueuedConnection);
}

// The worker gets copies of the circuit's bit items: it encodes and watches
// them while the design stays with this thread.
void CWizMonitorThread::LoadCircuit()
{
    if (!mp_Worker || !mp_Map)
        return;
    struct CopiesDeleter {
        void operator()(CWizBlockItemMap* map) const
        {
            map->DeleteAllItems();
            delete map;
        }
    };
    // The last holder, on whichever thread, deletes the copied items along with the map.
    WizItemCopies copies(new CWizBlockItemMap, CopiesDeleter());
    CWizBlockItemMap bits;
    mp_Map->CollectBitItems(&bits);
    for (CWizBlockItem* item : bits.Items()) {
        CWizBlockItem* copy = item->CreateSameKind();
        copy->CopyItem(item);
        const auto* func = dynamic_cast<const CWizFuncItem*>(item);
        if (auto* target = dynamic_cast<CWizFuncItem*>(copy); func && target)
            target->SetValues(func->GetValues());
        copies->AddItem(copy);
    }
    // The mirror is built before the copies are posted, so the two threads do not work on them at
    // the same time. The old records pointer is dropped along with the old blocks.
    mC_Mirror.ClearMonitorBlocks();
    mp_MirrorRecords = nullptr;
    mC_Mirror.SetMonitorBlocks(WizMonitorItems(*copies), &mp_MirrorRecords);
    QMetaObject::invokeMethod(mp_Worker, [worker = mp_Worker, copies] { worker->LoadCircuit(copies); },
                              Qt::QueuedConnection);
}

void CWizMonitorThread::MonitorStart()
{
    if (mp_Worker)
        QMetaObject::invokeMethod(mp_Worker, &CWizMonitorWorker::MonitorStart, Qt::QueuedConnection);
}

void CWizMonitorThread::MonitorStop()
{
    if (mp_Worker)
        QMetaObject::invokeMethod(mp_Worker, &CWizMonitorWorker::MonitorStop, Qt::QueuedConnection);
}

void CWizMonitorThread::ClickItem(CWizBlockItem* item)
{
    if (!mp_Worker || !mp_Map || !item)
        return;
    const unsigned letter = item->GetDeviceCode(), number = item->GetDeviceNumber();
    if (letter == 'M')
        return;
    // State 4 is off, so a click on it sends 1; a shown 3, or anything else, sends 0.
    const int state = mp_Map->GetItemState(item) == 4 ? 1 : 0;
    QMetaObject::invokeMethod(
        mp_Worker, [worker = mp_Worker, letter, number, state] { worker->ChangeItemStatus(letter, number, state); },
        Qt::QueuedConnection);
}

void CWizMonitorThread::Quit()
{
    if (!mp_Worker)
        return;
    // The worker stops and lets go of the simulated controller on its own
    // thread, then the thread ends.
    QMetaObject::invokeMethod(mp_Worker, &CWizMonitorWorker::Close, Qt::BlockingQueuedConnection);
    // Close has finished by now, as the blocking call waits for it; that call would deadlock if
    // Quit ran on the worker's own thread.
    mp_Thread.quit();
    mp_Thread.wait();
    mp_Worker = nullptr;
}

void CWizMonitorThread::ShowStates(const QVector<WizMonitorState>& states)
{
    if (!mp_Map || !mp_Worker)
        return;
    for (const WizMonitorState& s : states) {
        CWizBlockItem* item = mp_Map->FindItem(s.letter, s.number);
        if (!item)
            continue;
        CMonSignal* record = nullptr;
        if (mp_MirrorRecords)
            for (const auto& e : *mp_MirrorRecords)
                if (unsigned(e.value->mi_DeviceLetter) == s.letter && unsigned(e.value->mi_DeviceNo) == s.number)
                    record = e.value;
        if (record) {
            // A polled 3 becomes record state 1, anything else 0. Values are copied up to the
            // shorter of the two counts: three polled values fill both places of a record that has
            // two.
            record->mi_State = s.state == 3 ? 1 : 0;
            for (int i = 0; i < s.values.size() && i < record->mfi_GetValueCount(); ++i)
                record->mfri_Value(i) = s.values[i];
            mp_Map->SetMonitorValue(item, record, mp_View);
        }
        if (mp_Map->GetItemState(item) != s.state)
            mp_Map->SetItemState(item, s.state, mp_View);
    }
    Q_EMIT statesShown();
}

void CWizMonitorThread::ShowLoadFailure()
{
    kal::platform::ShowMessage(24696, kal::platform::MessageIcon::Warning);
}
