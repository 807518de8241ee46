/*
 * Supplies building blocks for parameter dialogs: a whole-number entry with optional spin buttons
 * and slider, a row of three time unit radios, and helpers for tab order, range messages and unit
 * texts. In the entry the text field holds the value. Spin buttons and slider write into it, a
 * change of text moves the slider, and mfo_Value parses the text when asked. Signals of the field
 * are blocked where a write must not come back as typing.
 */
#include "blocks/logic/timerkit.h"

#include "model/helpbutton.h"
#include "model/spinrange.h"
#include "model/typinglimit.h"
#include "platform/strings.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QGridLayout>
#include <QLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QSlider>

#include <algorithm>
#include <QToolButton>
#include <QVBoxLayout>

namespace kal::logic {

namespace {

// The slider ends at 100 whatever the entry's maximum is; a larger value just parks it at the end.
constexpr int kSliderEnd = 100;

} // namespace

QString ControlName(int id)
{
    return QStringLiteral("IDC_%1").arg(id);
}

void AddHelpButton(QDialogButtonBox* buttons, int id, int context)
{
    if (QPushButton* cancel = buttons->button(QDialogButtonBox::Cancel))
        cancel->setText(QStringLiteral("Отменить"));
    kal::model::AddHelpButton(buttons, ControlName(id), context);
}

void SetTabOrderByLayout(QWidget* dialog)
{
    // Before the first show the controls may not have been placed yet, and the sort below needs
    // their real positions.
    if (dialog->layout())
        dialog->layout()->activate();
    std::vector<std::pair<QPoint, QWidget*>> controls;
    for (QWidget* w : dialog->findChildren<QWidget*>()) {
        // isVisibleTo also works while the dialog itself is still hidden. A control with a focus
        // proxy hands its focus on, so it gets no place of its own.
        if (!(w->focusPolicy() & Qt::TabFocus) || !w->isVisibleTo(dialog) || w->focusProxy())
            continue;
        // Controls can sit in nested widgets, so positions are brought into the dialog's
        // coordinates before they are compared.
        controls.push_back({w->mapTo(dialog, QPoint(0, 0)), w});
    }
    // Controls whose tops lie within a few pixels share a row.
    std::stable_sort(controls.begin(), controls.end(), [](const auto& a, const auto& b) {
        if (std::abs(a.first.y() - b.first.y()) > 6)
            return a.first.y() < b.first.y();
        return a.first.x() < b.first.x();
    });
    for (size_t i = 1; i < controls.size(); ++i)
        QWidget::setTabOrder(controls[i - 1].second, controls[i].second);
}

void ShowRangeMessage(QLineEdit* edit, int minimum, int maximum)
{
    kal::model::ShowRangeMessage(minimum, maximum);
    if (edit) {
        // Focus and selection come after the message, so the next key typed replaces the rejected
        // text.
        edit->setFocus();
        edit->selectAll();
    }
}

// ---------------------------------------------------------------- spin

CZNTSpinButtons::CZNTSpinButtons(int id, QLineEdit* buddy, int minimum, int maximum, QWidget* parent)
    : QWidget(parent), mp_Buddy(buddy), mi_Min(minimum), mi_Max(maximum)
{
    setObjectName(ControlName(id));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto make = [this, layout](Qt::ArrowType arrow, int delta) {
        auto* button = new QToolButton(this);
        button->setArrowType(arrow);
        // A held button keeps emitting clicked, so the value runs on until release.
        button->setAutoRepeat(true);
        // Keeps focus in the text field and keeps the arrows out of SetTabOrderByLayout.
        button->setFocusPolicy(Qt::NoFocus);
        button->setFixedSize(16, 11);
        connect(button, &QToolButton::clicked, this, [this, delta] { mf_Step(delta); });
        layout->addWidget(button);
    };
    make(Qt::UpArrow, 1);
    make(Qt::DownArrow, -1);
}

// Text that is not a number counts as the minimum before the step. With a range of 1 to 99, an
// empty field goes to 2 on up and to 1 on down, and 99 stays 99 on up.
void CZNTSpinButtons::mf_Step(int delta)
{
    bool ok = false;
    const qint64 now = mp_Buddy->text().toLongLong(&ok);
    const qint64 next = std::clamp<qint64>((ok ? now : mi_Min) + delta, mi_Min, mi_Max);
    mp_Buddy->setText(QString::number(next));
}

// ---------------------------------------------------------------- count entry

CZNTCountEntry::CZNTCountEntry(const ZNTCountEntrySpec& spec, QWidget* parent) : QObject(parent), m_Spec(spec)
{
    mp_Edit = new QLineEdit(parent);
    mp_Edit->setObjectName(ControlName(spec.editId));
    // The pattern accepts an empty field, and a lone minus where negatives are allowed, so a
    // number can be typed step by step. The range is checked elsewhere.
    const QString pattern = spec.minimum < 0 ? QStringLiteral("-?\\d*") : QStringLiteral("\\d*");
    mp_Edit->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), mp_Edit));
    if (spec.limitLength)
        kal::model::LimitTyping(mp_Edit, spec.maxLength);
    // An id of 0 leaves the control out, here and for the slider, so later code tests both
    // pointers.
    if (spec.spinId)
        mp_Spin = new CZNTSpinButtons(spec.spinId, mp_Edit, spec.minimum, spec.maximum, parent);
    if (spec.sliderId) {
        mp_Slider = new QSlider(Qt::Horizontal, parent);
        mp_Slider->setObjectName(ControlName(spec.sliderId));
        mp_Slider->setRange(0, kSliderEnd);
        mp_Slider->setSingleStep(1);
        mp_Slider->setPageStep(10);
        // actionTriggered reports the user's moves but not setValue, so a slider moved by code
        // does not write back into the text.
        connect(mp_Slider, &QSlider::actionTriggered, this, [this](int action) {
            // The final release changes nothing: the value follows the moves.
            if (action != QAbstractSlider::SliderNoAction)
                mf_OnSliderAction();
        });
    }
    mp_Range = new QLabel(QStringLiteral("(от %1 до %2)").arg(spec.minimum).arg(spec.maximum), parent);
    // textChanged, unlike textEdited, also fires for the setText of the spin buttons.
    connect(mp_Edit, &QLineEdit::textChanged, this, &CZNTCountEntry::mf_OnTextChanged);
}

