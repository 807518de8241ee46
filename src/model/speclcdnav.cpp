// The LCD panel picture while a program runs: the start screen, the key
// strip, the panel keys and the simulated screen navigation. The screen
// shown on the simulated LCD is published in the application object, where
// the simulated display blocks read it.
#include "model/speclcdimg.h"

#include "appstate/zntapp.h"
#include "kinds/typecodes.h"
#include "model/controldisplay.h"
#include "model/doc.h"
#include "model/fbddoc.h"
#include "model/hmidoc.h"
#include "model/lcdkeystrip.h"
#include "model/onlineservices.h"
#include "model/services.h"
#include "model/sig.h"

#include <QPainter>

namespace {

constexpr int kFirstInputKey = 157; // input In is key code 157 + n

void clearSimScreen()
{
    theApp().mi_SimLCDPage = 0;
    for (auto& block : theApp().mi_SimLCDBlocks)
        block = 0;
}

// Writes 1 to key device `n` of every block of `doc` that carries it; with
// `firstOnly` the first found also shows pressed and ends the search.
bool writeKeyDevices(CZNTDoc* doc, int n, bool firstOnly)
{
    // Without online services or a block map nothing is written and the result is false.
    CZNTOnlineServices* online = doc ? doc->mfr_Services().mp_Online : nullptr;
    CZNTBlockMap* blocks = doc ? doc->mf_GetBlockItemsMap() : nullptr;
    if (!online || !blocks)
        return false;
    for (const auto& e : *blocks) {
        CZNTBlockItem* b = e.value;
        if (!b || b->mfui_GetDeviceLetter() != 'K' || int(b->mfui_GetDeviceNo()) != n)
            continue;
        if (firstOnly)
            b->mf_SetIconState(1);
        online->mfi_WriteOwnDevice(b, 1);
        if (firstOnly)
            return true;
    }
    // Without `firstOnly` the result is false even after writes, so mf_SendKey sets mb_KeySent
    // only while monitoring.
    return false;
}

} // namespace

CFBDDoc* CZNTSpecLCDImg::mfpC_Fbd() const
{
    return mp_Doc ? dynamic_cast<CFBDDoc*>(mp_Doc->mfpC_GetPartnerDoc()) : nullptr;
}

// The first screen is that of whichever control display comes first in the map's own order.
// `firstCDP` is 0 when the program has no control display or there is no partner FBD document.
int CZNTSpecLCDImg::mfi_CountScreens(int& firstCDP) const
{
    int count = 0;
    firstCDP = 0;
    CFBDDoc* fbd = mfpC_Fbd();
    if (!fbd)
        return 0;
    for (const auto& e : *fbd->mf_GetBlockItemsMap())
        if (auto* cd = dynamic_cast<CZNTControlDisplay*>(e.value)) {
            if (count++ == 0)
                firstCDP = cd->mfi_GetFirstCDP();
        }
    return count;
}

// Reads mi_CurrentCDP, so a caller changing the screen sets that first. The array starts zeroed,
// so entries the display leaves alone are published as 0.
void CZNTSpecLCDImg::mf_Publish(const CZNTControlDisplay* cd) const
{
    std::array<int, 10> copies{};
    cd->mfi_GetDPCopiesDeviceNumsPerCDP(mi_CurrentCDP, copies);
    theApp().mi_SimLCDPage = mi_CurrentCDP;
    for (size_t i = 0; i < copies.size(); ++i)
        theApp().mi_SimLCDBlocks[i] = copies[i];
}

// While monitoring this changes nothing, not even mi_CurrentCDP. Otherwise the number is taken
// over even when no control display carries it; then the screen published before stays.
void CZNTSpecLCDImg::mf_LoadStartCDP()
{
    CFBDDoc* fbd = mfpC_Fbd();
    if (!fbd || mfb_IsMonitoring())
        return;
    mi_CurrentCDP = mi_StartCDP;
    if (auto* cd = dynamic_cast<CZNTControlDisplay*>(fbd->mfpC_GetBlockItem(mi_CurrentCDP)))
        mf_Publish(cd);
}

