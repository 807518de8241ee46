/*
 * Implements the zone compare block and the Schmitt trigger, which share one pin layout, one
 * policy and the same three word inputs. Construction sets up the inputs and the monitor text, and
 * loading replaces the inputs and rebuilds that text. The zone compare block also carries an
 * option, which takes part in its storage, copying and comparison. The two differ in what they do
 * with time units when a wire is deleted.
 */
#include "blocks/analog/zonecompare.h"

#include "blocks/analog/analogpolicies.h"
#include "blocks/arith/arithblock.h"
#include "model/pin.h"
#include "platform/archive.h"
#include "platform/strings.h"

#include <array>

using kal::platform::LoadString;

KAL_IMPLEMENT_SERIAL(CZNTFuncZoneCmp, CZNTAnalogBlock, 0)
KAL_IMPLEMENT_SERIAL(CZNTFuncSchmitt, CZNTAnalogBlock, 0)

namespace {

// Both blocks: enable, then A, B and C, then the bit output.
constexpr std::array<ZNTArithPin, 5> kZonePins{{
    {0, 4, 0, PIN_BIT_IN},
    {0, 13, 0, PIN_WORD_IN},
    {0, 22, 0, PIN_WORD_IN},
    {0, 31, 0, PIN_WORD_IN},
    {36, 18, 1, PIN_BIT_OUT},
}};

const CZNTAnalogBlock::Identity kZone{"ZONE COMPARE", 36, 36, 0};
const CZNTAnalogBlock::Identity kSchmitt{"SCHMITT TRIGGER", 36, 36, 0};

} // namespace

// Creates no pins, unlike the constructor that takes a position; it just brings the option, inputs
// and monitor text to their starting state.
CZNTFuncZoneCmp::CZNTFuncZoneCmp() : CZNTAnalogBlock(kal::analog::ZonePolicy(), 4, kZone)
{
    mf_Init();
}

CZNTFuncZoneCmp::CZNTFuncZoneCmp(QPoint position, unsigned number, CZNTDoc* doc)
    : CZNTAnalogBlock(position, number, doc, kal::analog::ZonePolicy(), 4, kZone)
{
    // A virtual call inside a constructor reaches this class's own version, so a class derived
    // from this one would not get its override called here.
    mf_CreatePins();
    mf_Init();
}

void CZNTFuncZoneCmp::mf_Init()
{
    mi_Option = 0;
    mf_ClearInputs();
    mf_PrepareMonitorStr(0);
}

void CZNTFuncZoneCmp::mf_CreatePins()
{
    mf_CreatePinsFrom(kZonePins);
}

void CZNTFuncZoneCmp::Serialize(kal::platform::Archive& ar)
{
    // The record is the base part, inputs 1 to 3, then the option. Storing and loading must keep
    // this same order, or files already saved would be read wrongly.
    CZNTBlockItem::Serialize(ar);
    for (int n = 1; n <= 3; ++n)
        mf_SerializeInput(ar, n);
    if (ar.IsStoring()) {
        ar << mi_Option;
    } else {
        ar >> mi_Option;
        // The monitor text is built from the input values and is not part of the record, so it is
        // made anew once the inputs are loaded.
        mf_PrepareMonitorStr(0);
    }
}

void CZNTFuncZoneCmp::mf_PrepareMonitorStr(int)
{
    mf_SetMonitorText(kal::arith::ArgText("%s %s\n%s %s\n%s %s",
                                          {LoadString(61824), mfC_ValueText(1), LoadString(61825), mfC_ValueText(2),
                                           LoadString(61826), mfC_ValueText(3)},
                                          {}));
}

void CZNTFuncZoneCmp::mf_Copy(const CZNTBlockItem* other)
{
    CZNTWordBlock::mf_Copy(other);
    // A source block of another type, or a null one, fails the cast and leaves the option as it
    // was.
    if (const auto* same = dynamic_cast<const CZNTFuncZoneCmp*>(other))
        mi_Option = same->mi_Option;
}

bool CZNTFuncZoneCmp::mfb_IsEqual(const CZNTBlockItem* other, int flag) const
{
    const auto* same = dynamic_cast<const CZNTFuncZoneCmp*>(other);
    // The cast result is tested first, so a null block or one of another type compares unequal
    // before its option is touched.
    return same && CZNTWordBlock::mfb_IsEqual(other, flag) && same->mi_Option == mi_Option;
}

CZNTFuncSchmitt::CZNTFuncSchmitt() : CZNTAnalogBlock(kal::analog::ZonePolicy(), 4, kSchmitt)
{
    mf_Init();
}

CZNTFuncSchmitt::CZNTFuncSchmitt(QPoint position, unsigned number, CZNTDoc* doc)
    : CZNTAnalogBlock(position, number, doc, kal::analog::ZonePolicy(), 4, kSchmitt)
{
    mf_CreatePins();
    mf_Init();
}

void CZNTFuncSchmitt::mf_Init()
{
    mf_ClearInputs();
    mf_PrepareMonitorStr(0);
}

void CZNTFuncSchmitt::mf_CreatePins()
{
    mf_CreatePinsFrom(kZonePins);
}

void CZNTFuncSchmitt::Serialize(kal::platform::Archive& ar)
{
    // The same record as the zone compare block but without an option after the inputs.
    CZNTBlockItem::Serialize(ar);
    for (int n = 1; n <= 3; ++n)
        mf_SerializeInput(ar, n);
    if (ar.IsLoading())
        mf_PrepareMonitorStr(0);
}

void CZNTFuncSchmitt::mf_PrepareMonitorStr(int)
{
    mf_SetMonitorText(kal::arith::ArgText("%s %s\n%s : %s\n%s : %s",
                                          {LoadString(61824), mfC_ValueText(1), LoadString(61839), mfC_ValueText(2),
                                           LoadString(61840), mfC_ValueText(3)},
                                          {}));
}

void CZNTFuncZoneCmp::mf_WireDeleted(int pin)
{
    CZNTAnalogBlock::mf_WireDeleted(pin);
    // Pins 1 to 3 are the word inputs; the enable pin 0 keeps its unit here, and outside an FBD
    // document nothing is cleared.
    if (pin >= 1 && pin <= 3 && mfb_IsFbdDoc())
        mf_ClearTimeUnit(pin, false);
}

void CZNTFuncSchmitt::mf_WireDeleted(int pin)
{
    // The locks are released before the base class handles the deletion, and the enable pin 0 is
    // included, both unlike the zone compare block.
    if (pin >= 0 && pin <= 3 && mfb_IsFbdDoc()) {
        mf_ReleaseTimeUnitLocks(pin);
    }
    CZNTAnalogBlock::mf_WireDeleted(pin);
}
