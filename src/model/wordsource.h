#pragma once
// A word input learns its source again from the wire that reaches it: the
// value of the block at the wire's other end, or no source when that end is
// a pin of the sheet's user function ('I' or 'J'), which feeds nothing until
// the function's own pin is wired.
class CFBDDoc;
class CZNTConnect;

void RelearnWordSource(CFBDDoc& doc, const CZNTConnect& wire);
