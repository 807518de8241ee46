// Linked into every test binary, this runs every test inside the state guard: a
// test that changes program-wide state never changes what the next test sees,
// whatever order --gtest_shuffle picks.
#include "common/stateguard.h"
#include "platform/settings.h"

#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QGuiApplication>
#include <QMap>
#include <QSettings>
#include <QVariant>

#include <optional>

namespace {

// The settings file is shared by every test of a binary: a test that closes
// a main window writes its options there, and the next window reads them.
class SettingsSnapshot {
public:
    SettingsSnapshot() : m_Path(kal::platform::settingsFilePath())
    {
        QSettings settings(m_Path, QSettings::IniFormat);
        for (const QString& key : settings.allKeys())
            m_Values.insert(key, settings.value(key));
    }
    ~SettingsSnapshot()
    {
        QSettings settings(m_Path, QSettings::IniFormat);
        settings.clear();
        for (auto it = m_Values.cbegin(); it != m_Values.cend(); ++it)
            settings.setValue(it.key(), it.value());
        settings.sync();
    }

private:
    QString m_Path;
    QMap<QString, QVariant> m_Values;
};

// Qt keeps the font engines a test's texts made and hands them to later
// requests of the same face: a text drawn after a bold face was shown in
// another size comes out with other edge colours than before (the SVG
// pictures' lettering does). Registering a font and removing it again makes
// Qt drop every engine, so each test draws as in a fresh program.
void DropFontEngines()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    const int id = QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
    if (id >= 0)
        QFontDatabase::removeApplicationFont(id);
}

class PerTestGuard : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override
    {
        m_Settings.emplace();
        m_Guard.emplace();
    }
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        m_Guard.reset();
        m_Settings.reset();
        DropFontEngines();
    }
    std::optional<StateGuard> m_Guard;
    std::optional<SettingsSnapshot> m_Settings;
};

const bool installed = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new PerTestGuard);
    return true;
}();

} // namespace
