#pragma once
// The refresh a parameter dialog runs after its OK: every word block of the
// listed kinds in the FBD document takes its inputs from their sources
// again, visited once each in the order of the document's id-keyed map (not
// in the order of their dependencies, so a block fed by another word block
// may take that block's previous result).
#include <functional>
#include <span>

class CZNTBlockItem;
class CZNTDoc;

namespace kal::arith {

enum class ZNTRefreshForm {
    Map,    // the document's map is walked directly
    IdList, // the items are listed first; nothing unless there are two or more
};

void RefreshWordBlocks(const CZNTDoc* doc, std::span<const unsigned> types, ZNTRefreshForm form);

// A block that reads a word source without being a word block (the display
// block) takes part in the refreshes through the updater of its kind.
using ZNTValueUpdater = std::function<void(CZNTBlockItem&)>;
void RegisterValueUpdater(unsigned typeCode, ZNTValueUpdater updater);

} // namespace kal::arith

namespace kal::arith {

// The refresh after a timer's new values are in the block: the word blocks
// of the listed kinds take their inputs again, pass after pass, until no
// block's values change, so a block fed by another word block sees that
// block's new result whatever the map order.
void RefreshWordBlocksUntilSettled(const CZNTDoc* doc, std::span<const unsigned> types);

// After a timer's time unit changed: every block of the document checks
// the units of the timers it reads again.
void UpdateTimeUnitsOfDocument(const CZNTDoc* doc);

} // namespace kal::arith
