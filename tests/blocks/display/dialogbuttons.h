#pragma once
// Pressing a block dialog's button by the id its template gives it, as a
// person clicks it: 1 and 2 are the dialog's OK and Cancel.
#include "common/scripteddialogs.h"

#include <QAbstractButton>
#include <QDialog>
#include <gtest/gtest.h>

namespace kal::testfakes {

inline void PressTemplateButton(QDialog& d, int id)
{
    if (id == 1 || id == 2) {
        auto* b = d.findChild<QAbstractButton*>(QString::fromLatin1(id == 1 ? "IDOK" : "IDCANCEL"));
        ASSERT_TRUE(b) << id;
        b->click();
        return;
    }
    ClickControl(d, id);
}

} // namespace kal::testfakes
