#include "runtime/process.h"

#include "runtime/windows.h"
#include "runtime/platform_interface.h"

namespace velmaroon {

long startProgram(const String& program, const String& argument, bool asynchronous) {
    if (program.length() == 0) return -1;
    Platform* p = currentPlatform();
    return p ? p->startProgram(program, argument, asynchronous) : -1;
}

}  // namespace velmaroon
