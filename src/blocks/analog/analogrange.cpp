/*
 * Decides which values may be entered for an item: one fixed range for a gain block, otherwise a
 * range picked by icon name, then controller series, then temperature scale. The scale is looked
 * up only for a sensor on series 1.
 */
#include "blocks/analog/analogrange.h"

#include "kinds/typecodes.h"
#include "model/blockitem.h"
#include "model/doc.h"
#include "model/fbddoc.h"

namespace kal::analog {

namespace {

int temperatureScale(const CZNTBlockItem& item)
{
    const CZNTDoc* doc = item.mfpC_GetDocument();
    const auto* fbd = doc ? dynamic_cast<const CFBDDoc*>(doc->mfpC_GetFbdDoc()) : nullptr;
    // Without an FBD document the scale counts as 0, so a sensor still gets tested limits.
    return fbd ? fbd->mi_TempScale : 0;
}

} // namespace

ZNTAnalogRange AnalogValueRange(const CZNTBlockItem& item)
{
    if (item.IsA() == TypeCode::Gain)
        return {-32768, 32767, true, true, 33006};
    const QByteArray icon = item.mfC_GetIconNameV();
    const bool pt100 = icon == "ANALOG INPUT PT100";
    const bool tc = icon == "ANALOG INPUT TC";
    const int caption = pt100 ? 33024 : tc ? 33025 : 33007;
    const bool sensor = pt100 || tc;
    if (item.mfi_Series() != 1)
        return {0, 255, true, sensor, caption};
    if (!sensor)
        return {0, 550, true, false, caption};
    switch (temperatureScale(item)) {
    case 0: return pt100 ? ZNTAnalogRange{-500, 2000, true, true, caption} : ZNTAnalogRange{-50, 450, true, true, caption};
    case 1: return pt100 ? ZNTAnalogRange{-580, 3920, true, true, caption} : ZNTAnalogRange{-580, 7520, true, true, caption};
    // With tested false the dialog ignores these zeros: it sets no slider range and accepts any
    // whole number typed.
    default: return {0, 0, false, true, caption};
    }
}

} // namespace kal::analog
