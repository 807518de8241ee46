#include "app/midreaders.h"

#include "forge/blockvalues.h"
#include "forge/midobjects.h"
#include "kinds/typecodes.h"
#include "model/services.h"
#include "wizard/model/wizfactory.h"

using namespace kal::forge;

namespace kal::app {

namespace {
template <class V> const V* ValuesOf(const CMidBlockItem* item)
{
    const auto* mid = dynamic_cast<const CMidFunc<V>*>(item);
    return mid ? &mid->mv : nullptr;
}

// The values each described block takes, in the order it lists them: the
// Boolean block's expression, the others' as their layouts list them.
bool TabledValues(const CMidBlockItem* item, ZNTSourceValues& out)
{
    if (const auto* b = ValuesOf<BoolValues>(item)) {
        out.expression = b->expression;
        return true;
    }
    return ListedValuesOf(item, out.values);
}

// The other analog blocks' own parameters, in the order each block lists them.
bool AnalogValues(const CMidBlockItem* item, ZNTSourceValues& out)
{
    std::vector<qint64>& v = out.values;
    if (const auto* g = ValuesOf<GainValues>(item))
        v = {g->numerator, g->denominator, g->offset, g->positiveClamp, g->negativeClamp};
    else if (const auto* o = ValuesOf<AnalogOutputValues>(item))
        v = {o->channel};
    else if (const auto* p = ValuesOf<PidValues>(item))
        v = {p->response,   p->direction,   p->afterAutoTuning, p->upperLimit,     p->derivative, p->sampling,
             p->proportionalGain, p->noiseFilter, p->integration, p->derivativeGain, p->autoTuning, p->lowerLimit};
    else
        return false;
    return true;
}

bool WordValues(const CMidBlockItem* item, kal::arith::ZNTDecodedWords& out)
{
    if (WordInputsOf(item, out.inputs))
        return true;
    if (const auto* o = ValuesOf<AnalogOutputValues>(item))
        out.inputs = {o->a};
    else if (const auto* p = ValuesOf<PidValues>(item))
        out.inputs = {p->sv, p->pv};
    if (!out.inputs.empty())
        return true;
    if (const auto* f = ValuesOf<FormulaValues>(item)) {
        out.inputs.assign(f->inputs.begin(), f->inputs.end());
        out.formula = f->formula;
        return true;
    }
    return false;
}
} // namespace

bool MidSourceReader::mfb_ReadMid(const CMidBlockItem* item, ZNTSourceValues& out)
{
    return TabledValues(item, out) || AnalogValues(item, out);
}

bool MidSourceReader::mfb_ReadWiz(const CWizBlockItem* item, ZNTSourceValues& out)
{
    return kal::wizard::ReadItemValues(item, out);
}

bool MidSourceReader::mfb_ReadWords(const CMidBlockItem* item, kal::arith::ZNTDecodedWords& out)
{
    return WordValues(item, out);
}

bool MidSourceReader::mfb_ReadDisplay(const CMidBlockItem* item, ZNTDecodedDisplay& out)
{
    return ReadDecoded(item, out);
}
bool MidSourceReader::mfb_ReadCallDetect(const CMidBlockItem* item, ZNTDecodedCallDetect& out)
{
    return ReadDecoded(item, out);
}
bool MidSourceReader::mfb_ReadSmr(const CMidBlockItem* item, ZNTDecodedSmr& out) { return ReadDecoded(item, out); }
bool MidSourceReader::mfb_ReadSms(const CMidBlockItem* item, ZNTDecodedSms& out) { return ReadDecoded(item, out); }
bool MidSourceReader::mfb_ReadTimeSwitch(const CMidBlockItem* item, ZNTDecodedTimeSwitch& out)
{
    return ReadDecoded(item, out);
}

int MidSourceReader::mfi_GetObjectId(const CMidBlockItem* item) { return item ? item->mi_ObjectId : -1; }

void MidSourceReader::mf_Serve(CZNTServices& services)
{
    services.mp_DecodedIds = this;
    services.mp_SourceReader = this;
    services.mp_DecodedWords = this;
    services.mp_DecodedMessages = this;
}

} // namespace kal::app
