// The gain block's dialog: numerator, denominator, offset and clamps, and
// the plot of the transfer line with its scale slider.
#include "blocks/analog/analogdialog.h"

#include "blocks/logic/logicdialogs.h"
#include "blocks/logic/timerkit.h"
#include "kinds/typecodes.h"
#include "platform/messageservice.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>

using kal::analog::ZNTGainPlotInput;
using kal::logic::ControlName;

// The drawing area: both axes through the centre, the transfer line in red.
class CZNTGainPlotFrame : public QFrame {
public:
    // Shows the line for the last numbers handed to mf_SetInput and keeps nothing else between
    // paints.
    explicit CZNTGainPlotFrame(QWidget* parent) : QFrame(parent)
    {
        setObjectName(ControlName(8016));
        setFrameShape(QFrame::Box);
        setMinimumSize(200, 200);
        // A disabled frame takes no mouse or keyboard input but still paints.
        setEnabled(false);
    }
    void mf_SetInput(const ZNTGainPlotInput& input)
    {
        // The frame keeps its own copy, so a change to the dialog's m_Plotted shows up once
        // mf_Replot hands it over; update() queues the repaint.
        m_Input = input;
        update();
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QFrame::paintEvent(event);
        const int w = contentsRect().width(), h = contentsRect().height();
        QPainter painter(this);
        // The plot's points count from the corner inside the frame's border, so the origin moves
        // there. The clip cuts off the parts of the line that a larger scale pushes out of the
        // area.
        painter.translate(contentsRect().topLeft());
        painter.setClipRect(0, 0, w, h);
        painter.setPen(Qt::black);
        painter.drawLine(w / 2, 0, w / 2, h);
        painter.drawLine(0, h / 2, w, h / 2);
        // Computed at each paint from the frame's present size, so the line still fits after a
        // resize.
        const kal::analog::ZNTGainPlot plot = kal::analog::ComputeGainPlot(m_Input, w, h);
        painter.setPen(QPen(QColor(255, 0, 0), 1));
        painter.drawPolyline(plot.line.data(), int(plot.line.size()));
    }

private:
    ZNTGainPlotInput m_Input;
};

CZNTFuncGainDlg::CZNTFuncGainDlg(CZNTAnalogBlock* block) : CZNTAnalogParamDlg(block, *kal::analog::DialogSpecOf(TypeCode::Gain))
{
    const std::vector<qint32> p = mi_Params;
    // The five numbers come in the order numerator, denominator, offset, upper clamp, lower clamp;
    // the scale starts at 1, the slider's lowest position.
    m_Plotted = {p[0], p[1], p[2], p[3], p[4], 1};
    // Creates the labels, the frame and the scale edit that mf_Replot writes to, so it has to run
    // first.
    mf_BuildPlot();
    mf_Replot();
}

void CZNTFuncGainDlg::mf_BuildPlot()
{
    auto* box = new QGroupBox(QStringLiteral("Диаграмма"), this);
    auto* grid = new QGridLayout(box);
    mp_Top = new QLabel(box);
    mp_Top->setObjectName(ControlName(8180));
    mp_Bottom = new QLabel(box);
    mp_Bottom->setObjectName(ControlName(8183));
    mp_Frame = new CZNTGainPlotFrame(box);
    grid->addWidget(mp_Top, 0, 0, Qt::AlignTop | Qt::AlignRight);
    grid->addWidget(new QLabel(QStringLiteral("y"), box), 0, 1, Qt::AlignHCenter);
    grid->addWidget(new QLabel(QStringLiteral("-x"), box), 1, 0, Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(mp_Frame, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("x"), box), 1, 2, Qt::AlignLeft | Qt::AlignVCenter);
    grid->addWidget(mp_Bottom, 2, 0, Qt::AlignBottom | Qt::AlignRight);
    grid->addWidget(new QLabel(QStringLiteral("-y"), box), 2, 1, Qt::AlignHCenter);

    auto* scaleBox = new QGroupBox(QStringLiteral("Масштаб/шкала"), box);
    scaleBox->setObjectName(ControlName(8184));
    auto* row = new QHBoxLayout(scaleBox);
    mp_Scale = new QSlider(Qt::Horizontal, scaleBox);
    mp_Scale->setObjectName(ControlName(8181));
    // Moves the slider from Qt's initial 0 to 1, in step with m_Plotted.scale. The connect to
    // OnScale stays further down, or this change would call the slot before mp_ScaleEdit exists.
    mp_Scale->setRange(1, 10);
    mp_Scale->setSingleStep(1);
    mp_ScaleEdit = new QLineEdit(QStringLiteral("1"), scaleBox);
    mp_ScaleEdit->setObjectName(ControlName(8182));
    mp_ScaleEdit->setReadOnly(true);
    mp_ScaleEdit->setMaximumWidth(40);
    row->addWidget(mp_Scale);
    row->addWidget(mp_ScaleEdit);
    grid->addWidget(scaleBox, 3, 0, 1, 3);

    auto* draw = new QPushButton(QStringLiteral("Рисовать"), box);
    draw->setObjectName(ControlName(8013));
    // Keeps Enter in a dialog field from pressing this button.
    draw->setAutoDefault(false);
    grid->addWidget(draw, 4, 0, 1, 3, Qt::AlignRight);
    connect(draw, &QPushButton::clicked, this, &CZNTFuncGainDlg::OnButDrwgrf);
    connect(mp_Scale, &QSlider::valueChanged, this, &CZNTFuncGainDlg::OnScale);
    mfp_GetBodyLayout()->addWidget(box);
}

