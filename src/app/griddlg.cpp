/*
 * Asks for two grid distances and hands them back only if the user confirms values in range. The
 * static mfb_AskSpacing is the whole round trip: it fills the boxes, runs the dialog and reads the
 * boxes after acceptance. Both boxes share one range, which is given when they are made and again
 * when they are filled, and is checked on OK.
 */
#include "app/griddlg.h"

#include "model/spinrange.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

kal::model::CZNTNumberBox* makeSpacingBox(int editId, QWidget* parent)
{
    auto* box = new kal::model::CZNTNumberBox(CZNTGridDlg::kMinSpace, CZNTGridDlg::kMaxSpace, parent);
    box->setObjectName(QStringLiteral("IDC_%1").arg(editId));
    box->setDisplayIntegerBase(10);
    return box;
}

} // namespace

CZNTGridDlg::CZNTGridDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("IDD_1382"));
    setWindowTitle(QStringLiteral("Параметры сетки"));
    mp_Horz = makeSpacingBox(8427, this);
    mp_Vert = makeSpacingBox(8080, this);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Расстояние по горизонтали"), mp_Horz);
    form->addRow(QStringLiteral("Расстояние по вертикали"), mp_Vert);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("IDOK"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("IDCANCEL"));
    connect(buttons, &QDialogButtonBox::accepted, this, &CZNTGridDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    // Starts at 8 by 8, inside 2 to 32, so the boxes hold valid values even if the caller sets
    // none.
    mf_SetSpacing(8, 8);
}

void CZNTGridDlg::mf_SetSpacing(int horz, int vert)
{
    kal::model::ShowInRange(mp_Horz, kMinSpace, kMaxSpace, horz);
    kal::model::ShowInRange(mp_Vert, kMinSpace, kMaxSpace, vert);
}

void CZNTGridDlg::accept()
{
    // The horizontal box is checked first; if it fails, the vertical one is not checked and the
    // dialog stays open.
    if (kal::model::CheckSpinRange(mp_Horz) && kal::model::CheckSpinRange(mp_Vert))
        QDialog::accept();
}

int CZNTGridDlg::mfi_GetHorzSpace() const
{
    return mp_Horz->value();
}

int CZNTGridDlg::mfi_GetVertSpace() const
{
    return mp_Vert->value();
}

bool CZNTGridDlg::mfb_AskSpacing(QWidget* parent, int& horz, int& vert)
{
    CZNTGridDlg dlg(parent);
    dlg.mf_SetSpacing(horz, vert);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    // Written only after acceptance, so a cancelled dialog leaves the caller's two values as they
    // were.
    horz = dlg.mfi_GetHorzSpace();
    vert = dlg.mfi_GetVertSpace();
    return true;
}
