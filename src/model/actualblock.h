#pragma once
// A user-function block is a fold in the drawing: the block that really
// produces one of its outputs, or really reads one of its inputs, lies on
// its sub-sheet, perhaps several folds deep, and a block on a sub-sheet
// sees the outside only through the pin icons in the sheet's slots.
class CZNTBlockItem;
class CZNTConnect;
class CZNTDoc;

// The icon in the slot behind pin `pin` of a user function; NULL when the
// slot is empty or missing.
CZNTBlockItem* mfpC_GetSubSheetIcon(const CZNTDoc* doc, const CZNTBlockItem* userFunc, int pin);
// The block and pin at the other end of the wire on the icon's pin 0.
bool mfb_GetIconFarEnd(const CZNTDoc* doc, const CZNTBlockItem* icon, CZNTBlockItem*& block, int& pin);
// The user function whose sub-sheet holds the icon, and its pin there;
// FALSE for an icon that no pin of its function shows.
bool mfb_GetIconOwner(const CZNTDoc* doc, const CZNTBlockItem* icon, CZNTBlockItem*& userFunc, int& pin);
// The wire on the owner's pin of a sub-sheet icon.
CZNTConnect* mfpC_GetOwnerWire(const CZNTDoc* doc, const CZNTBlockItem* icon);

// The real block at the end of a connection at (block, pin): down through
// user functions to the block inside, out of sub-sheets through their
// input icons (to the source) and output icons (to the reader). Ends at a
// dead end with the block reached so far; NULL only for no block.
CZNTBlockItem* mfpC_GetActualBlock(const CZNTDoc* doc, CZNTBlockItem* block, int pin);
