#pragma once
// The print module: the print commands with the print dialog, the preview
// and the printer side of printing, built as a library beside the program
// and opened the first time a print command needs it. What it uses of the
// program (documents, the page layout, strings, messages, the shell) it
// finds in the program itself when it is opened.
#include "app/printservice.h"

// The module's one entry point, looked up by name when it is opened: the
// print commands of `shell`, owned by the caller.
extern "C" ZNTPrintCommands* kal_CreatePrintCommands(CZNTAppShell& shell);

namespace kal::app {

// Opens the print module beside the program (it stays loaded) and makes the
// print commands from it; null, with the reason in `error`, when the module
// is missing or cannot be loaded.
std::unique_ptr<ZNTPrintCommands> mfC_OpenPrintModule(CZNTAppShell& shell, QString& error);

} // namespace kal::app
