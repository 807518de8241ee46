/*
 * Edits three wire colours kept as packed integers in mdw_Colors. The rows of kRows, the swatches,
 * the colours and the Which values share one index order, so a change to one order must be made in
 * all. mf_SetColors stores and paints the three; a row's button leads to mf_ChooseColor, which
 * replaces one colour and repaints its swatch. mfb_AskColors wraps the whole exchange for a
 * caller.
 */
#include "app/wirecolordlg.h"
#include "model/helpbutton.h"
#include "platform/controlname.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using kal::platform::controlName;

namespace {

// Red is in the lowest byte: 0x000080FF gives red 255, green 128 and blue 0. Bits above the lower
// 24 are ignored.
QColor fromRef(unsigned ref) { return QColor(int(ref & 0xFF), int((ref >> 8) & 0xFF), int((ref >> 16) & 0xFF)); }

// The reverse packing, with the top byte left zero: red 255, green 128 and blue 0 give 0x000080FF.
unsigned toRef(const QColor& c) { return unsigned(c.red()) | unsigned(c.green()) << 8 | unsigned(c.blue()) << 16; }

// Both numbers are control ids that controlName turns into object names; the caption is UTF-8
// text.
struct Row {
    int button;
    int swatch;
    const char* caption;
};
// Button, swatch and the swatch's text of the ON, OFF and EDIT rows.
constexpr Row kRows[3] = {{8116, 8120, "Цвет ON "}, {8119, 8122, "Цвета OFF"}, {8121, 8123, "Цвет EDIT"}};

} // namespace

CZNTWireColorDlg::CZNTWireColorDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("IDD_2024"));
    setWindowTitle(QStringLiteral("Цвета проводов "));
    setProperty("helpContext", 0x20000 + 2024);
    auto* grid = new QGridLayout;
    for (int i = 0; i < 3; ++i) {
        auto* button = new QPushButton(QStringLiteral("..."), this);
        button->setObjectName(controlName(kRows[i].button));
        auto* swatch = new QLabel(QString::fromUtf8(kRows[i].caption), this);
        swatch->setObjectName(controlName(kRows[i].swatch));
        // A label does not fill its own background by default; without this the Window colour set
        // in mf_PaintSwatch would not show as a patch.
        swatch->setAutoFillBackground(true);
        swatch->setMinimumSize(120, 24);
        swatch->setAlignment(Qt::AlignCenter);
        mp_Swatches[std::size_t(i)] = swatch;
        grid->addWidget(swatch, i, 0);
        grid->addWidget(button, i, 1);
        // The row number is captured by value and cast straight to Which, which works because On,
        // Off and Edit are 0, 1 and 2 like the rows.
        connect(button, &QPushButton::clicked, this, [this, i] { mf_ChooseColor(Which(i)); });
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("IDOK"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("IDCANCEL"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Отменить"));
    kal::model::AddHelpButton(buttons, controlName(8113), 0x20000 + 2024);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);
}

void CZNTWireColorDlg::mf_SetColors(unsigned on, unsigned off, unsigned edit)
{
    // Stored first, because mf_PaintSwatch reads its colour from here.
    mdw_Colors = {on, off, edit};
    for (Which w : {On, Off, Edit})
        mf_PaintSwatch(w);
}

void CZNTWireColorDlg::mf_GetColors(unsigned& on, unsigned& off, unsigned& edit) const
{
    on = mdw_Colors[On];
    off = mdw_Colors[Off];
    edit = mdw_Colors[Edit];
}

// The swatch's text and its ground are both in the colour, as a solid patch.
void CZNTWireColorDlg::mf_PaintSwatch(Which which)
{
    QLabel* swatch = mp_Swatches[std::size_t(which)];
    // Starts from the swatch's present palette, so roles other than the two set below are kept.
    QPalette palette = swatch->palette();
    const QColor color = fromRef(mdw_Colors[std::size_t(which)]);
    palette.setColor(QPalette::Window, color);
    palette.setColor(QPalette::WindowText, color);
    swatch->setPalette(palette);
    swatch->update();
}

void CZNTWireColorDlg::mf_ChooseColor(Which which)
{
    QColorDialog dlg(fromRef(mdw_Colors[std::size_t(which)]), this);
    dlg.setOption(QColorDialog::DontUseNativeDialog);
    // Cancelling, or an invalid selection, leaves both the stored colour and the swatch as they
    // were.
    if (dlg.exec() != QDialog::Accepted || !dlg.selectedColor().isValid())
        return;
    mdw_Colors[std::size_t(which)] = toRef(dlg.selectedColor());
    mf_PaintSwatch(which);
}

bool CZNTWireColorDlg::mfb_AskColors(QWidget* parent, unsigned& on, unsigned& off, unsigned& edit)
{
    CZNTWireColorDlg dlg(parent);
    dlg.mf_SetColors(on, off, edit);
    // On cancel the caller's three variables keep their values, even if colours were changed in
    // the dialog.
    if (dlg.exec() != QDialog::Accepted)
        return false;
    dlg.mf_GetColors(on, off, edit);
    return true;
}
