/*
 * Runs the modal questions behind the view dialogs interface: alignment edge, colour, object file
 * and image save path. Each public method hands its arguments to a helper in the anonymous
 * namespace, except the image open path, which comes from CHMIView. A helper builds its dialog as
 * a local object, blocks in its event loop, and reads the widgets after acceptance. Cancelling
 * leaves the caller's reference arguments as they were and is reported as false or an empty
 * string.
 */
#include "editor/viewdialogs.h"

#include "editor/hmiview.h"
#include "model/helpbutton.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// `choice` goes in as the radio button to preselect and comes out as the one picked. A value
// outside 0..3 preselects nothing, so OK can then be pressed with no edge chosen.
bool runAlignDialog(QWidget* parent, int& choice)
{
    QDialog dlg(parent);
    dlg.setObjectName(QStringLiteral("IDD_2037"));
    dlg.setWindowTitle(QStringLiteral("Выровнять"));
    auto* layout = new QVBoxLayout(&dlg);
    auto* box = new QGroupBox(&dlg);
    box->setObjectName(QStringLiteral("IDC_8194"));
    auto* radios = new QVBoxLayout(box);
    auto* group = new QButtonGroup(&dlg);
    const char* texts[] = {"Левая сторона", "Правая сторона", "Верх", "Низ"};
    for (int i = 0; i < 4; ++i) {
        auto* radio = new QRadioButton(QString::fromUtf8(texts[i]), box);
        radio->setObjectName(QStringLiteral("IDC_%1").arg(8190 + i));
        radio->setChecked(i == choice);
        // The group id is the loop index, so checkedId() later gives back the same 0..3 numbering
        // that `choice` uses.
        group->addButton(radio, i);
        radios->addWidget(radio);
    }
    layout->addWidget(box);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dlg);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("IDOK"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("IDCANCEL"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Отменить"));
    kal::model::AddHelpButton(buttons, QStringLiteral("IDC_8130"), 0x20000 + 2037);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    layout->addWidget(buttons);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    // checkedId() is -1 when no button is checked; that value is stored in `choice` too, but the
    // result is then false, so use `choice` only after true.
    choice = group->checkedId();
    return choice >= 0;
}

// The system's colour dialog on a colour stored as 0x00BBGGRR.
bool askColor(QWidget* parent, unsigned& color)
{
    // Red sits in the low byte: 0x00FF8000 unpacks to red 0, green 128, blue 255. Line order
    // matters equally when packing below.
    const QColor chosen = QColorDialog::getColor(QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF)),
                                                 parent, QString(), QColorDialog::DontUseNativeDialog);
    // A cancelled colour dialog returns an invalid QColor.
    if (!chosen.isValid())
        return false;
    // The top byte is rebuilt as zero, whatever it held before.
    color = unsigned(chosen.red()) | unsigned(chosen.green()) << 8 | unsigned(chosen.blue()) << 16;
    return true;
}

// The file chooser with an "As link" box under it.
bool askObjectFile(QWidget* parent, QString& path, bool& link)
{
    QFileDialog dialog(parent, QStringLiteral("Вставить объект"));
    // Qt's own dialog is needed here because a native one has no Qt layout to take the extra check
    // box.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    auto* asLink = new QCheckBox(QStringLiteral("As link"), &dialog);
    asLink->setObjectName(QStringLiteral("AsLink"));
    // The box goes into a new row below the existing ones; the column span of -1 stretches it to
    // the last column.
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout()))
        grid->addWidget(asLink, grid->rowCount(), 0, 1, -1);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    path = dialog.selectedFiles().front();
    link = asLink->isChecked();
    return true;
}

// The save side of the image file chooser.
QString askImageSavePath(QWidget* parent, const QString& folder)
{
    QFileDialog dialog(parent, QString(), folder + QStringLiteral("/*.img"), QStringLiteral("*.img"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // A name typed bare is the image file: the dialog asks before it
    // replaces that file. A name with an extension of its own is left to
    // the export.
    dialog.setDefaultSuffix(QStringLiteral("img"));
    // Cancelling and accepting without a file both give an empty string, so callers have one case
    // to test.
    return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().front()
                                                                                  : QString();
}

} // namespace

bool CZNTEditorViewDialogs::mfb_AskAlignment(QWidget* parent, int& choice)
{
    return runAlignDialog(parent, choice);
}

bool CZNTEditorViewDialogs::mfb_AskColor(QWidget* parent, unsigned& color)
{
    return askColor(parent, color);
}

bool CZNTEditorViewDialogs::mfb_AskObjectFile(QWidget* parent, QString& path, bool& link)
{
    return askObjectFile(parent, path, link);
}

QString CZNTEditorViewDialogs::mfs_AskImageSavePath(QWidget* parent, const QString& folder)
{
    return askImageSavePath(parent, folder);
}

QString CZNTEditorViewDialogs::mfs_AskImageOpenPath(QWidget* parent, const QString& folder)
{
    // The open side shares CHMIView's static chooser instead of building a second one here.
    return CHMIView::mfs_AskImageFile(parent, folder);
}
