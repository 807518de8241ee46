#pragma once
// The font faces the program draws with and its stored files name, mapped to
// families of the font packages the set-up installs. Every place that makes a
// font from a face name goes through this one table, so a text looks the same
// on every machine, whatever other fonts it has.
#include <QString>

namespace kal::platform {

// The families the faces map to: the packages fonts-liberation2 and
// fonts-dejavu-core provide them.
inline constexpr const char* kSansFamily = "Liberation Sans";
inline constexpr const char* kSerifFamily = "Liberation Serif";
inline constexpr const char* kFixedFamily = "Liberation Mono";

// "Times New Roman CYR" -> "Liberation Serif", "Arial CYR" -> "Liberation
// Sans", "LinePrinter" -> "Liberation Mono", ...; a family installed here
// under its own name is kept; any other face -> "Liberation Sans".
QString mapFontFamily(const QString& face);

} // namespace kal::platform
