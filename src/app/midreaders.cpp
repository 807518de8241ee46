/*
 * Fills the value records that blocks ask for from decoded objects and wizard items. Each override
 * hands its item to a local helper or to a reader of the forge or wizard code and returns that
 * reader's result. The object keeps no state of its own. One instance takes on four roles, and
 * mf_Serve puts it into the services under each.
 */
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
    // The cast yields null for a null item and for an item of another kind. A non-null result
    // points into the item itself, so it is good only as long as the item lives.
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

// The word inputs in the order of the block's table, and the calculation
// block's formula.
bool WordValues(const CMidBlockItem* item, kal::arith::ZNTDecodedWords& out)
{
    // The formula is an extra, not an alternative: the word inputs are read afterwards in either
    // case, and they alone decide the result.
    if (const auto* f = ValuesOf<FormulaValues>(item))
        out.formula = f->formula;
    return WordInputsOf(item, out.inputs);
}
} // namespace

bool MidSourceReader::mfb_ReadMid(const CMidBlockItem* item, ZNTSourceValues& out)
{
    return TabledValues(item, out);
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
    // The services get plain pointers to this object, so it must outlive their use of it.
    services.mp_DecodedIds = this;
    services.mp_SourceReader = this;
    services.mp_DecodedWords = this;
    services.mp_DecodedMessages = this;
}

} // namespace kal::app
