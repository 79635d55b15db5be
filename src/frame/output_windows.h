// What the Windows files share of handing text to the system: the console's
// own way of taking it.
#pragma once

#include <string_view>

#include <windows.h>

namespace frame {

// Writes the UTF-8 `text` to `console` as UTF-16, all of it. The console
// would read bytes in its code page, which the program never changes and
// which differs from system to system (and from the system's language).
// Gives ERROR_SUCCESS, or the system's error.
DWORD WriteConsoleText(HANDLE console, std::string_view text);

}  // namespace frame
