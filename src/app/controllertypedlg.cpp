/*
 * Builds the dialog, shows a type on its radio groups and reads the groups back on OK. The groups
 * number their buttons from 0 in the order they are added, and the type conversion uses these same
 * numbers, so the radio lists in the constructor must keep their order. The first show runs the
 * start-up, which sets the radios for one type of each series; accept then copies the checked
 * numbers to the public fields before the dialog closes.
 */
#include "app/controllertypedlg.h"

#include "appstate/zntapp.h"
#include "model/helpbutton.h"
#include "platform/controlname.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using kal::platform::controlName;

CZNTControllerTypeDlg::CZNTControllerTypeDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("IDD_1298"));
    setWindowTitle(QStringLiteral("Выбрать тип контроллера"));
    setProperty("helpContext", 0x20000 + 1298);

    // The control ids only name the widgets, while the group counts its own ids from 0: 1006, 1007
    // and 8585 become second bases 0, 1 and 2.
    auto makeGroup = [this](QWidget* box, QButtonGroup*& group, std::initializer_list<std::pair<int, const char*>> radios) {
        group = new QButtonGroup(this);
        auto* layout = new QVBoxLayout(box);
        int index = 0;
        for (const auto& [id, text] : radios) {
            auto* r = new QRadioButton(QString::fromUtf8(text), box);
            r->setObjectName(controlName(id));
            group->addButton(r, index++);
            layout->addWidget(r);
        }
    };

    // The series radios sit in a frame that draws nothing.
    auto* seriesBox = new QWidget(this);
    seriesBox->setObjectName(controlName(1109));
    makeGroup(seriesBox, mp_SeriesGroup, {{1000, "Серии KALDOR"}, {1001, "Серии KALDOR2"}});
    mp_FirstBox = new QGroupBox(QStringLiteral("Контроллер"), this);
    mp_FirstBox->setObjectName(controlName(1108));
    makeGroup(mp_FirstBox, mp_FirstBaseGroup,
              {{1002, "4 Входа и 2 Выхода"}, {1003, "6 Входов и 4 Выхода"}, {1010, "12 Входов и 8 Выходов"}});
    mp_SecondBox = new QGroupBox(QStringLiteral("Контроллер"), this);
    mp_SecondBox->setObjectName(controlName(1110));
    makeGroup(mp_SecondBox, mp_SecondBaseGroup,
              {{1006, "8 Входов и 6 Выходов"}, {1007, "15 Входов и 9 Выходов"}, {8585, "6 Входов и 4 Выхода"}});
    mp_ExpansionBox = new QGroupBox(QStringLiteral("Плата расширения "), this);
    mp_ExpansionBox->setObjectName(controlName(8454));
    makeGroup(mp_ExpansionBox, mp_ExpansionGroup, {{1009, "Ни один"}, {1004, "4 Входа"}, {1005, "4 Выхода"}});

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("IDOK"));
    ok->setDefault(true);
    buttons->addButton(QStringLiteral("Отменить"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("IDCANCEL"));
    kal::model::AddHelpButton(buttons, controlName(8455), 0x20000 + 1298);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // The two base groups share one place; only one is shown at a time.
    auto* grid = new QGridLayout(this);
    grid->addWidget(seriesBox, 0, 0);
    grid->addWidget(mp_FirstBox, 0, 1);
    grid->addWidget(mp_SecondBox, 0, 1);
    grid->addWidget(mp_ExpansionBox, 0, 2);
    grid->addWidget(buttons, 1, 0, 1, 3);

    // clicked comes from the user's clicks and not from setChecked. mf_ShowControllerType
    // therefore has to switch the layout and the expansion box itself.
    connect(radio(1000), &QRadioButton::clicked, this, [this] { mf_ShowFirstSeriesLayout(); });
    connect(radio(1001), &QRadioButton::clicked, this, [this] { mf_ShowSecondSeriesLayout(); });
    connect(radio(8585), &QRadioButton::clicked, this, [this] { mf_EnableExpansion(false); });
    connect(radio(1006), &QRadioButton::clicked, this, [this] { mf_EnableExpansion(true); });
    connect(radio(1007), &QRadioButton::clicked, this, [this] { mf_EnableExpansion(true); });
    mf_ShowFirstSeriesLayout();
}

// The callers use the result without a test, so pass only ids of radios the constructor has made;
// another id gives null.
QRadioButton* CZNTControllerTypeDlg::radio(int id) const
{
    return findChild<QRadioButton*>(controlName(id));
}

void CZNTControllerTypeDlg::mf_ShowFirstSeriesLayout()
{
    mp_SecondBox->hide();
    mp_ExpansionBox->hide();
    mp_FirstBox->show();
    mf_FitToLayout();
}

