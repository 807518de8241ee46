#pragma once
// A timer's or counter's parameter fields, described once per block class.
// Copying to a partner, comparing, the parameters the dialogs edit (and the
// snapshot a refused online change restores), reading a decoded object or a
// wizard item, and the values offered to word inputs all walk the one
// description, so that the blocks cannot drift apart in what they copy or
// in which order they take their values.
#include "blocks/logic/logicsources.h"
#include "blocks/logic/logictext.h"
#include "blocks/logic/paramdialogs.h"

#include <atomic>
#include <span>
#include <variant>

namespace kal::logic {

// What the program does with a field.
enum ParamFieldUse : unsigned {
    InDialog = 1u << 0,    // one of mf_GetParams/mf_SetParams, in listing order
    Copied = 1u << 1,      // handed on by mf_Copy
    Compared = 1u << 2,    // part of mfb_IsEqual
    FromDecoded = 1u << 3, // read from a decoded object, in listing order
    FromWizard = 1u << 4,  // read from a wizard item, in listing order
    // A decoded value taken only for a controller of the second series (it
    // still counts for the position of the values behind it).
    DecodedSecondSeriesOnly = 1u << 5,
};

// No value kind: the field is not offered to word inputs.
inline constexpr int kNoWordValue = -1;

template <class Block>
struct ZNTParamField {
    using Member = std::variant<unsigned Block::*, int Block::*, std::atomic<unsigned> Block::*, std::atomic<int> Block::*>;
    const char* name; // the field's name for a reader of the table
    Member member;
    unsigned use;
    int wordValueKind = kNoWordValue;
};

template <class Block>
using ZNTParamFields = std::span<const ZNTParamField<Block>>;

namespace detail {

template <class Block>
qint64 FieldValue(const Block& block, const typename ZNTParamField<Block>::Member& member)
{
    return std::visit([&block](auto m) -> qint64 {
        const auto& field = block.*m;
        using Field = std::remove_cvref_t<decltype(field)>;
        if constexpr (std::is_arithmetic_v<Field>)
            return field;
        else
            return field.load();
    }, member);
}

template <class Block>
void SetFieldValue(Block& block, const typename ZNTParamField<Block>::Member& member, qint64 value)
{
    std::visit([&block, value](auto m) {
        auto& field = block.*m;
        using Field = std::remove_cvref_t<decltype(field)>;
        if constexpr (std::is_arithmetic_v<Field>)
            field = static_cast<Field>(value);
        else
            field.store(static_cast<typename Field::value_type>(value));
    }, member);
}

template <class Block>
size_t CountFields(ZNTParamFields<Block> fields, unsigned use)
{
    size_t n = 0;
    for (const auto& f : fields)
        n += (f.use & use) ? 1 : 0;
    return n;
}

// Takes `values` in listing order into the fields marked `use`.
template <class Block>
void TakeValues(Block& block, ZNTParamFields<Block> fields, unsigned use, const std::vector<qint64>& values,
                bool secondSeries = true)
{
    size_t i = 0;
    for (const auto& f : fields) {
        if (!(f.use & use))
            continue;
        if (secondSeries || !(f.use & DecodedSecondSeriesOnly))
            SetFieldValue(block, f.member, values[i]);
        ++i;
    }
}

} // namespace detail

template <class Block>
void CopyParamFields(Block& to, const Block& from, ZNTParamFields<Block> fields)
{
    for (const auto& f : fields)
        if (f.use & Copied)
            detail::SetFieldValue(to, f.member, detail::FieldValue(from, f.member));
}

template <class Block>
bool ParamFieldsEqual(const Block& a, const Block& b, ZNTParamFields<Block> fields)
{
    for (const auto& f : fields)
        if ((f.use & Compared) && detail::FieldValue(a, f.member) != detail::FieldValue(b, f.member))
            return false;
    return true;
}

template <class Block>
ZNTBlockParams GetParamFields(const Block& block, ZNTParamFields<Block> fields)
{
    ZNTBlockParams params;
    for (const auto& f : fields)
        if (f.use & InDialog)
            params.values.push_back(detail::FieldValue(block, f.member));
    return params;
}

// Too few values change nothing.
template <class Block>
void SetParamFields(Block& block, const ZNTBlockParams& params, ZNTParamFields<Block> fields)
{
    if (params.values.size() >= detail::CountFields(fields, InDialog))
        detail::TakeValues(block, fields, InDialog, params.values);
}

// FALSE (nothing changed) when there is no reader or it gives too few values.
template <class Block>
bool ReadDecodedFields(Block& block, const CMidBlockItem* item, ZNTParamFields<Block> fields)
{
    ZNTSourceValues v;
    if (!ReadMid(block, item, v, detail::CountFields(fields, FromDecoded)))
        return false;
    detail::TakeValues(block, fields, FromDecoded, v.values, IsSecondSeries(&block));
    return true;
}

template <class Block>
bool ReadWizardFields(Block& block, const CWizBlockItem* item, ZNTParamFields<Block> fields)
{
    ZNTSourceValues v;
    if (!ReadWiz(block, item, v, detail::CountFields(fields, FromWizard)))
        return false;
    detail::TakeValues(block, fields, FromWizard, v.values);
    return true;
}

// The value of the field offered as word value kind `kind`; FALSE when the
// block offers no such kind.
template <class Block>
bool WordValueOfField(const Block& block, int kind, qint64& value, ZNTParamFields<Block> fields)
{
    for (const auto& f : fields) {
        if (f.wordValueKind != kNoWordValue && f.wordValueKind == kind) {
            value = detail::FieldValue(block, f.member);
            return true;
        }
    }
    return false;
}

} // namespace kal::logic
