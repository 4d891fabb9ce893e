#pragma once
#include <QString>
#include <QtGlobal>

// Parts of the program that are shared libraries of their own, loaded when
// first needed instead of with the program (the web engine's part, the
// audio output's part): a module is looked for beside the program, then in
// the lib folder next to the program's folder (the build tree: bin, tests,
// bench). Returns the module's entry point (an extern "C" function), or
// null with the reason in error. A loaded module stays loaded.
QFunctionPointer resolveProgramModule(const char* fileName, const char* entryPoint, QString* error);
