#pragma once
// The storage period of short messages as both SMS dialogs show it: the
// period read-only in four fields (value and unit of hours or weeks, value
// and unit of minutes or days), a slider over the whole range and the "-"
// and "+" buttons that walk the ladder of periods.
#include "blocks/display/smsrules.h"

#include <QWidget>

class QLineEdit;
class QSlider;

class CZNTSmsPeriodBox : public QWidget {
    Q_OBJECT
public:
    enum ControlId { IDC_VALUE_A = 8483, IDC_UNIT_A = 8482, IDC_VALUE_B = 8481, IDC_UNIT_B = 8480, IDC_SHORTER = 8479,
                     IDC_LONGER = 8478 };

    CZNTSmsPeriodBox(const kal::display::ZNTSmsPeriod& period, int sliderId, const QStringList& ticks,
                     QWidget* parent = nullptr);
    const kal::display::ZNTSmsPeriod& mfC_GetPeriod() const { return m_Period; }

private:
    void mf_Set(const kal::display::ZNTSmsPeriod& period);

    kal::display::ZNTSmsPeriod m_Period;
    QLineEdit *mp_ValueA = nullptr, *mp_UnitA = nullptr, *mp_ValueB = nullptr, *mp_UnitB = nullptr;
    QSlider* mp_Slider = nullptr;
};
