#pragma once
// Command ids both views answer: the numbers the main window's menus and the
// views' context menus carry.

namespace kal::editor::viewcmd {

inline constexpr int kEditCopy = 57634;
inline constexpr int kEditCut = 57635;
inline constexpr int kEditPaste = 57637;
inline constexpr int kEditDelete = 32773;
inline constexpr int kSelectAll = 57642;
inline constexpr int kComment = 33103;
inline constexpr int kOpenParams = 32940;
inline constexpr int kChangeCurrentValue = 33070;
inline constexpr int kZoomFirstCommand = 32869; // .. 32875
inline constexpr int kUserFuncPalette = 20380;  // the palette's first user function

} // namespace kal::editor::viewcmd
