/*
 * Reads monitor values over a controller link on a worker thread. Run opens the link and repeats a
 * pass, a notice to the windows and a pause until the document returns to edit mode or a pass
 * gives -1 or 1. The watched ids come in and the copied records go out under m_Lock, while
 * suspending and resuming use m_HoldLock. On the way out the link is closed first, then waiting
 * threads are released and both documents are signalled.
 */
#include "online/monitorthread.h"

#include "online/tapiline.h"

#include "model/doc.h"
#include "model/fbddoc.h"
#include "model/hmidoc.h"
#include "model/speclcdimg.h"
#include "online/runmodeui.h"

#include <algorithm>
#include <array>
#include <chrono>

CZNTMonitorThread::CZNTMonitorThread(CFBDDoc& doc, const QString& portName, bool online, CZNTRunModeUi* ui)
    : mr_Doc(doc), mC_PortName(portName), mb_Online(online), mp_Ui(ui)
{
}

CZNTMonitorThread::~CZNTMonitorThread()
{
    // Destroying a std::thread that is still joinable would terminate the process.
    mf_Join();
}

void CZNTMonitorThread::mf_Start()
{
    // A signal left over from the last run must not end this one's wait early.
    mr_Doc.mf_ResetMonitorEnd();
    if (CZNTDoc* partner = mr_Doc.mfpC_GetPartnerDoc())
        partner->mf_ResetMonitorEnd();
    auto* hmi = dynamic_cast<CHMIDoc*>(mr_Doc.mfpC_GetPartnerDoc());
    mpC_LCDImg = hmi ? hmi->mfpC_GetSpecLCDImg() : nullptr;
    mi_Series = mr_Doc.mfi_Series();
    m_Thread = std::thread([this] { Run(); });
}

void CZNTMonitorThread::mf_Join()
{
    if (m_Thread.joinable())
        m_Thread.join();
}

void CZNTMonitorThread::mf_SetWatched(std::vector<int> ids)
{
    // Sorting makes the comparison independent of the order: {7, 3} after {3, 7} counts as no
    // change and causes no new registration.
    std::sort(ids.begin(), ids.end());
    std::lock_guard lock(m_Lock);
    if (ids == mC_Wanted)
        return;
    mC_Wanted = std::move(ids);
    mb_WantedChanged = true;
}

ZNTMonitorRecords CZNTMonitorThread::mfC_TakeRecords()
{
    std::lock_guard lock(m_Lock);
    // The move leaves the list empty, so a second call before the next pass yields nothing.
    return std::move(mC_Records);
}

bool CZNTMonitorThread::mfb_Open()
{
    mC_Link.mf_SetControllerType(mr_Doc.mfi_ControllerType());
    const int result = OpenControllerLink(mC_Link, mb_Online ? mC_PortName : QStringLiteral("SIM1"));
    if (result != 0) {
        if (mp_Ui) {
            // Falls back on the result of the open when the link has stored no error of its own.
            mp_Ui->mf_ShowLinkError(mC_Link.GetCommError() ? mC_Link.GetCommError() : result);
            mp_Ui->mf_RequestStop();
        }
        return false;
    }
    return true;
}

void CZNTMonitorThread::mf_Close()
{
    mC_Registered.clear();
    if (mC_Link.mfb_IsOpen()) {
        mC_Link.ClearMonitorBlocks();
        mC_Link.Close();
    }
    // The map was handed out by the link, so it is dropped with the link and not deleted here.
    mpC_MonitorRecords = nullptr;
}

