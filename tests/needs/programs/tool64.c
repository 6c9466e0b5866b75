// A 64-bit console tool of the Visual C++ 2013 generation.
#include <stdio.h>

int main(int argc, char** argv) { return printf("%s %d\n", argv[0], argc) < 0; }
