#pragma once
// One Qt platform for the whole test program, and a fresh window system per test.
#include <gtest/gtest.h>

#include "platform/qt_platform.h"
#include "platform/qt_platform_internal.h"
#include "support/scripted_user.h"
#include "support/test_platform.h"
#include "runtime/controls.h"
#include "runtime/help.h"
#include "runtime/window.h"
#include "runtime/windows.h"
#include "runtime/platform_interface.h"

namespace velmaroon::testing {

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
        settleAfterTest();
    }
};

}  // namespace velmaroon::testing
