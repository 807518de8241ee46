#pragma once
// What the wizard model needs of the wizard's windows: ending the wizard
// (installed by the wizard dialog), and the item-parameter dialogs (a member
// of the program's services, `CZNTServices::mp_ItemDialogs`).
#include <functional>

class CWizBlockItem;
class CWizCircuitMap;
class QWidget;
struct WizItemDialogResult;

namespace kal::wizard {

// Ends the running wizard (as its Cancel would). The first abort of a run
// shows why (24670) unless `silent`. Every walk of a design stops at its next step once this
// was called, until the flag is cleared for the next run.
void AbortWizard(bool silent);
bool IsWizardAborted();
void ClearWizardAborted();
void SetAbortHandler(std::function<void(bool silent)> handler);

// Runs the parameter dialog of an item's kind on the item. TRUE on OK with
// the dialog's values in `result`; FALSE on Cancel.
class CWizItemDialogs {
public:
    virtual ~CWizItemDialogs() = default;
    virtual bool mfb_EditItem(CWizBlockItem* item, CWizCircuitMap* map, QWidget* parent,
                              WizItemDialogResult& result) = 0;
};
// The item dialogs of the program the item is designed for; null when the
// item belongs to no program's document.
CWizItemDialogs* ItemDialogs(const CWizBlockItem* item);

} // namespace kal::wizard
