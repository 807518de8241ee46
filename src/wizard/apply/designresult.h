#pragma once
// What the wizard hands the document when the user finishes: the circuit's
// changed, deleted and new items, and the special-signal records made for
// the call (deleted again afterwards).
class CWizBlockSet;

namespace kal::wizard {
// TRUE when there was anything to apply and the document was called.
bool ApplyDesignResult(CWizBlockSet& design);
} // namespace kal::wizard
