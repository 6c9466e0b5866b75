// A console tool of the Visual C++ 2015-2022 generation with an image
// library of its own; the folder it is shipped in holds 64-bit builds of
// both DLLs.
#include <stdio.h>

void** __current_exception(void);
int vips_init(const char* name);

int main(int argc, char** argv) {
  if (argc > 5) __current_exception();
  return vips_init(argv[0]);
}
