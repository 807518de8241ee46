#pragma once
// Every class a program file, a function file or the clipboard can name,
// made known to the archive by its name: the model's own, every block kind,
// the wizard's rules and the user functions' pictures. File Open, the tests
// and the fuzz targets register the same list from here.
void RegisterStoredClasses();
