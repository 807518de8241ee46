#pragma once
// The program's two documents from the program model, as the application
// shell opens, shows, saves and closes them.
#include "app/programdocs.h"

#include <memory>

struct CZNTServices;

// Makes the stored classes of the program file known by their names.
void mf_RegisterModelClasses();
// The program model's documents as the shell makes them; every program it
// makes reaches `services`.
std::unique_ptr<ZNTProgramFactory> mfp_MakeModelProgramFactory(const CZNTServices& services);
