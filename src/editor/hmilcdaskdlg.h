#pragma once
// The question whether to put the LCD picture on the schematic when a run
// starts and the program has a display block.
class QWidget;

namespace kal::editor {

// 1 Yes, 0 No; `dontShow` the state of the box either way.
int AskInsertSpecLCDImg(QWidget* parent, bool& dontShow);

} // namespace kal::editor
