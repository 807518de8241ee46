// The analog value dialog: a new current value for a gain block (any 16-bit
// value) or an analog input signal (the range of its sensor, with a slider).
// The caller writes it to the running controller; the item takes it only
// once the controller did.
#include "blocks/analog/analogdialog.h"
#include "blocks/analog/analogvalueui.h"

#include "blocks/analog/gain.h"
#include "blocks/logic/logicdialogs.h"
#include "blocks/logic/timerkit.h"
#include "kinds/typecodes.h"
#include "model/typinglimit.h"
#include "platform/strings.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

using kal::logic::ControlName;

CZNTAnalogValueDlg::CZNTAnalogValueDlg(const CZNTBlockItem& item, int value, QWidget* parent)
    : QDialog(parent), m_Range(kal::analog::AnalogValueRange(item)), mi_Value(value)
{
    const bool gain = item.IsA() == TypeCode::Gain;
    setObjectName(QStringLiteral("IDD_2026"));
    setWindowTitle(kal::platform::LoadString(m_Range.stringId));
    auto* layout = new QVBoxLayout(this);
    auto* prompt = new QLabel(QStringLiteral("Введите значение коэффициента усиления аналогового сигнала"), this);
    prompt->setObjectName(ControlName(8217));
    prompt->setVisible(gain);
    layout->addWidget(prompt);
    auto* row = new QHBoxLayout;
    mp_Edit = new QLineEdit(QString::number(value), this);
    mp_Edit->setObjectName(ControlName(8140));
    kal::model::LimitTyping(mp_Edit, gain ? 6 : 4);
    row->addWidget(mp_Edit);
    mp_Slider = new QSlider(Qt::Horizontal, this);
    mp_Slider->setObjectName(ControlName(8216));
    mp_Slider->setSingleStep(1);
    if (m_Range.tested)
        mp_Slider->setRange(m_Range.low, m_Range.high);
    mp_Slider->setValue(value);
    mp_Slider->setVisible(!gain);
    row->addWidget(mp_Slider);
    layout->addLayout(row);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("IDOK"));
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    kal::logic::AddHelpButton(buttons, 8130, 0x20000 + 2026);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    connect(mp_Edit, &QLineEdit::textEdited, this, &CZNTAnalogValueDlg::mf_OnTextEdited);
    connect(mp_Slider, &QSlider::actionTriggered, this, [this](int action) {
        if (action == QAbstractSlider::SliderNoAction)
            return;
        mi_Value = mp_Slider->sliderPosition();
        const QSignalBlocker block(mp_Edit);
        kal::model::SetWholeText(mp_Edit, QString::number(mi_Value));
    });
    mp_Edit->setFocus();
    mp_Edit->selectAll();
}

bool CZNTAnalogValueDlg::mfb_ReadValue(int& value)
{
    bool ok = false;
    const int typed = mp_Edit->text().trimmed().toInt(&ok);
    if (!ok || (m_Range.tested && (typed < m_Range.low || typed > m_Range.high))) {
        kal::logic::ShowRangeMessage(mp_Edit, m_Range.tested ? m_Range.low : -32768,
                                     m_Range.tested ? m_Range.high : 32767);
        return false;
    }
    value = typed;
    return true;
}

void CZNTAnalogValueDlg::mf_OnTextEdited(const QString& text)
{
    if (text.isEmpty()) {
        mi_Value = 0;
        mp_Slider->setValue(0);
        return;
    }
    // A sign typed first waits for its digits where the range is signed.
    if (m_Range.signedEntry && (text.startsWith(QLatin1Char('+')) || text == QLatin1String("-")))
        return;
    int value = 0;
    if (!mfb_ReadValue(value))
        return;
    mi_Value = value;
    mp_Slider->setValue(value);
}

void CZNTAnalogValueDlg::accept()
{
    int value = 0;
    if (!mfb_ReadValue(value))
        return;
    mi_Value = value;
    QDialog::accept();
}

bool CZNTAnalogValueUi::mfb_AskAnalogValue(CZNTBlockItem* item, int& value)
{
    return kal::analog::AskAnalogValue(item, value);
}

void CZNTAnalogValueUi::mf_AnalogValueTaken(CZNTBlockItem* item)
{
    if (item)
        CZNTFuncGain::ms_RefreshReaders(item->mfpC_GetDocument());
}

namespace kal::analog {

bool AskAnalogValue(CZNTBlockItem* item, int& value)
{
    if (!item)
        return false;
    CZNTAnalogValueDlg dialog(*item, value);
    if (CZNTLogicParamDialogs::ms_Exec(dialog) != QDialog::Accepted)
        return false;
    value = dialog.mfi_GetValue();
    // The item shows the entered value at once, and the word blocks that
    // read it follow; the opener writes it to the controller afterwards and
    // a refused write leaves it so.
    item->mf_SetAnalogValue(value);
    CZNTFuncGain::ms_RefreshReaders(item->mfpC_GetDocument());
    return true;
}

} // namespace kal::analog
