/*
 * Prepares the texts of the logic blocks and answers the series and version questions that shape
 * them. String-table entries travel as UTF-8 into Format, which converts to code page 1251 only
 * once the whole text is put together.
 */
#include "blocks/logic/logictext.h"

#include "model/blockitem.h"
#include "platform/archive.h"
#include "platform/codepage.h"
#include "platform/strings.h"

#include <QString>
#include <cstdarg>

namespace kal::logic {

QByteArray Utf8(unsigned id)
{
    return kal::platform::LoadString(id).toUtf8();
}

QByteArray Format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    // QString reads "%s" arguments as UTF-8; bytes already in code page 1251 would come out
    // garbled here.
    const QString text = QString::vasprintf(format, args);
    va_end(args);
    return kal::platform::toCp1251(text);
}

const char* UnitLabelOf123(unsigned code)
{
    switch (code) {
    case 1: return "10ms";
    case 2: return "100ms";
    case 3: return "1s";
    default: return "";
    }
}

const char* UnitLabelOf012(int code)
{
    switch (code) {
    case 0: return "10ms";
    case 1: return "100ms";
    case 2: return "1s";
    default: return "";
    }
}

const char* TimerUnitLabel(const CZNTBlockItem* block, unsigned code)
{
    // Code 3 gives "1s" in the second series but "100ms" in the first, where the code is ignored.
    return IsSecondSeries(block) ? UnitLabelOf123(code) : "100ms";
}

bool IsSecondSeries(const CZNTBlockItem* block)
{
    return block && block->mfi_Series() == 1;
}

bool RecordHoldsSecondSeriesFields(const kal::platform::Archive& ar) { return ar.version() >= 300; }

} // namespace kal::logic
