// A game: Visual C++ 2008 runtime, DirectX end-user DLLs, its own engine.dll
// and a video library nobody ships.
#include <windows.h>

void* __stdcall D3DXVec4Transform(void* out, const void* v, const void* m);
void __stdcall XInputEnable(BOOL enable);
void BinkOpen(void);
int EngineStart(const char* name);
void* _encode_pointer(void* p);

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR command, int show) {
  (void)instance;
  (void)previous;
  (void)show;
  float v[4] = {1, 2, 2, 1};
  const float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  if (command[0] == '?') {
    XInputEnable(TRUE);
    BinkOpen();
  }
  return (D3DXVec4Transform(v, v, m) != 0) + EngineStart(command) + (_encode_pointer(0) != 0);
}
