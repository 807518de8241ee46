#pragma once
// The program's two documents from the program model, as the application
// shell opens, shows, saves and closes them.
#include "app/programdocs.h"

// Installs the program model's documents as the shell's program factory.
void mf_RegisterModelProgramFactory();
