/*
 * Keeps the base folder and the two library folders derived from it behind one lock, so the
 * getters hand out copies that setBaseDir cannot change halfway. theApp builds the single object
 * on first use.
 */
#include "app/zntapp.h"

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
    mC_UserFuncDir = base + QStringLiteral("/library/UserFunc");
    mC_BitmapDir = base + QStringLiteral("/library/bitmap");
}

CZNTApp& theApp()
{
    static CZNTApp app;
    return app;
}
