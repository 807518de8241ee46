/*
 * Shows a validity period in four disabled text fields, a slider and two step buttons, and lets
 * the user change it. Slider moves and button clicks are turned into a new period by the functions
 * of smsrules and handed to mf_Set, which stores it in m_Period and redraws the controls from it.
 * The owner reads the result through mfC_GetPeriod.
 */
#include "blocks/display/smsperiodbox.h"

#include "platform/codepage.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

using kal::display::ZNTSmsPeriod;

CZNTSmsPeriodBox::CZNTSmsPeriodBox(const ZNTSmsPeriod& period, int sliderId, const QStringList& ticks, QWidget* parent)
    : QWidget(parent)
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    auto field = [this, grid](int id, int column) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QStringLiteral("IDC_%1").arg(id));
        e->setEnabled(false);
        grid->addWidget(e, 0, column);
        return e;
    };
    mp_ValueA = field(IDC_VALUE_A, 0);
    mp_UnitA = field(IDC_UNIT_A, 1);
    mp_ValueB = field(IDC_VALUE_B, 2);
    mp_UnitB = field(IDC_UNIT_B, 3);
    auto* shorter = new QPushButton(QStringLiteral("-"), this);
    shorter->setObjectName(QStringLiteral("IDC_%1").arg(IDC_SHORTER));
    auto* longer = new QPushButton(QStringLiteral("+"), this);
    longer->setObjectName(QStringLiteral("IDC_%1").arg(IDC_LONGER));
    mp_Slider = new QSlider(Qt::Horizontal, this);
    mp_Slider->setObjectName(QStringLiteral("IDC_%1").arg(sliderId));
    // The range must be set before the first mf_Set: a new QSlider ends at 99 and would clamp a
    // position such as 1430.
    mp_Slider->setRange(0, kal::display::kSliderMax);
    mp_Slider->setSingleStep(1);
    mp_Slider->setTickPosition(QSlider::TicksBelow);
    mp_Slider->setTickInterval(kal::display::kSliderMax / 4);
    grid->addWidget(shorter, 1, 0);
    grid->addWidget(mp_Slider, 1, 1, 1, 2);
    grid->addWidget(longer, 1, 3);
    for (int i = 0; i < ticks.size(); ++i)
        grid->addWidget(new QLabel(ticks[i], this), 2, i);
    // A position that already belongs to m_Period is left alone. Recalculating could change the
    // period: 12 hours 30 stands at 745 after a "+" step, but PeriodAtSlider(745) gives 720
    // minutes.
    connect(mp_Slider, &QSlider::valueChanged, this, [this](int position) {
        if (position != m_Period.slider)
            mf_Set(kal::display::PeriodAtSlider(position));
    });
    connect(longer, &QPushButton::clicked, this, [this] { mf_Set(kal::display::StepLonger(m_Period)); });
    connect(shorter, &QPushButton::clicked, this, [this] { mf_Set(kal::display::StepShorter(m_Period)); });
    mf_Set(period);
}

void CZNTSmsPeriodBox::mf_Set(const ZNTSmsPeriod& period)
{
    m_Period = period;
    mp_ValueA->setText(QString::number(period.a));
    mp_UnitA->setText(kal::platform::fromCp1251(kal::display::HourWeekText(period.weeks)));
    mp_ValueB->setText(QString::number(period.b));
    mp_UnitB->setText(kal::platform::fromCp1251(kal::display::MinDayText(period.days)));
    // Without the blocker setValue would emit valueChanged and re-enter the slider handler during
    // the redraw.
    const QSignalBlocker quiet(mp_Slider);
    mp_Slider->setValue(period.slider);
}
