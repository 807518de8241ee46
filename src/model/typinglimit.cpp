#include "model/typinglimit.h"

#include <QLineEdit>
#include <QVariant>

#include <algorithm>

namespace kal::model {

namespace {

constexpr char kLimitProperty[] = "kalTypingLimit";

// The longest text the edit may hold now: the limit, or the text it has.
void fitMaxLength(QLineEdit* edit, int length)
{
    edit->setMaxLength(std::max(edit->property(kLimitProperty).toInt(), length));
}

} // namespace

void LimitTyping(QLineEdit* edit, int limit)
{
    const bool limited = edit->property(kLimitProperty).isValid();
    edit->setProperty(kLimitProperty, limit);
    fitMaxLength(edit, int(edit->text().size()));
    // Deleting from a text longer than the limit lowers the ceiling with it.
    if (!limited)
        QObject::connect(edit, &QLineEdit::textEdited, edit,
                         [edit](const QString& text) { fitMaxLength(edit, int(text.size())); });
}

void SetWholeText(QLineEdit* edit, const QString& text)
{
    if (edit->property(kLimitProperty).isValid())
        fitMaxLength(edit, int(text.size()));
    edit->setText(text);
}

} // namespace kal::model
