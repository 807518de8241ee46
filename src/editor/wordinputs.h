#pragma once
// Word inputs learn that a wire feeding them was made or removed: the
// wire's own end and the ends of its branches on its sheet.
class CZNTDoc;
class CZNTConnect;

#include <utility>
#include <vector>

namespace kal::editor {
// `told`, when given, collects the (block id, pin) pairs that were told.
void TellWordInputs(CZNTDoc* doc, CZNTConnect* wire, bool connected, std::vector<std::pair<int, int>>* told = nullptr);
} // namespace kal::editor