// An entry with a slider fills two grid rows, row and row + 1, so the caller has to leave the
// second one free.
void CZNTCountEntry::mf_AddTo(QGridLayout* grid, int row, const QString& label, const QString& unitText)
{
    auto* line = new QHBoxLayout;
    if (!label.isEmpty()) {
        auto* caption = new QLabel(label, mp_Edit->parentWidget());
        caption->setBuddy(mp_Edit);
        line->addWidget(caption);
    }
    line->addWidget(mp_Edit);
    if (mp_Spin)
        line->addWidget(mp_Spin);
    mp_Unit = new QLabel(unitText, mp_Edit->parentWidget());
    mp_Unit->setVisible(!unitText.isEmpty());
    line->addWidget(mp_Unit);
    line->addWidget(mp_Range);
    line->addStretch(1);
    grid->addLayout(line, row, 0);
    if (mp_Slider)
        grid->addWidget(mp_Slider, row + 1, 0);
}

void CZNTCountEntry::mf_SetValue(qint64 value)
{
    // A stored value is shown as it is; only typing is checked.
    {
        // Unblocked, the change would reach mf_OnTextChanged, which could show a range message and
        // report the value as typed.
        const QSignalBlocker block(mp_Edit);
        kal::model::SetWholeText(mp_Edit, QString::number(value));
    }
    // Set by hand because the blocked signal does not move the slider.
    if (mp_Slider)
        mp_Slider->setValue(int(std::clamp<qint64>(value, 0, kSliderEnd)));
}

// Empty, unreadable and out-of-range text all give no value. The range is tested in 64 bits,
// before the narrowing to int.
std::optional<int> CZNTCountEntry::mfo_Value() const
{
    bool ok = false;
    const qint64 value = mp_Edit->text().toLongLong(&ok);
    if (!ok || value < m_Spec.minimum || value > m_Spec.maximum)
        return std::nullopt;
    return int(value);
}

bool CZNTCountEntry::mfb_Validate() const
{
    if (mfo_Value())
        return true;
    ShowRangeMessage(mp_Edit, m_Spec.minimum, m_Spec.maximum);
    return false;
}

