#pragma once
// The word-input services of the program model's FBD document: wires,
// sheets and user-function sub-sheets as the word blocks ask for them.
class CFBDDoc;
class CZNTWordInputHost;

namespace kal::arith {

// The services over this FBD document; NULL for no document.
CZNTWordInputHost* FbdDocWordHost(CFBDDoc* doc);

} // namespace kal::arith
