/*
 * Builds an options panel into Qt's print dialog and gathers the user's choices in one
 * ZNTPrintOptions value. The constructor sets the defaults first and then makes controls that show
 * them; after that, ticks and radio clicks write straight into that value through signals. The
 * zoom percentage and the page range wait for accept(), which reads them from the controls before
 * the base class closes the dialog. Callers therefore read the results only after exec() has
 * returned Accepted.
 */
#include "editor/printdlg.h"

#include "model/helpbutton.h"
#include "platform/strings.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

using kal::platform::LoadString;

CZNTPrintDlg::CZNTPrintDlg(QPrinter* printer, int series, QWidget* parent) : QPrintDialog(printer, parent)
{
    setOption(QAbstractPrintDialog::PrintSelection, false);
    // The job's page count is not known yet, so the upper bound is just a wide limit;
    // mfb_RunPrintJob clamps the range to the real pages later.
    setMinMax(1, 65535);
    const bool second = series == 1;
    // Defaults of every opening: all on, fixed 100 %, the connection
    // information only where the series has it.
    mC_Options = ZNTPrintOptions();
    mC_Options.mb_PrintConnectInfo = second ? 1 : 0;
    mC_Options.mi_ZoomPercent = 0;

    // Has no parent at first: the layout or setOptionTabs() at the end of the constructor takes
    // ownership.
    mp_Tab = new QWidget;
    mp_Tab->setObjectName(QStringLiteral("ZNTPrintOptions"));
    mp_Tab->setWindowTitle(LoadString(13059));
    auto* outer = new QVBoxLayout(mp_Tab);
    auto* group = new QGroupBox(LoadString(13059), mp_Tab);
    group->setObjectName(QStringLiteral("IDC_100001"));
    auto* grid = new QGridLayout(group);
    const QString fbd = LoadString(13132);
    grid->addWidget(mf_AddCheck(100002, QStringLiteral("&") + LoadString(13133), &ZNTPrintOptions::mb_PrintHmiWindow), 0, 0);
    // The ampersand goes in after the first character, making the second one the shortcut key:
    // "Print" would become "P&rint".
    grid->addWidget(mf_AddCheck(100003, fbd.left(1) + QStringLiteral("&") + fbd.mid(1), &ZNTPrintOptions::mb_PrintFbd), 1, 0);
    grid->addWidget(mf_AddCheck(100009, LoadString(61450), &ZNTPrintOptions::mb_PrintFbdTitle), 2, 0);
    grid->addWidget(mf_AddCheck(100010, LoadString(61451), &ZNTPrintOptions::mb_PrintUserFunc), 3, 0);
    mp_Fixed = new QRadioButton(LoadString(13272), group);
    mp_Fixed->setObjectName(QStringLiteral("IDC_100006"));
    mp_Auto = new QRadioButton(LoadString(13273), group);
    mp_Auto->setObjectName(QStringLiteral("IDC_100007"));
    mp_Zoom = new QComboBox(group);
    mp_Zoom->setObjectName(QStringLiteral("IDC_100008"));
    for (int percent = 50; percent <= 150; percent += 5)
        mp_Zoom->addItem(QString::asprintf("%d", percent) + QLatin1Char('%'));
    // Index 10 is 100%, as the list starts at 50 and rises in steps of 5: 50 + 10 * 5.
    mp_Zoom->setCurrentIndex(10);
    grid->addWidget(mp_Fixed, 0, 1);
    grid->addWidget(mp_Zoom, 0, 2);
    grid->addWidget(mp_Auto, 1, 1, 1, 2);
    grid->addWidget(mf_AddCheck(100005, LoadString(13251), &ZNTPrintOptions::mb_PrintBaseColor), 2, 1, 1, 2);
    outer->addWidget(group);
    outer->addWidget(mf_AddCheck(100004, LoadString(second ? 61538 : 13063), &ZNTPrintOptions::mb_PrintIconInfo));
    if (second)
        outer->addWidget(mf_AddCheck(100011, LoadString(61539), &ZNTPrintOptions::mb_PrintConnectInfo));
    auto* help = new QPushButton(mp_Tab);
    help->setObjectName(QStringLiteral("IDC_57670"));
    kal::model::SetHelpButton(help, kHelpContext);
    outer->addWidget(help, 0, Qt::AlignRight);
    outer->addStretch();

    mp_Fixed->setChecked(true);
    // The clicked signal is not sent by setChecked(), so mf_SetFixedZoom can set both buttons
    // without being called again.
    connect(mp_Fixed, &QRadioButton::clicked, this, [this] { mf_SetFixedZoom(true); });
    connect(mp_Auto, &QRadioButton::clicked, this, [this] { mf_SetFixedZoom(false); });
    // The band lies below the printer's choice, in view from the start; the
    // platform's own options stay folded away behind their button.
    if (auto* box = qobject_cast<QBoxLayout*>(layout()))
        box->insertWidget(1, mp_Tab);
    else
        setOptionTabs({mp_Tab});
}

void CZNTPrintDlg::showEvent(QShowEvent* event)
{
    QPrintDialog::showEvent(event);
    // The option boxes take the focus as they are made: the last one keeps it.
    if (mp_LastBox)
        mp_LastBox->setFocus(Qt::OtherFocusReason);
}

// Binds a new box to one option through a member pointer. The tick is set before the signal is
// connected and so writes nothing to mC_Options: the option's default must already agree with it.
QCheckBox* CZNTPrintDlg::mf_AddCheck(int id, const QString& text, int ZNTPrintOptions::*member)
{
    auto* box = new QCheckBox(text, mp_Tab);
    box->setObjectName(QStringLiteral("IDC_%1").arg(id));
    box->setChecked(true);
    mp_LastBox = box;
    if (id == 100011)
        box->setChecked(mC_Options.*member != 0);
    connect(box, &QCheckBox::toggled, this, [this, member](bool on) { mC_Options.*member = on ? 1 : 0; });
    return box;
}

void CZNTPrintDlg::mf_SetFixedZoom(bool fixed)
{
    mC_Options.mb_FixedZoom = fixed ? 1 : 0;
    mp_Fixed->setChecked(fixed);
    mp_Auto->setChecked(!fixed);
    mp_Zoom->setEnabled(fixed);
}

void CZNTPrintDlg::accept()
{
    // The platform's page range takes ascending ranges only; a range from a
    // higher page down to a lower one is kept here and handed over in order.
    auto* range = findChild<QRadioButton*>(QStringLiteral("printRange"));
    auto* from = findChild<QSpinBox*>(QStringLiteral("from"));
    auto* to = findChild<QSpinBox*>(QStringLiteral("to"));
    // 0 and 0 mean all pages, and remain when the range button is off or a control is not found by
    // its name.
    mi_FromPage = mi_ToPage = 0;
    if (range && from && to && range->isChecked()) {
        mi_FromPage = from->value();
        mi_ToPage = to->value();
        // For 7 to 3, the members keep 7 and 3 while the spin boxes change to 3 and 7.
        if (mi_FromPage > mi_ToPage) {
            from->setValue(mi_ToPage);
            to->setValue(mi_FromPage);
        }
    }
    // "100%" loses its last character and becomes 100. With automatic scaling the percentage stays
    // 0.
    if (mC_Options.mb_FixedZoom) {
        QString text = mp_Zoom->currentText();
        text.chop(1);
        mC_Options.mi_ZoomPercent = text.toInt();
    }
    QPrintDialog::accept();
}