void CZNTControllerTypeDlg::mf_FitToLayout()
{
    // The dialog grows and shrinks with the boxes of the series shown.
    if (layout())
        layout()->activate();
    // The layout was activated just before so that the size hint already leaves out the boxes
    // hidden a moment ago.
    resize(sizeHint());
}

void CZNTControllerTypeDlg::mf_ShowSecondSeriesLayout()
{
    mp_FirstBox->hide();
    mp_SecondBox->show();
    mp_ExpansionBox->show();
    mf_FitToLayout();
}

// Disabling leaves the checked radio checked, so accept still collects an expansion. That does no
// harm for second base 2, which gives type 9 whatever the expansion is.
void CZNTControllerTypeDlg::mf_EnableExpansion(bool enable)
{
    mp_ExpansionBox->setEnabled(enable);
    for (int id : {1009, 1004, 1005})
        radio(id)->setEnabled(enable);
}

void CZNTControllerTypeDlg::mf_Clear(QButtonGroup* group, int id)
{
    QAbstractButton* b = group->button(id);
    if (!b)
        return;
    // An exclusive group does not let its checked button be unchecked, so the rule is lifted for
    // this one call.
    group->setExclusive(false);
    b->setChecked(false);
    group->setExclusive(true);
}

void CZNTControllerTypeDlg::mf_Select(QButtonGroup* group, int id)
{
    if (QAbstractButton* b = group->button(id))
        b->setChecked(true);
}

// Sets the radios of the type's own series and leaves the base radios of the other series alone.
// Type 7 gives base (7 - 3) / 3 = 1 and expansion (7 - 3) % 3 = 1, that is 15/9 with four inputs.
// A type outside 0 to 9 only clears the two series radios.
void CZNTControllerTypeDlg::mf_ShowControllerType(int type)
{
    mf_Clear(mp_SeriesGroup, 0);
    mf_Clear(mp_SeriesGroup, 1);
    const kal::app::ZNTControllerChoice c = kal::app::mfs_ChoiceOfType(type);
    if (c.series == 0) {
        mf_ShowFirstSeriesLayout();
        for (int i = 0; i < 3; ++i)
            if (i != c.firstBase)
                mf_Clear(mp_FirstBaseGroup, i);
        mf_Select(mp_SeriesGroup, 0);
        mf_Select(mp_FirstBaseGroup, c.firstBase);
    } else if (c.series == 1) {
        mf_ShowSecondSeriesLayout();
        for (int i = 0; i < 3; ++i) {
            if (i != c.secondBase)
                mf_Clear(mp_SecondBaseGroup, i);
            if (i != c.expansion)
                mf_Clear(mp_ExpansionGroup, i);
        }
        // A 6/4 base takes no expansion board; the other bases do, also when
        // an earlier 6/4 choice had switched the board off.
        mf_EnableExpansion(c.secondBase != 2);
        mf_Select(mp_ExpansionGroup, c.expansion);
        mf_Select(mp_SeriesGroup, 1);
        mf_Select(mp_SecondBaseGroup, c.secondBase);
    }
}

void CZNTControllerTypeDlg::OnInitDialog()
{
    // showEvent comes again at each show; the guard keeps a later one from overwriting what the
    // user has chosen.
    if (mb_Initialised)
        return;
    mb_Initialised = true;
    int other = CZNTApp::seriesOfType(mi_StartType) == 0 ? 3 : 0;
    CZNTRegistry().mfb_ReadInt(QStringLiteral("SecondLastOrlanControllerType"), &other);
    // The remembered type has to belong to the other series than the start type, or it is replaced
    // by that series' first type. With start type 2 a stored 1 becomes 3; with start type 7 a
    // stored 5 becomes 0.
    if (other < 3 && mi_StartType < 3)
        other = 3;
    else if (other > 2 && mi_StartType > 2)
        other = 0;
    // The order matters: the second call decides which series is checked and visible, while the
    // first only leaves the other series' radios preset for when the user switches over.
    mf_ShowControllerType(other);
    mf_ShowControllerType(mi_StartType);
}

void CZNTControllerTypeDlg::showEvent(QShowEvent* event)
{
    OnInitDialog();
    QDialog::showEvent(event);
}

void CZNTControllerTypeDlg::accept()
{
    // A group without a checked radio gives -1, which mfi_ControllerTypeOf rejects if the chosen
    // series needs that group.
    mi_Series = mp_SeriesGroup->checkedId();
    mi_FirstBase = mp_FirstBaseGroup->checkedId();
    mi_SecondBase = mp_SecondBaseGroup->checkedId();
    mi_Expansion = mp_ExpansionGroup->checkedId();
    QDialog::accept();
}
