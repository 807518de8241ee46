#pragma once
// The model's message boxes, through the platform's message service: the
// model never shows a widget itself.
#include "platform/messageservice.h"

#include <QString>
#include <functional>

namespace kal::model {

using kal::platform::IdCancel;
using kal::platform::IdNo;
using kal::platform::IdOk;
using kal::platform::IdYes;

// The usual error box of a string id, "%1" replaced by `argument`.
inline int ShowError(unsigned id, const QString& argument = QString())
{
    return kal::platform::ShowMessage(id, kal::platform::MessageIcon::Error, kal::platform::MessageButtons::Ok, argument);
}

} // namespace kal::model
