#pragma once
// The wizard items' parameter dialogs: the block dialogs of the diagram,
// opened on a wizard item instead of a block. The application's services
// hold them as the item dialogs of every program.
#include "wizard/model/wizservices.h"

class CWizItemDialogsUi : public kal::wizard::CWizItemDialogs {
public:
    bool mfb_EditItem(CWizBlockItem* item, CWizCircuitMap* circuit, QWidget* parent,
                      WizItemDialogResult& result) override;
};
