#pragma once
// One Qt platform for the whole test program, and a fresh window system per test.
#include <gtest/gtest.h>

#include "platform/qt_platform.h"
#include "platform/qt_platform_internal.h"
#include "support/scripted_user.h"
#include "runtime/controls.h"
#include "runtime/help.h"
#include "runtime/window.h"
#include "runtime/windows.h"
#include "runtime/platform_interface.h"

namespace velmaroon::testing {

// Kept to the end of the process: widgets must not outlive the toolkit's own statics.
inline Platform& testPlatform() {
    static Platform* platform = createQtPlatform().release();
    return *platform;
}

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        Platform& p = testPlatform();
        resetWindowSystem();
        startApplication(p);
        setNames("velto", "Velmaroon");
    }
    void TearDown() override {
        resetWindowSystem();
        processPendingEvents();
    }
};

}  // namespace velmaroon::testing
