/*
 * Builds the list of blocks a display can be connected to. DisplaySourceRows walks the document's
 * block map, keeps the blocks that pass the test for the requested connection type, and turns each
 * into a row of texts plus its number. The rows are copies of the block data, so they do not
 * follow later changes to the document.
 */
#include "editor/displaysources.h"

#include "blocks/display/rtc.h"
#include "kinds/typecodes.h"
#include "model/blockitem.h"
#include "model/doc.h"
#include "model/fbddoc.h"
#include "platform/codepage.h"
#include "platform/strings.h"

#include <algorithm>

namespace kal::editor {
namespace {

// The function blocks whose output is a word value a display can show.
bool hasWordOutput(const CZNTBlockItem& block)
{
    switch (block.IsA()) {
    case TypeCode::Delay: case TypeCode::OneShot: case TypeCode::Flicker: case TypeCode::Counter:
    case TypeCode::Gain: case TypeCode::RetTimer: case TypeCode::UDCounter: case TypeCode::DelayAlt:
    case TypeCode::DelayOneShot: case TypeCode::RandomOneShot: case TypeCode::SpeedDetect: case TypeCode::PWM:
    case TypeCode::Addition: case TypeCode::Subtraction: case TypeCode::Multiplication: case TypeCode::Division:
    case TypeCode::Calculation: case TypeCode::GSMSMS: case TypeCode::PID: case TypeCode::SMR:
        return true;
    case TypeCode::RTC: {
        // A time switch shows a row's value: only one with rows.
        const auto* rtc = dynamic_cast<const CZNTFuncRTC*>(&block);
        // A failed cast counts as no word output.
        return rtc && rtc->mfi_GetRowCount() > 0;
    }
    default:
        return false;
    }
}

bool isAnalogInput(const CZNTBlockItem& block)
{
    if (block.IsA() != TypeCode::Sig)
        return false;
    // The icon name must match in full here, whereas kindText below looks for parts of a name.
    const QByteArray icon = block.mfC_GetIconName();
    return icon == "METER" || icon == "ANALOG INPUT DC" || icon == "ANALOG INPUT PT100" || icon == "ANALOG INPUT TC";
}

// The icon name, with the names of the timers and the meter in words.
QString kindText(const QByteArray& icon)
{
    // The tests run in order and the first hit decides; a name with none of these words is shown
    // as it is.
    if (icon.contains("RETENTIVE"))
        return kal::platform::LoadString(13048).toUpper();
    if (icon.contains("REAL"))
        return kal::platform::LoadString(13035).toUpper();
    if (icon.contains("METER"))
        return kal::platform::LoadString(13012).toUpper();
    return kal::platform::fromCp1251(icon);
}

} // namespace

std::vector<ZNTSourceRow> DisplaySourceRows(const CZNTDoc* fbd, int type)
{
    std::vector<ZNTSourceRow> rows;
    // A null document or the free connection type leads to an empty list, not to an error.
    const CZNTBlockMap* blocks = fbd && type != kConnectFree ? fbd->mf_GetBlockItemsMap() : nullptr;
    if (!blocks)
        return rows;
    for (const auto& e : *blocks) {
        const CZNTBlockItem* b = e.value;
        if (!b || b->mfi_GetWndId() == CFBDDoc::kDispManagerWndId)
            continue;
        // Past the check above, any type other than kConnectBlock is treated as an analog input.
        const bool wanted = type == kConnectBlock ? hasWordOutput(*b) : isAnalogInput(*b);
        if (!wanted)
            continue;
        // Inputs are padded to two digits and blocks are not: number 3 gives "I03" or "B3", number
        // 12 gives "I12" or "B12".
        const unsigned number = b->mfui_GetDeviceNo();
        const QString label = type == kConnectBlock ? QStringLiteral("B%1").arg(number)
                                                    : QStringLiteral("I%1").arg(number, 2, 10, QLatin1Char('0'));
        rows.push_back({kindText(b->mfC_GetIconName()), label, kal::platform::fromCp1251(b->mfC_GetComment()), number});
    }
    // The stable sort keeps rows with equal numbers in the order of the block map.
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.number < b.number; });
    return rows;
}

} // namespace kal::editor
