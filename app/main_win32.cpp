// Vestora on Windows: a catalog of avatar outfits and scene backgrounds. It takes no arguments
// and reads no file or setting; the whole catalog and its pictures are built in.
#include "app/application.h"
#include "forms/win32/com.h"
#include "forms/win32/win32_runtime.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  vestora::win32::PrepareApplication();
  int status = 0;
  {
    vestora::win32::Win32Runtime runtime;
    vestora::app::Application program(runtime);
    status = program.Run();
  }
  // COM starts when a picture is first decoded or a reader first asks for an object, if ever.
  vestora::win32::EndCom();
  return status;
}
