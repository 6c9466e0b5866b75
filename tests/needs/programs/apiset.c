// A console tool that waits on an address (an API set of Windows 8), asks
// a newer API set this check does not know, and composites with the
// desktop window manager (a DLL of Windows Vista).
#include <stddef.h>

int __stdcall WaitOnAddress(volatile void* address, void* compare, size_t size, unsigned long ms);
int __stdcall GetFeatureEnabledState(unsigned id, int changeTime);
long __stdcall DwmIsCompositionEnabled(int* enabled);
int __stdcall MessageBeep(unsigned type);

int main(int argc, char** argv) {
  int enabled = 0;
  if (argc > 5) {
    WaitOnAddress(&argc, &argc, sizeof argc, 0);
    GetFeatureEnabledState(0, 0);
    MessageBeep(0);
  }
  return DwmIsCompositionEnabled(&enabled) != 0 && argv[0] == NULL;
}