void CZNTMonitorThread::mf_Sleep() const
{
    // Sleeps in short steps so that a stop is seen at once.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(msi_PassPauseMs.load());
    while (!mr_Doc.mfb_IsEditMode() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

void CZNTMonitorThread::mf_Suspend()
{
    std::unique_lock lock(m_HoldLock);
    // Set even when no thread runs, so a worker started later holds before its first pass.
    mb_HoldWanted = true;
    if (!m_Thread.joinable())
        return;
    // The worker checks between passes, and every link wait is bounded.
    m_HoldChanged.wait(lock, [this] { return mb_Holding || mb_Ended; });
}

void CZNTMonitorThread::mf_Resume()
{
    {
        std::lock_guard lock(m_HoldLock);
        mb_HoldWanted = false;
    }
    m_HoldChanged.notify_all();
}

void CZNTMonitorThread::mf_WaitWhileHeld()
{
    std::unique_lock lock(m_HoldLock);
    if (!mb_HoldWanted)
        return;
    mb_Holding = true;
    m_HoldChanged.notify_all();
    // A stop ends the hold too: the mode flag is no condition of the lock.
    while (mb_HoldWanted && !mr_Doc.mfb_IsEditMode())
        m_HoldChanged.wait_for(lock, std::chrono::milliseconds(5));
    // Cleared only on leaving the hold. If mf_Resume and mf_Suspend follow each other before the
    // worker wakes, mf_Suspend returns at once, and rightly so, because the worker is still in the
    // loop above.
    mb_Holding = false;
}

void CZNTMonitorThread::Run()
{
    if (mfb_Open()) {
        while (!mr_Doc.mfb_IsEditMode()) {
            mf_WaitWhileHeld();
            // A stop can end the hold, so the mode is tested again before the link is used.
            if (mr_Doc.mfb_IsEditMode())
                break;
            const int result = mfi_Pass();
            if (result == -1) {
                mf_ReportLinkError();
                break;
            }
            if (result == 1) {
                if (mp_Ui) {
                    mp_Ui->mf_ShowMessage(13183);
                    mp_Ui->mf_RequestStop();
                }
                break;
            }
            // Results 0 and -2 both get here, so a pass with nothing registered counts as well.
            ++mi_Passes;
            // Also after an empty pass: the windows then name what to watch.
            if (mp_Ui && !mr_Doc.mfb_IsEditMode())
                mp_Ui->mf_ValuesChanged();
            mf_Sleep();
        }
    }
    // Closing comes before the signals, so whoever waits for the end finds the link already
    // closed.
    mf_Close();
    {
        std::lock_guard lock(m_HoldLock);
        // Frees an mf_Suspend that is waiting for a worker which leaves without holding again, for
        // example after a failed open.
        mb_Ended = true;
    }
    m_HoldChanged.notify_all();
    mr_Doc.mf_SignalMonitorEnd();
    if (CZNTDoc* partner = mr_Doc.mfpC_GetPartnerDoc())
        partner->mf_SignalMonitorEnd();
}

int CZNTMonitorThread::mfi_Pass()
{
    if (!mfi_UpdateMonitorBlocks())
        return -1;
    int keysChanged = 0, running = 0;
    const int rc = mC_Link.ExecuteMonitor(&keysChanged, &running);
    if (rc == -1)
        return -1;
    if (mb_Online && mp_Ui)
        mp_Ui->mf_ShowRunState(running);
    // The LCD text is still read when nothing is registered, but the records kept from an earlier
    // pass are left as they are.
    if (rc == -2) {
        mfi_ReadLCDBuffer();
        return -2;
    }
    // The values of this pass are dropped, as the run is about to end.
    if (keysChanged)
        return 1;
    mfi_ReadLCDBuffer();
    mf_KeepRecords();
    return 0;
}

void CZNTMonitorThread::mfi_ReadLCDBuffer()
{
    if (!mpC_LCDImg || !mpC_LCDImg->mfb_IsVisible())
        return;
    const int length = mi_Series == 1 ? 72 : 70;
    std::array<std::uint8_t, CLinkbox::kLcdBufferMax> buffer;
    // Bytes that the read leaves untouched go out as blanks. The mode is tested after the read
    // because it may have ended during the exchange.
    buffer.fill(' ');
    // A failed read leaves the picture's text as it was.
    if (mC_Link.ReadLCDbuffer(buffer.data(), length) == 0 && !mr_Doc.mfb_IsEditMode())
        mpC_LCDImg->mf_SetLCDText(QByteArray(reinterpret_cast<const char*>(buffer.data()), length));
}

void CZNTMonitorThread::mf_KeepRecords()
{
    ZNTMonitorRecords copies;
    if (mpC_MonitorRecords)
        for (const auto& e : *mpC_MonitorRecords) {
            CMonSignal* record = e.value;
            if (!record)
                continue;
            // A kind without a record class of its own gets a plain CMonSignal. Copying the
            // smaller of the two value counts then keeps the loop inside both records.
            std::unique_ptr<CMonSignal> copy = kal::link::MonitorCreateRecord(record->mi_Kind);
            if (!copy)
                copy = std::make_unique<CMonSignal>();
            copy->mi_Kind = record->mi_Kind;
            copy->mi_DeviceLetter = record->mi_DeviceLetter;
            copy->mi_DeviceNo = record->mi_DeviceNo;
            copy->mi_State = record->mi_State;
            const int n = std::min(copy->mfi_GetValueCount(), record->mfi_GetValueCount());
            for (int i = 0; i < n; ++i)
                copy->mfri_Value(i) = record->mfri_Value(i);
            copies.push_back(std::move(copy));
        }
    // The copies are built before the lock is taken, so the other thread waits only for a move.
    // Records not fetched in time are replaced by the newer ones.
    std::lock_guard lock(m_Lock);
    mC_Records = std::move(copies);
}

int CZNTMonitorThread::mfi_UpdateMonitorBlocks()
{
    std::vector<int> wanted;
    {
        std::lock_guard lock(m_Lock);
        if (!mb_WantedChanged)
            return 1;
        // Cleared under the same lock as the copy, so a change that arrives later sets it again
        // and is handled in the next pass.
        mb_WantedChanged = false;
        wanted = mC_Wanted;
    }
    // The same ids need no new registration, unless blocks are wanted and there is no record map
    // yet.
    if (wanted == mC_Registered && (mpC_MonitorRecords || wanted.empty()))
        return 1;
    // The block map does not change while a mode runs: editing is refused.
    CZNTBlockMap blocks;
    // Ids without a block are left out here, although mC_Registered keeps the full list for the
    // comparison above.
    for (int id : wanted)
        if (CZNTBlockItem* block = mr_Doc.mfpC_GetBlockItem(id))
            blocks.SetAt(quint16(id), block);
    mC_Registered = std::move(wanted);
    // The old map belongs to the registration that is cleared next, so the pointer is dropped
    // first and stays null on every early return.
    mpC_MonitorRecords = nullptr;
    if (mC_Link.ClearMonitorBlocks() != 0)
        return 0;
    if (blocks.GetCount() == 0)
        return 1;
    const int result = mC_Link.SetMonitorBlocks(blocks, &mpC_MonitorRecords);
    // Some blocks without a record of their own are no failure.
    return result == 0 || result == -2 ? 1 : 0;
}

void CZNTMonitorThread::mf_ReportLinkError()
{
    const int code = mC_Link.GetCommError();
    mC_Link.ClearCommError();
    if (mp_Ui) {
        mp_Ui->mf_ShowLinkError(code);
        mp_Ui->mf_RequestStop();
    }
}
