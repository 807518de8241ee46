#pragma once
// Placing a user function from the palette asks for its pins first: the
// dialog is taken as it opens.
#include "common/modaldialogs.h"

#include <QPushButton>
#include <QTest>

inline void AcceptUserFuncDialog()
{
    kal::testfakes::WhenDialogs({{"IDD_1388", [](QDialog* d) {
                                      QTest::mouseClick(kal::testfakes::Control<QPushButton>(d, "IDOK"),
                                                        Qt::LeftButton);
                                  }}});
}

#include "kinds/typecodes.h"
#include "model/blockitem.h"
#include "model/fbddoc.h"

// The user function placed last (the highest id), once a placing made
// something; its sheet's pin signals arrive with it.
inline CZNTBlockItem* LastUserFunc(CFBDDoc* doc, CZNTBlockItem* placed)
{
    if (!placed)
        return nullptr;
    CZNTBlockItem* last = nullptr;
    for (const auto& e : *doc->mf_GetBlockItemsMap())
        if (e.value && e.value->IsA() == TypeCode::UserFunc && (!last || e.key > last->mfi_GetId()))
            last = e.value;
    return last;
}