void CZNTCountEntry::mf_SetEnabled(bool enabled)
{
    for (QWidget* w : {static_cast<QWidget*>(mp_Edit), static_cast<QWidget*>(mp_Spin), static_cast<QWidget*>(mp_Slider)})
        if (w)
            w->setEnabled(enabled);
}

void CZNTCountEntry::mf_OnTextChanged(const QString& text)
{
    // Without a slider every change is reported, even an empty field, and no range message appears
    // while typing.
    if (!mp_Slider) {
        Q_EMIT valueTyped();
        return;
    }
    // An unfinished number raises neither a message nor valueTyped; mb_EmptyKeepsSlider decides
    // whether the slider drops to 0.
    if (text.isEmpty() || text == QLatin1String("-")) {
        if (!mb_EmptyKeepsSlider)
            mp_Slider->setValue(0);
        return;
    }
    const qint64 value = text.toLongLong();
    // A rejected value stays in the field, but the slider does not follow and nothing is reported.
    if (mb_CheckTyping && (value < m_Spec.minimum || value > m_Spec.maximum)) {
        ShowRangeMessage(mp_Edit, m_Spec.minimum, m_Spec.maximum);
        return;
    }
    // With a range of 0 to 999, typing 250 puts the slider at 100 while the text keeps 250.
    mp_Slider->setValue(int(std::clamp<qint64>(value, 0, kSliderEnd)));
    Q_EMIT valueTyped();
}

// Reads sliderPosition because the slider's value is not yet updated when actionTriggered arrives.
void CZNTCountEntry::mf_OnSliderAction()
{
    // A count that starts at 1 takes 1 from the slider's 0.
    const int position = int(std::max<qint64>(mp_Slider->sliderPosition(), std::min<qint64>(m_Spec.minimum, kSliderEnd)));
    // With the signal blocked, the move is reported once, by the emit below, and skips the typing
    // checks.
    const QSignalBlocker block(mp_Edit);
    mp_Edit->setText(QString::number(position));
    Q_EMIT valueTyped();
}

// ---------------------------------------------------------------- unit radios

CZNTUnitRadios::CZNTUnitRadios(const int ids[3], int base, QWidget* parent) : QObject(parent), mi_Base(base)
{
    mp_Box = new QWidget(parent);
    auto* layout = new QHBoxLayout(mp_Box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("Единица времени"), mp_Box));
    mp_Group = new QButtonGroup(this);
    static const char* const texts[3] = {"10ms", "100ms", "1s"};
    for (int i = 0; i < 3; ++i) {
        mp_Radios[i] = new QRadioButton(QString::fromLatin1(texts[i]), mp_Box);
        mp_Radios[i]->setObjectName(ControlName(ids[i]));
        mp_Group->addButton(mp_Radios[i], i);
        layout->addWidget(mp_Radios[i]);
    }
    layout->addStretch(1);
    // Radios are numbered 0 to 2 inside the group and the base is added on the way out: with base
    // 1 the third one reports 3. idClicked follows user clicks, so mf_SetCode does not trigger it.
    connect(mp_Group, &QButtonGroup::idClicked, this, [this](int index) { Q_EMIT clicked(index + mi_Base); });
}

// With base 1, code 2 selects "100ms". Code 5 lies outside and selects "1s" if elseLast is set,
// otherwise the selection stays.
void CZNTUnitRadios::mf_SetCode(int code, bool elseLast)
{
    const int index = code - mi_Base;
    if (index >= 0 && index < 3)
        mp_Radios[index]->setChecked(true);
    else if (elseLast)
        mp_Radios[2]->setChecked(true);
}

// Returns -1 while no radio is checked.
int CZNTUnitRadios::mfi_Code() const
{
    const int index = mp_Group->checkedId();
    return index < 0 ? -1 : index + mi_Base;
}

void CZNTUnitRadios::mf_SetEnabled(bool enabled)
{
    for (QRadioButton* radio : mp_Radios)
        radio->setEnabled(enabled);
}

// Takes codes counted from 1, whatever base the radios use: 1 to 3 load strings 61777 to 61779,
// other codes give an empty text.
QString CurrentValueUnitText(int codeOf123)
{
    if (codeOf123 < 1 || codeOf123 > 3)
        return QString();
    return kal::platform::LoadString(unsigned(61776 + codeOf123));
}

} // namespace kal::logic
