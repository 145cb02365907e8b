#include "runtime/runtime_error.h"

#include <cstdio>

#include "runtime/windows.h"
#include "runtime/platform_interface.h"

namespace velmaroon {

std::string_view runtimeErrorCause(long code) {
    switch (code) {
    case 0: return "No Error";
    case 1: return "Out of memory";
    case 2: return "Divide by zero";
    case 3: return "Window load failed";
    case 4: return "Window not created";
    case 5: return "Recursive event loop";
    case 6: return "Thread already started";
    case 7: return "Thread not started";
    default: return "Unknown error";
    }
}

std::string runtimeErrorMessage(long code, unsigned long subCode, const String& detail) {
    std::string detailPart;
    if (detail.length() > 0) detailPart = "(" + detail.str() + ")";
    char head[64];
    // Eight hexadecimal digits of the 32-bit values, capitals.
    std::snprintf(head, sizeof head, "ErrCode: %08lX\nSubCode: %08lX ", static_cast<unsigned long>(code) & 0xFFFFFFFFul,
                  subCode & 0xFFFFFFFFul);
    return std::string(head) + detailPart + "\nCause: " + std::string(runtimeErrorCause(code)) + ".";
}

int runtimeError(long code, unsigned long subCode, const String& detail) {
    const std::string message = runtimeErrorMessage(code, subCode, detail);
    if (Platform* p = currentPlatform()) p->errorBox(runtimeErrorTitle, message);
    else std::fprintf(stderr, "%s:\n%s\n", std::string(runtimeErrorTitle).c_str(), message.c_str());
    return 0;
}

}  // namespace velmaroon
