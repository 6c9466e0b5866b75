// A console tool of the Visual C++ 2015-2022 generation: the Universal C
// runtime and vcruntime140.dll.
#include <stdio.h>
#include <string.h>

void** __current_exception(void);

int main(int argc, char** argv) {
  if (argc > 5) __current_exception();
  return printf("%d\n", (int)strlen(argv[0])) < 0;
}
