#pragma once
// Makes the model's stored classes known to the archive by their names.
void RegisterModelClasses();
