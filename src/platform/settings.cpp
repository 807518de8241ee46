#include "platform/settings.h"

#include <QLocale>
#include <QSettings>

namespace kal::platform {
namespace {

QSettings* openSettings()
{
    return new QSettings(QSettings::IniFormat, QSettings::UserScope,
                         QStringLiteral("Morvik"), QStringLiteral("Kaldor-Soft"));
}

// The values shared by the stores of the open batches. Each thread has its
// own: a store made on a worker while the GUI thread's batch lives opens
// the file for itself instead of sharing the batch's values across threads.
struct OpenBatch {
    int depth = 0;
    QSettings* settings = nullptr;
};

OpenBatch& openBatch()
{
    static thread_local OpenBatch batch;
    return batch;
}

} // namespace

SettingsBatch::SettingsBatch()
{
    OpenBatch& batch = openBatch();
    if (batch.depth++ == 0)
        batch.settings = openSettings();
}

SettingsBatch::~SettingsBatch()
{
    OpenBatch& batch = openBatch();
    if (--batch.depth == 0) {
        // Deleting the settings writes what changed; a batch that only read
        // (the start) leaves the file alone.
        delete batch.settings;
        batch.settings = nullptr;
    }
}

SettingsStore::SettingsStore(const QString& group)
    : m_settings(openBatch().settings ? openBatch().settings : openSettings()),
      m_ownsSettings(openBatch().settings == nullptr),
      m_group(group)
{
}

SettingsStore::~SettingsStore()
{
    if (m_ownsSettings)
        delete m_settings; // writes what changed, and only then
}

bool SettingsStore::writeValue(const QString& name, const QVariant& value)
{
    if (name.isEmpty())
        return false;
    m_settings->beginGroup(m_group);
    // A value written again unchanged leaves the file alone.
    if (m_settings->value(name) != value)
        m_settings->setValue(name, value);
    m_settings->endGroup();
    return m_settings->status() == QSettings::NoError;
}

QVariant SettingsStore::readValue(const QString& name) const
{
    m_settings->beginGroup(m_group);
    const QVariant v = m_settings->value(name);
    m_settings->endGroup();
    return v;
}

bool SettingsStore::WriteString(const QString& name, const QString& text)
{
    return writeValue(name, QVariant(text));
}

bool SettingsStore::ReadString(const QString& name, QString& text, int bufferSize)
{
    const QVariant v = readValue(name);
    if (!v.isValid())
        return false;
    const QString value = v.toString();
    if (bufferSize <= 0 || value.size() >= bufferSize)
        return false;
    text = value;
    return true;
}

bool SettingsStore::WriteInt(const QString& name, quint32 value)
{
    return writeValue(name, QVariant(QString::number(value)));
}

bool SettingsStore::ReadInt(const QString& name, quint32& value)
{
    const QVariant v = readValue(name);
    if (!v.isValid())
        return false;
    // A value that is not a whole number is not a DWORD.
    bool ok = false;
    const quint32 parsed = v.toString().trimmed().toUInt(&ok);
    if (!ok)
        return false;
    value = parsed;
    return true;
}

bool SettingsStore::ReadInt(const QString& name, int& value)
{
    quint32 raw = 0;
    if (!ReadInt(name, raw))
        return false;
    value = int(raw);
    return true;
}

QString SettingsStore::stringOr(const QString& name, const QString& fallback, int bufferSize)
{
    QString text = fallback;
    ReadString(name, text, bufferSize);
    return text;
}

quint32 SettingsStore::intOr(const QString& name, quint32 fallback)
{
    quint32 value = fallback;
    ReadInt(name, value);
    return value;
}

bool SettingsStore::Remove(const QString& name)
{
    m_settings->beginGroup(m_group);
    const bool had = m_settings->contains(name);
    if (had)
        m_settings->remove(name);
    m_settings->endGroup();
    return had;
}

QString settingsFilePath()
{
    // A new settings object would write the batch's values out at once.
    if (const QSettings* batch = openBatch().settings)
        return batch->fileName();
    QSettings s(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Morvik"), QStringLiteral("Kaldor-Soft"));
    return s.fileName();
}

int DateFormatOfPattern(const QString& shortDatePattern)
{
    const QString p = shortDatePattern.trimmed();
    if (p.isEmpty())
        return 1;
    const QChar first = p.at(0).toLower();
    if (first == QLatin1Char('d'))
        return 1;
    if (first == QLatin1Char('y'))
        return 0;
    return 2;
}

int DefaultDateFormat()
{
    return DateFormatOfPattern(QLocale::system().dateFormat(QLocale::ShortFormat));
}

} // namespace kal::platform