// Runs at each painting, so mi_StartLoaded guards the loading: the start screen is loaded once and
// a later repaint doesn't undo the user's navigation. The area comes from the saved rectangle, not
// from mC_Rect, so the strip's growth doesn't add up from one painting to the next.
void CZNTSpecLCDImg::mf_UpdateNavigation(QPainter* p)
{
    const DocRect area = mfC_LcdArea();
    mC_KeyStripRect = DocRect(0, 0, 0, 0);
    if (mfi_Series() != 1) {
        mi_StartLoaded = 0;
        clearSimScreen();
    } else if (!mfb_IsEditMode()) {
        int first = 0;
        const int screens = mfi_CountScreens(first);
        auto* hmi = dynamic_cast<CHMIDoc*>(mp_Doc);
        if (screens >= 2 && !mb_NavigationOff) {
            // Setting mi_StartLoaded back to 0 is how mf_Reset and mf_OnSignalForced ask for the
            // start screen again. It also counts up while monitoring, though mf_LoadStartCDP
            // returns early then.
            if (mi_StartLoaded <= 0) {
                // The monitoring names the start screen; a simulation starts
                // on the first one.
                if (mi_StartCDP <= 0 || mfb_IsSimulating())
                    mi_StartCDP = first;
                mf_LoadStartCDP();
                ++mi_StartLoaded;
            }
            const QPoint origin(area.left, area.bottom);
            if (p)
                CZNTLcdKeyStrip::mf_Draw(p, origin);
            mC_KeyStripRect = DocRect(origin.x(), origin.y(), origin.x() + CZNTLcdKeyStrip::kSize.width(),
                                      origin.y() + CZNTLcdKeyStrip::kSize.height());
        } else if (!mb_NavigationOff) {
            if (hmi)
                hmi->mi_PendingLCDKey = 0;
            // With fewer than two screens there is nothing to step between: the first one is
            // loaded and no strip is shown.
            if (mi_StartLoaded <= 0) {
                mi_StartCDP = first;
                mf_LoadStartCDP();
                ++mi_StartLoaded;
            }
        } else {
            if (hmi)
                hmi->mi_PendingLCDKey = 0;
            mi_StartCDP = 0;
            mi_StartLoaded = 0;
            // With mi_StartCDP at 0 this also takes mi_CurrentCDP back to 0 outside monitoring.
            // The clearing comes last so that nothing published here remains.
            mf_LoadStartCDP();
            clearSimScreen();
        }
    }
    // The picture grows by the strip while it is shown; the LCD area stays.
    mC_Rect = area;
    // The picture is never narrower than the LCD: with the area's right edge at 326 and a strip
    // ending at 300, the right edge stays 326.
    if (mfb_ShowsKeyStrip()) {
        mC_Rect.right = std::max(area.right, mC_KeyStripRect.right);
        mC_Rect.bottom = mC_KeyStripRect.bottom;
    }
}

// mi_StartCDP and the navigation flag are kept. The text is cleared under the lock because the
// monitoring thread may be setting it.
void CZNTSpecLCDImg::mf_Reset()
{
    mi_StartLoaded = 0;
    mC_KeyStripRect = DocRect(0, 0, 0, 0);
    mC_Rect = mfC_LcdArea();
    {
        std::lock_guard lock(mC_TextLock);
        mC_Text.clear();
    }
}

// ---------------------------------------------------------------- keys

void CZNTSpecLCDImg::mf_PressKey(int n)
{
    if (mfb_IsSimulating() && CZNTLcdKeyStrip::mfpC_KeyOfSignal(n))
        mf_OnKey(n);
}

