#pragma once
// Where word inputs find their sources: what the FBD document answers about
// wires, sheets and user-function sub-sheets, and the offline values that
// source blocks of every kind offer by value kind.
//
// The word blocks find these services with WordInputHost: for the program
// model's FBD document an adapter answers from its sheets, slots and wires
// (fbddocwordhost.cpp); tests may script a document that implements
// CZNTWordInputHost itself. Block kinds of other folders make their values
// known with RegisterWordSource from their own registration function.
#include "model/sourcetrace.h"

#include <QtGlobal>

#include <functional>
#include <vector>

class CZNTBlockItem;
class CZNTDoc;

// The walk's lookups (sourcetrace.h) and what the word inputs add to them.
class CZNTWordInputHost : public CZNTTraceHost {
public:
    // TRUE while the document re-links pasted blocks (its paste flag).
    virtual bool mfb_IsPasting() const = 0;
    // Every item of the document, in the iteration order of its id-keyed map.
    virtual std::vector<CZNTBlockItem*> mf_GetBlockItemsInMapOrder() const = 0;
    // Around an online change: the maps code generation reads while one
    // block is encoded again, and their undoing.
    virtual void mf_GenerateMapsForForge() {}
    virtual void mf_UpdateAfterForge() {}
    // Refreshes the pin comments of the user-function blocks wired to a block.
    virtual void mf_UpdateUserFuncComments(CZNTBlockItem* block) {}
};

namespace kal::arith {

// The word-input services of a block's document: the FBD document's, NULL
// for the schematic document and any other.
CZNTWordInputHost* WordInputHost(const CZNTDoc* doc);

// The offline value of value kind `kind` of a source block; FALSE when the
// kind offers none. The retentive timer answers kinds 18, 16, 19 and 17 with
// its first set, first current, second set and second current value in its
// display mode.
using ZNTValueReader = std::function<bool(const CZNTBlockItem& source, int kind, qint32& value)>;
// The display mode of a retentive-timer source (0 hours:minutes, 1
// minutes:seconds).
using ZNTDisplayModeReader = std::function<int(const CZNTBlockItem& source)>;

void RegisterWordSource(unsigned typeCode, ZNTValueReader values, ZNTDisplayModeReader mode = {});
// Offline value of a source by value kind. Input signals and gain blocks
// answer their analog value without registration.
bool ReadSourceValue(const CZNTBlockItem* source, int kind, qint32& value);
// Display mode of a retentive-timer source; -1 when the block has none.
int ReadDisplayMode(const CZNTBlockItem* source);

} // namespace kal::arith
