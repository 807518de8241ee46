#include "blocks/logic/wordsources.h"

#include "blocks/arith/wordsource.h"
#include "blocks/logic/counter.h"
#include "blocks/logic/delay.h"
#include "blocks/logic/delayalt.h"
#include "blocks/logic/delayoneshot.h"
#include "blocks/logic/flicker.h"
#include "blocks/logic/logictext.h"
#include "blocks/logic/oneshot.h"
#include "blocks/logic/randomoneshot.h"
#include "blocks/logic/rettimer.h"
#include "kinds/typecodes.h"

using kal::arith::RegisterWordSource;

namespace {

// A reader for one block class: `pick` answers a kind with its value.
template <class T, class Pick>
void Register(unsigned type, Pick pick)
{
    RegisterWordSource(type, [pick](const CZNTBlockItem& source, int kind, qint32& value) {
        const auto* block = dynamic_cast<const T*>(&source);
        if (!block)
            return false;
        qint64 v = 0;
        if (!pick(*block, kind, v))
            return false;
        value = qint32(v);
        return true;
    });
}

} // namespace

void RegisterLogicWordSources()
{
    Register<CZNTFuncDelay>(TypeCode::Delay, [](const CZNTFuncDelay& b, int kind, qint64& v) {
        unsigned on = 0, off = 0;
        b.mf_GetCurrentValues(&on, &off);
        switch (kind) {
        case 9: v = b.mfui_GetOnDelay(); return true;
        case 0: v = on; return true;
        case 10: v = b.mfui_GetOffDelay(); return true;
        case 1: v = off; return true;
        default: return false;
        }
    });
    Register<CZNTFuncOneShot>(TypeCode::OneShot, [](const CZNTFuncOneShot& b, int kind, qint64& v) {
        int current = 0;
        b.mf_GetCurrentValues(current);
        if (kind == 11)
            v = b.mfui_GetOneShot();
        else if (kind == 2)
            v = current;
        else
            return false;
        return true;
    });
    Register<CZNTFuncFlicker>(TypeCode::Flicker, [](const CZNTFuncFlicker& b, int kind, qint64& v) {
        unsigned on = 0, off = 0, count = 0, mode = 0, setCount = 0;
        b.mf_GetCurrentValues(on, off, count);
        b.mf_GetOption(mode, setCount);
        switch (kind) {
        case 12: v = b.mfui_GetOnTime(); return true;
        case 3: v = on; return true;
        case 13: v = b.mfui_GetOffTime(); return true;
        case 4: v = off; return true;
        case 14: v = setCount; return true;
        case 5: v = count; return true;
        default: return false;
        }
    });
    Register<CZNTFuncCounter>(TypeCode::Counter, [](const CZNTFuncCounter& b, int kind, qint64& v) {
        int current = 0;
        b.mf_GetCurrentValues(current);
        if (kind == 15)
            v = b.mfui_GetCount();
        else if (kind == 6)
            v = current;
        else
            return false;
        return true;
    });
    // The retentive timer offers the pair of its display mode; the first
    // series always runs hours and minutes.
    RegisterWordSource(
        TypeCode::RetTimer,
        [](const CZNTBlockItem& source, int kind, qint32& value) {
            const auto* b = dynamic_cast<const CZNTFuncRetTimer*>(&source);
            if (!b)
                return false;
            const bool minSec = b->mfb_WhichRadio() == 1 && kal::logic::IsSecondSeries();
            unsigned first = 0, second = 0;
            b->mf_GetCurrentValues(first, second);
            switch (kind) {
            case 18: value = qint32(minSec ? b->mfui_GetMinute2() : b->mfui_GetHour()); return true;
            case 16: value = qint32(first); return true;
            case 19: value = qint32(minSec ? b->mfui_GetSecond() : b->mfui_GetMinute()); return true;
            case 17: value = qint32(second); return true;
            default: return false;
            }
        },
        [](const CZNTBlockItem& source) {
            const auto* b = dynamic_cast<const CZNTFuncRetTimer*>(&source);
            return b ? b->mfb_WhichRadio() : 0;
        });
    Register<CZNTFuncDelayAlt>(TypeCode::DelayAlt, [](const CZNTFuncDelayAlt& b, int kind, qint64& v) {
        unsigned current = 0;
        b.mf_GetCurrentValues(&current);
        if (kind == 28)
            v = b.mfui_GetDelayTime();
        else if (kind == 29)
            v = current;
        else
            return false;
        return true;
    });
    Register<CZNTFuncDelayOneShot>(TypeCode::DelayOneShot, [](const CZNTFuncDelayOneShot& b, int kind, qint64& v) {
        unsigned delay = 0, oneShot = 0;
        b.mf_GetCurrentValues(&delay, &oneShot);
        switch (kind) {
        case 22: v = b.mfui_GetDelayTime(); return true;
        case 23: v = delay; return true;
        case 24: v = b.mfui_GetOneShotTime(); return true;
        case 25: v = oneShot; return true;
        default: return false;
        }
    });
    Register<CZNTFuncRandomOneShot>(TypeCode::RandomOneShot, [](const CZNTFuncRandomOneShot& b, int kind, qint64& v) {
        int current = 0;
        b.mf_GetCurrentValues(current);
        if (kind == 26)
            v = b.mfi_GetDrawnTime();
        else if (kind == 27)
            v = current;
        else
            return false;
        return true;
    });
}
