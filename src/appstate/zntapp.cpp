/*
 * Guards the application's folders with one lock and passes registry calls on to a settings store
 * built for each call. setBaseDir changes the three paths under one lock, while separate getter
 * calls may still see different bases.
 */
#include "appstate/zntapp.h"

#include "platform/settings.h"

CZNTApp::CZNTApp()
{
    for (auto& block : mi_SimLCDBlocks)
        block.store(0);
}

QString CZNTApp::baseDir() const
{
    std::lock_guard lock(m_dirsLock);
    return mC_BaseDir;
}

QString CZNTApp::userFuncDir() const
{
    std::lock_guard lock(m_dirsLock);
    return mC_UserFuncDir;
}

QString CZNTApp::bitmapDir() const
{
    std::lock_guard lock(m_dirsLock);
    return mC_BitmapDir;
}

void CZNTApp::setBaseDir(const QString& base)
{
    std::lock_guard lock(m_dirsLock);
    mC_BaseDir = base;
    // The same lower-case folders the platform's path helper makes.
    mC_UserFuncDir = base + QStringLiteral("/library/userfunc");
    mC_BitmapDir = base + QStringLiteral("/library/bitmap");
}

CZNTApp& theApp()
{
    static CZNTApp app;
    return app;
}

bool CZNTRegistry::mfb_WriteString(const QString& name, const QString& text)
{
    return kal::platform::SettingsStore().WriteString(name, text);
}

bool CZNTRegistry::mfb_ReadString(const QString& name, QString& text, int bufferSize)
{
    return kal::platform::SettingsStore().ReadString(name, text, bufferSize);
}

bool CZNTRegistry::mfb_WriteInt(const QString& name, int value)
{
    // The store takes an unsigned number, so a negative value goes in modulo 2^32: -1 is passed as
    // 4294967295.
    return kal::platform::SettingsStore().WriteInt(name, quint32(value));
}

bool CZNTRegistry::mfb_ReadInt(const QString& name, int* value)
{
    // A null pointer returns false before a store is built.
    return value && kal::platform::SettingsStore().ReadInt(name, *value);
}
