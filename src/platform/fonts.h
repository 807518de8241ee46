#pragma once
// The font families the program's stored settings and printouts name, mapped
// to families installed here. Every place that makes a font from a stored
// face name goes through this one table.
#include <QString>

namespace kal::platform {

// "Times New Roman CYR" -> "Liberation Serif", "Arial" -> "Liberation Sans",
// ...; other names are kept.
QString mapFontFamily(const QString& face);

} // namespace kal::platform
