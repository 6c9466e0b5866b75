// A program that needs nothing beyond Windows; the files beside it name a
// .NET runtime, as those beside a .NET launcher do.
#include <stdio.h>

int main(void) { return puts("plain") < 0; }
