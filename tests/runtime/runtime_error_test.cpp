#include <gtest/gtest.h>

#include "runtime/runtime_error.h"
#include "runtime/window.h"
#include "base/strings.h"

namespace velmaroon {
namespace {

TEST(RuntimeError, MessagesHaveTheThreeLinesWithEightHexDigits) {
    const struct {
        long code;
        unsigned long subCode;
        const char* detail;
        const char* message;
    } cases[] = {
        {3, 4660, "x", "ErrCode: 00000003\nSubCode: 00001234 (x)\nCause: Window load failed."},
        {4, 0, nullptr, "ErrCode: 00000004\nSubCode: 00000000 \nCause: Window not created."},
        {9, 0, nullptr, "ErrCode: 00000009\nSubCode: 00000000 \nCause: Unknown error."},
        {5, 0x40065, "", "ErrCode: 00000005\nSubCode: 00040065 \nCause: Recursive event loop."},
        {-1, 0xABCDEF01, nullptr, "ErrCode: FFFFFFFF\nSubCode: ABCDEF01 \nCause: Unknown error."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(runtimeErrorMessage(c.code, c.subCode, String(c.detail)), c.message) << c.code;
}

TEST(RuntimeError, EveryCodeHasItsCause) {
    const char* causes[] = {
        "No Error",           "Out of memory",        "Divide by zero",         "Window load failed",
        "Window not created", "Recursive event loop", "Thread already started", "Thread not started"};
    for (int code = 0; code < 8; ++code) EXPECT_EQ(runtimeErrorCause(code), causes[code]);
    EXPECT_EQ(runtimeErrorCause(8), "Unknown error");
    EXPECT_EQ(runtimeErrorTitle, "Runtime Error");
}

TEST(EventGuard, FiveNestedEventsRunTheSixthIsRefusedAndTheDepthIsKept) {
    application().eventDepth = 0;
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(enterEventGuard(0x40065)) << i;
    EXPECT_FALSE(enterEventGuard(0x40065));  // shows the box (here on the error stream)
    EXPECT_EQ(application().eventDepth, 5);
    for (int i = 0; i < 5; ++i) leaveEventGuard();
    EXPECT_EQ(application().eventDepth, 0);
    EXPECT_TRUE(enterEventGuard(0x40065));  // the next outer event runs
    leaveEventGuard();
    leaveEventGuard();  // one too many leaves never goes below 0
    EXPECT_EQ(application().eventDepth, 0);
}

}  // namespace
}  // namespace velmaroon
