#pragma once
// The settings store in place of the registry: the program's values under
// organisation "Morvik", application "Kaldor-Soft", by default in group "App".
//
// Writes reach the file once per store (when it goes) or, while a
// SettingsBatch lives, once when the outermost batch ends; never once per
// value.
//
// Reads follow the registry's rules: a read that fails (value missing, of the
// wrong kind, or too long for the caller's buffer) returns false and leaves
// the caller's value as it was, so every caller keeps its own default.
#include <QString>

class QSettings;
class QVariant;

namespace kal::platform {

class SettingsStore {
public:
    explicit SettingsStore(const QString& group = QStringLiteral("App"));
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    bool WriteString(const QString& name, const QString& text);
    // `bufferSize` counts the terminating zero of the registry's buffer: a
    // text fits when it is shorter than the buffer.
    bool ReadString(const QString& name, QString& text, int bufferSize);
    bool WriteInt(const QString& name, quint32 value);
    bool ReadInt(const QString& name, quint32& value);
    bool ReadInt(const QString& name, int& value);

    // Conveniences that return `fallback` when the read fails.
    QString stringOr(const QString& name, const QString& fallback, int bufferSize);
    quint32 intOr(const QString& name, quint32 fallback);

    bool Remove(const QString& name);

private:
    // Write and read one value of the group; a missing value reads as an
    // invalid QVariant.
    bool writeValue(const QString& name, const QVariant& value);
    QVariant readValue(const QString& name) const;

    QSettings* m_settings;
    bool m_ownsSettings;
    QString m_group;
};

// One operation's settings writes (closing a program, leaving the program):
// every store made while a batch lives writes into one shared set of values,
// and the file is written once when the outermost batch ends. Batches belong
// to the GUI thread.
class SettingsBatch {
public:
    SettingsBatch();
    ~SettingsBatch();
    SettingsBatch(const SettingsBatch&) = delete;
    SettingsBatch& operator=(const SettingsBatch&) = delete;
};

// The file every SettingsStore reads and writes.
QString settingsFilePath();

// Default of the date-format setting from the system's short-date order:
// day first gives 1, year first 0, anything else 2.
int DefaultDateFormat();
int DateFormatOfPattern(const QString& shortDatePattern);

} // namespace kal::platform