// While monitoring the key goes out as a device write and the simulated screen stays as it is;
// otherwise the devices are written first and then the screen is navigated.
void CZNTSpecLCDImg::mf_OnKey(int n)
{
    const ZNTLcdKey* key = CZNTLcdKeyStrip::mfpC_KeyOfSignal(n);
    CFBDDoc* fbd = mfpC_Fbd();
    if (!key || !fbd)
        return;
    // Cleared before sending: a flag left from an earlier key would suppress the write through the
    // temporary signal below.
    mb_KeySent = 0;
    mf_SendKey(n);
    if (mfb_IsMonitoring()) {
        if (mb_KeySent)
            return;
        // No key signal in the schematic: the key is written all the same.
        CZNTSig signal(QPoint(0, 0), QByteArray(key->signalIcon), 'K', unsigned(n), 0, 0, fbd);
        if (CZNTOnlineServices* online = fbd->mfr_Services().mp_Online)
            online->mfi_WriteOwnDevice(&signal, 1);
        return;
    }
    mf_Navigate(key->code);
}

void CZNTSpecLCDImg::mf_Navigate(int code)
{
    CFBDDoc* fbd = mfpC_Fbd();
    auto* cd = fbd ? dynamic_cast<CZNTControlDisplay*>(fbd->mfpC_GetBlockItem(mi_CurrentCDP)) : nullptr;
    if (!cd)
        return;
    // The target starts as the shown screen, so a search that leaves it alone, or gives 0 or less,
    // keeps that screen. mi_CurrentCDP is updated before mf_Publish, which reads it.
    int target = mi_CurrentCDP;
    cd->mfC_GetLeastDP(code, mi_CurrentCDP, target);
    if (target > 0)
        mi_CurrentCDP = target;
    mf_Publish(cd);
}

void CZNTSpecLCDImg::mf_GoToCDPByInput(int n)
{
    CFBDDoc* fbd = mfpC_Fbd();
    auto* cd = fbd ? dynamic_cast<CZNTControlDisplay*>(fbd->mfpC_GetBlockItem(mi_CurrentCDP)) : nullptr;
    if (!cd)
        return;
    // I1 becomes code 158 and I8 code 165. Any other number publishes the current screen again
    // without moving.
    if (n >= 1 && n <= 8)
        mf_Navigate(kFirstInputKey + n);
    else
        mf_Publish(cd);
}

void CZNTSpecLCDImg::mf_SendKey(int n)
{
    auto* hmi = dynamic_cast<CHMIDoc*>(mp_Doc);
    if (!hmi)
        return;
    const bool monitoring = mfb_IsMonitoring();
    // The pending key is held only while monitoring; outside it, a leftover one is dropped.
    hmi->mi_PendingLCDKey = monitoring ? n : 0;
    if (writeKeyDevices(hmi, n, monitoring))
        mb_KeySent = 1;
    mf_SendKeyToFBD(n);
}

void CZNTSpecLCDImg::mf_SendKeyToFBD(int n)
{
    // Outside monitoring every matching key block of the FBD document gets the 1, not just the
    // first.
    if (!mfb_IsMonitoring())
        writeKeyDevices(mfpC_Fbd(), n, false);
}

void CZNTSpecLCDImg::mf_OnSignalForced(CZNTDoc* doc, unsigned letter, unsigned number, int state)
{
    CZNTDoc* fbd = doc ? doc->mfpC_GetFbdDoc() : nullptr;
    auto* hmi = fbd ? dynamic_cast<CHMIDoc*>(fbd->mfpC_GetPartnerDoc()) : nullptr;
    CZNTSpecLCDImg* lcd = hmi ? hmi->mfpC_GetSpecLCDImg() : nullptr;
    if (!lcd)
        return;
    if (letter == 'N' && number == 4) {
        // Switching off works for either series, switching on only for the second. The next
        // painting then loads the start screen or clears the simulated one.
        if (state == 0 || lcd->mfi_Series() == 1) {
            lcd->mb_NavigationOff = state == 0 ? 1 : 0;
            lcd->mi_StartLoaded = 0;
        }
        return;
    }
    // Only forcing to 1 navigates, so the release of a signal doesn't cause a second step.
    if (state != 1 || lcd->mb_NavigationOff || lcd->mfi_Series() != 1 || number < 1 || number > 8)
        return;
    if (letter == 'I')
        lcd->mf_GoToCDPByInput(int(number));
    else if (letter == 'K')
        lcd->mf_PressKey(int(number));
}
