#pragma once
// The refusal of a text longer than its field, shown by the dialogs that check
// a length on OK rather than stop the typing.
#include "platform/messageservice.h"

namespace kal::platform {

inline int ShowTooLong(int limit, MessageIcon icon = MessageIcon::Warning)
{
    return ShowMessageText(QStringLiteral("Введите не более %1 символов.").arg(limit), icon);
}

} // namespace kal::platform
