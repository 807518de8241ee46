#pragma once
// The string table: user-interface texts by numeric id.
#include <QString>

namespace kal::platform {

// Text of string id `id`; an empty string when the table has no such id.
QString LoadString(unsigned id);

// Menu item text and status-bar prompt of a command id (empty when unknown).
QString LoadMenuText(unsigned commandId);
QString LoadCommandStatusText(unsigned commandId);

} // namespace kal::platform
