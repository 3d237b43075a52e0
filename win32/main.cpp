// Quilora for Windows: opens the calculator window and runs until it is closed.
#include "win32/form1.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
  return win32ui::Run(instance, showCommand);
}