void CZNTFuncGainDlg::mf_Replot()
{
    // The fixed 200 x 200 matters to the points alone, which are dropped here: the labels depend
    // on the numbers and the scale, and the frame computes its own points.
    const kal::analog::ZNTGainPlot plot = kal::analog::ComputeGainPlot(m_Plotted, 200, 200);
    mp_Top->setText(plot.top);
    mp_Bottom->setText(plot.bottom);
    mp_Frame->mf_SetInput(m_Plotted);
    mp_ScaleEdit->setText(QString::number(m_Plotted.scale));
}

// Validates the five entries in order and stops at the first that fails, leaving out untouched. An
// entry without a value counts as 0. The scale is not an entry; it is carried over from m_Plotted.
bool CZNTFuncGainDlg::mfb_ReadEntries(ZNTGainPlotInput& out)
{
    int values[5] = {};
    for (int i = 0; i < 5; ++i) {
        kal::logic::CZNTCountEntry* entry = mfp_Number(i);
        if (!entry->mfb_Validate())
            return false;
        values[i] = int(entry->mfo_Value().value_or(0));
    }
    out = {values[0], values[1], values[2], values[3], values[4], m_Plotted.scale};
    return true;
}

void CZNTFuncGainDlg::OnButDrwgrf()
{
    ZNTGainPlotInput edited;
    if (!mfb_ReadEntries(edited))
        return;
    // Crossed clamps are reported and the last accepted numbers stay in m_Plotted; equal clamps
    // are accepted.
    if (edited.upper < edited.lower)
        kal::platform::ShowMessage(13269);
    else
        m_Plotted = edited;
    // Returning here skips mf_Replot, so the labels and the frame keep showing the previous plot.
    if (m_Plotted.denominator == 0) {
        kal::platform::ShowMessage(13136, kal::platform::MessageIcon::Error);
        return;
    }
    mf_Replot();
}

void CZNTFuncGainDlg::OnScale(int position)
{
    // The setValue calls below would emit valueChanged and enter this slot again.
    const QSignalBlocker block(mp_Scale);
    ZNTGainPlotInput edited;
    if (!mfb_ReadEntries(edited)) {
        // Puts the slider back to the scale still plotted, since the new position is refused.
        mp_Scale->setValue(m_Plotted.scale);
        return;
    }
    if (edited.upper < edited.lower) {
        kal::platform::ShowMessage(13269);
        mp_Scale->setValue(m_Plotted.scale);
        return;
    }
    if (edited.upper == edited.lower) {
        // A flat line looks the same at every scale.
        mp_Scale->setValue(1);
        m_Plotted.scale = 1;
        mf_Replot();
        return;
    }
    // Stored before the call, because OnButDrwgrf reads the entries again and takes the scale from
    // m_Plotted.
    m_Plotted.scale = position;
    OnButDrwgrf();
}

// Tests mi_Params, not the entries, with the same two messages as the plot: a zero denominator
// first, then an upper clamp below the lower one. Equal clamps pass.
bool CZNTFuncGainDlg::mfb_CheckParams()
{
    if (mi_Params[1] == 0) {
        kal::platform::ShowMessage(13136, kal::platform::MessageIcon::Error);
        return false;
    }
    if (mi_Params[3] < mi_Params[4]) {
        kal::platform::ShowMessage(13269);
        return false;
    }
    return true;
}
