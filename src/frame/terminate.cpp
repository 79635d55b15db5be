// What the program does when the C++ runtime must terminate it: an exception
// that nothing caught, or one thrown where none may be. The runtime's own
// default, the verbose handler, names the exception's type, and to do so it
// carries a whole demangler: a third of the program's code and dozens of
// relocations that every start pays for, for a message no run should show.
// The program's link puts this handler in its place (julian_link_as_program):
// one line on standard error, then abort, as the runtime would.
#include <cstdlib>

#include "frame/exit.h"

extern "C" [[noreturn]] void __wrap__ZN9__gnu_cxx27__verbose_terminate_handlerEv() {
  frame::ReportTermination();
  std::abort();
}
