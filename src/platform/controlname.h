#pragma once
// The object name a dialog gives a control: its resource id, by which the
// dialog's own code and the tests find it.
#include <QString>

namespace kal::platform {

inline QString controlName(int id) { return QStringLiteral("IDC_%1").arg(id); }

} // namespace kal::platform
