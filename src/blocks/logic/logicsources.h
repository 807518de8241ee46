#pragma once
// The decoder's intermediate objects and the wizard's items as the logic
// blocks read them. Code generation and the wizard library own those
// classes; the program's services hold a reader of them
// (`CZNTServices::mp_SourceReader`) that hands a block the values of its
// object in the order the block lists them. Without a reader a copy takes
// only the base part.
#include <QByteArray>
#include <QList>
#include <vector>

class CMidBlockItem;
class CZNTBlockItem;
class CWizBlockItem;
class CRule;

struct ZNTSourceValues {
    std::vector<qint64> values;
    QByteArray expression; // the Boolean item's expression in digit form
    QList<CRule*> rules;   // the wizard Boolean item's rules, handed over
};

class CZNTLogicSourceReader {
public:
    virtual ~CZNTLogicSourceReader() = default;
    // The decoded block's values; FALSE when the object is not of the kind.
    virtual bool mfb_ReadMid(const CMidBlockItem* item, ZNTSourceValues& out) = 0;
    // The wizard item's values; FALSE when the item is not of the kind.
    virtual bool mfb_ReadWiz(const CWizBlockItem* item, ZNTSourceValues& out) = 0;
};

namespace kal::logic {

// The values of a decoded object or wizard item for `block`, at least
// `count` of them; FALSE when the block's program has no reader or the
// object gives fewer.
bool ReadMid(const CZNTBlockItem& block, const CMidBlockItem* item, ZNTSourceValues& out, size_t count);
bool ReadWiz(const CZNTBlockItem& block, const CWizBlockItem* item, ZNTSourceValues& out, size_t count);

} // namespace kal::logic
