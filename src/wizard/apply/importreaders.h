#pragma once
// How the word and clock blocks give the wizard their values when a design
// imports them: the compare block its two inputs and operator, the time
// switch its rows. Their folders stand beside the wizard's model, so the
// readers are installed from here, above both.
namespace kal::wizard {

void InstallWordBlockReaders();

} // namespace kal::wizard
