#pragma once
// The runtime error box, through which the window runtime reports its own failures.
#include <cstdint>
#include <string>
#include <string_view>

#include "base/strings.h"

namespace velmaroon {

inline constexpr int errorNone = 0;
inline constexpr int errorOutOfMemory = 1;
inline constexpr int errorDivideByZero = 2;
inline constexpr int errorWindowLoad = 3;
inline constexpr int errorWindowNotCreated = 4;
inline constexpr int errorRecursiveEvent = 5;
inline constexpr int errorThreadStarted = 6;
inline constexpr int errorThreadNotStarted = 7;

// The cause text of a code: 4 gives "Window not created"; codes outside 0..7 give
// "Unknown error".
std::string_view runtimeErrorCause(long code);

// The three lines of the error box. Code 4, sub-code 0, no detail give
// "ErrCode: 00000004\nSubCode: 00000000 \nCause: Window not created."
std::string runtimeErrorMessage(long code, unsigned long subCode, const String& detail = String());

inline constexpr std::string_view runtimeErrorTitle = "Runtime Error";

// Shows the box (modal, owned by the desktop, one OK button, the error icon) and
// answers 0, so that callers can return it as their failure value.
int runtimeError(long code, unsigned long subCode, const String& detail = String());

}  // namespace velmaroon
