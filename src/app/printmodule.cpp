#include "app/printmodule.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <dlfcn.h>

namespace kal::app {

std::unique_ptr<ZNTPrintCommands> mfC_OpenPrintModule(CZNTAppShell& shell, QString& error)
{
    const QString path = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral(KAL_PRINT_MODULE));
    // Every symbol is bound now, so a module that does not fit this program
    // fails here with the name of what is missing, not in the middle of a print.
    void* module = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    auto create = module ? reinterpret_cast<decltype(&kal_CreatePrintCommands)>(dlsym(module, "kal_CreatePrintCommands")) : nullptr;
    if (!create) {
        // The loader's reason names the module's file.
        error = QStringLiteral("Печать недоступна: не удалось загрузить модуль печати.\n") +
                QString::fromLocal8Bit(dlerror());
        return nullptr;
    }
    return std::unique_ptr<ZNTPrintCommands>(create(shell));
}

} // namespace kal::app
