#pragma once
// Word inputs learn that a wire feeding them was made or removed: the
// wire's own end and the ends of its branches on its sheet.
class CZNTDoc;
class CZNTConnect;

#include <QList>

#include <utility>
#include <vector>

namespace kal::editor {
// `told`, when given, collects the (block id, pin) pairs that were told.
void TellWordInputs(CZNTDoc* doc, CZNTConnect* wire, bool connected, std::vector<std::pair<int, int>>* told = nullptr);
// The branches of a wire that left its pins (`branches`, noted before) hang
// on the pin's other wires now and still carry the value: the word inputs
// they feed, told that the wire went, learn their source again.
void TellRehungBranches(CZNTDoc* doc, const QList<int>& branches);
} // namespace kal::editor
