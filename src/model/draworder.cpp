/*
 * Lists a document's drawing objects bottom first, one map after another in the order of the calls
 * below and by object id within each, skipping values of other types.
 */
#include "model/draworder.h"

#include "model/blockitem.h"
#include "model/comment.h"
#include "model/hmidoc.h"

namespace kal::model {

std::vector<CZNTDrawObj*> SchematicDrawingOrder(const CHMIDoc& doc)
{
    std::vector<CZNTDrawObj*> out;
    auto add = [&out](const auto& map) {
        for (auto* value : DrawingOrder(map))
            if (auto* obj = dynamic_cast<CZNTDrawObj*>(value))
                out.push_back(obj);
    };
    add(doc.mC_OleItems);
    add(doc.mC_Comments);
    add(doc.mC_Shapes);
    add(doc.mC_SignalItems);
    return out;
}

} // namespace kal::model
