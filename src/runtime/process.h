#pragma once
// Starting another program, such as the user's text editor for a data file.
#include "base/strings.h"

namespace velmaroon {

// Starts `program` with `argument` as its one argument (absent: no argument), never
// through a shell, so a file name with blanks, quotes or ';' arrives as one argument.
// `program` is the program's text (as typed in the options, code page 437);
// `argument` is a file's path as the system names it, and reaches the program
// byte for byte, whatever letters it holds.
// A program without '/' is looked for on the search path. Asynchronous: answers the
// new process's id at once; synchronous: waits and answers its exit code. -1 when
// the program cannot be started; no message is shown.
long startProgram(const String& program, const String& argument, bool asynchronous);

}  // namespace velmaroon
