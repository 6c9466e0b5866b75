// A DLL of the game's own folder: it needs the Visual C++ 2013 runtime.
#include <stdio.h>

__declspec(dllexport) int EngineStart(const char* name) { return printf("engine %s\n", name); }
