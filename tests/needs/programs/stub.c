// A DLL that exports one function: stands in for a library under its name
// (a 64-bit libvips-42.dll beside a 32-bit program).
__declspec(dllexport) int vips_init(const char* name) { return name == 0; }
