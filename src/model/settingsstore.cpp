/*
 * Moves named application settings between the model and a kal::platform::SettingsStore made
 * afresh in each call, with text as code page 1251 bytes on the model's side and a grid spread
 * over three fixed names.
 */
#include "model/settingsstore.h"

#include "model/grid.h"
#include "platform/codepage.h"
#include "platform/settings.h"

namespace kal::model {

int CZNTSettings::mfi_ReadInt(const char* name, int fallback)
{
    // The result of the read is not checked, so the fallback has to be in place beforehand.
    int value = fallback;
    kal::platform::SettingsStore().ReadInt(QLatin1String(name), value);
    return value;
}

void CZNTSettings::mf_WriteInt(const char* name, int value)
{
    // A negative number is stored as its unsigned 32-bit pattern: -1 becomes 4294967295.
    kal::platform::SettingsStore().WriteInt(QLatin1String(name), quint32(value));
}

QByteArray CZNTSettings::mfC_ReadString(const char* name, int bufferSize, const QByteArray& fallback)
{
    QString text;
    if (!kal::platform::SettingsStore().ReadString(QLatin1String(name), text, bufferSize))
        return fallback;
    return kal::platform::toCp1251(text);
}

void CZNTSettings::mf_WriteString(const char* name, const QByteArray& value)
{
    kal::platform::SettingsStore().WriteString(QLatin1String(name), kal::platform::fromCp1251(value));
}

void CZNTSettings::mf_ReadGrid(CZNTGrid& grid)
{
    kal::platform::SettingsStore store;
    int checked = 1, horz = 8, vert = 8;
    store.ReadInt(QStringLiteral("GridChecked"), checked);
    store.ReadInt(QStringLiteral("HorzSpace"), horz);
    store.ReadInt(QStringLiteral("VertSpace"), vert);
    grid.mb_GridChecked = checked;
    grid.mi_HorzSpace = horz;
    grid.mi_VertSpace = vert;
    // mf_WriteGrid does not store this flag, so a read sets it whatever the grid held before.
    grid.mb_ShowGrid = 1;
}

void CZNTSettings::mf_WriteGrid(const CZNTGrid& grid)
{
    kal::platform::SettingsStore store;
    store.WriteInt(QStringLiteral("GridChecked"), quint32(grid.mb_GridChecked));
    store.WriteInt(QStringLiteral("HorzSpace"), quint32(grid.mi_HorzSpace));
    store.WriteInt(QStringLiteral("VertSpace"), quint32(grid.mi_VertSpace));
}

} // namespace kal::model
