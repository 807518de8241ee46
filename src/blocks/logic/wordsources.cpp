/*
 * Registers, for each timer type and the counter, a function that looks up a word value of a block
 * by its kind number. Most types share one template that searches the class's field table. The
 * retentive timer has its own function, because what it delivers depends on its display mode, and
 * a second one that reports this mode. A lookup returns false for a block of another class or an
 * unknown kind and then leaves the value untouched.
 */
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

// A block class whose word values are among its described fields.
template <class T>
void RegisterFields(unsigned type)
{
    // The lambda captures nothing: the class is fixed by the template argument, so each type code
    // gets its own function.
    RegisterWordSource(type, [](const CZNTBlockItem& source, int kind, qint32& value) {
        const auto* block = dynamic_cast<const T*>(&source);
        qint64 v = 0;
        // The cast gives null for a block of another class, so it is tested before the block is
        // dereferenced. The field is read as 64 bits and handed on as 32.
        if (!block || !kal::logic::WordValueOfField(*block, kind, v, T::ParamFields()))
            return false;
        value = qint32(v);
        return true;
    });
}

} // namespace

void RegisterLogicWordSources()
{
    RegisterFields<CZNTFuncDelay>(TypeCode::Delay);
    RegisterFields<CZNTFuncOneShot>(TypeCode::OneShot);
    RegisterFields<CZNTFuncFlicker>(TypeCode::Flicker);
    RegisterFields<CZNTFuncCounter>(TypeCode::Counter);
    RegisterFields<CZNTFuncDelayAlt>(TypeCode::DelayAlt);
    RegisterFields<CZNTFuncDelayOneShot>(TypeCode::DelayOneShot);
    RegisterFields<CZNTFuncRandomOneShot>(TypeCode::RandomOneShot);
    // The retentive timer offers the pair of its display mode; the first
    // series always runs hours and minutes.
    RegisterWordSource(
        TypeCode::RetTimer,
        [](const CZNTBlockItem& source, int kind, qint32& value) {
            const auto* b = dynamic_cast<const CZNTFuncRetTimer*>(&source);
            if (!b)
                return false;
            // Minutes and seconds need both radio 1 and a second-series block; otherwise the pair
            // is hours and minutes.
            const bool minSec = b->mfb_WhichRadio() == 1 && kal::logic::IsSecondSeries(b);
            unsigned first = 0, second = 0;
            b->mf_GetCurrentValues(first, second);
            // Kinds 18 and 16 give the first half of a pair, 19 and 17 the second. Kind 19, for
            // example, yields seconds in minute-second mode and minutes otherwise.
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
}
