#include "platform/fonts.h"

namespace kal::platform {

QString mapFontFamily(const QString& face)
{
    // Metric-compatible families first: texts keep the widths they were
    // laid out for.
    static const struct { const char* prefix; const char* family; } table[] = {
        {"Times New Roman", "Liberation Serif"}, {"TimesNewRoman", "Liberation Serif"},
        {"Arial", "Liberation Sans"},            {"MS Sans Serif", "Liberation Sans"},
        {"Courier New", "Liberation Mono"},      {"Courier", "Liberation Mono"},
    };
    const QString trimmed = face.trimmed();
    for (const auto& entry : table)
        if (trimmed.startsWith(QLatin1String(entry.prefix), Qt::CaseInsensitive))
            return QString::fromLatin1(entry.family);
    return trimmed;
}

} // namespace kal::platform
