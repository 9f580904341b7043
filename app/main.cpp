// kreuzform: the window program. It takes no arguments of its own; its rule file kreuzform.ini
// lies beside the program.
#include "ui/U_Application.h"
#include "ui/U_EnterTerm.h"
#include "config/U_FileUtils.h"

#include <cstdlib>
#include <exception>
#include <iostream>

namespace {

// Qt aborts when it finds no screen to open a window on; say so in one line instead. A platform
// chosen explicitly (QT_QPA_PLATFORM, e.g. "offscreen") needs no display.
bool HasScreen() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
    const char* value = std::getenv(name);
    if (value && *value) {
      return true;
    }
  }
  return false;
}

} // namespace

int main(int Argc, char** Argv) {
  if (!HasScreen()) {
    std::cerr << "kreuzform: Kein Bildschirm gefunden (weder DISPLAY noch WAYLAND_DISPLAY ist "
                 "gesetzt), das Fenster kann nicht geöffnet werden.\n";
    return 1;
  }
  try {
    InitAppPaths();
    TApplication application(Argc, Argv);
    TForm1 form;
    form.show();
    const int result = application.exec();
    ClearAppPaths();
    return result;
  } catch (const std::exception& Error) {
    std::cerr << "kreuzform: " << Error.what() << "\n";
    return 1;
  }
}
