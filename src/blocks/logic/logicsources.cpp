#include "blocks/logic/logicsources.h"

#include "appstate/zntapp.h"

namespace kal::logic {

namespace {
CZNTLogicSourceReader* g_reader = nullptr;
} // namespace

CZNTLogicSourceReader* SourceReader() { return g_reader; }
void SetSourceReader(CZNTLogicSourceReader* reader) { g_reader = reader; }

bool ReadMid(const CMidBlockItem* item, ZNTSourceValues& out, size_t count)
{
    return item && g_reader && g_reader->mfb_ReadMid(item, out) && out.values.size() >= count;
}

bool ReadWiz(const CWizBlockItem* item, ZNTSourceValues& out, size_t count)
{
    return item && g_reader && g_reader->mfb_ReadWiz(item, out) && out.values.size() >= count;
}

bool IsSecondSeriesType()
{
    const int type = theApp().mi_TargetPLCType.load();
    return type >= 3 && type <= 9;
}

} // namespace kal::logic
