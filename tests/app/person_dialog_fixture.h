#pragma once
// The dialogs of persons and places on the offscreen Qt platform, with a fresh
// window system, a fresh program state and an empty data folder for every test.
#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>
#include <cstdlib>
#include <memory>
#include <string>

#include "state/app_state.h"
#include "app_fixture.h"
#include "platform/qt_platform.h"
#include "platform/qt_platform_internal.h"
#include "support/scripted_user.h"
#include "runtime/controls.h"
#include "runtime/window.h"
#include "runtime/windows.h"
#include "support/scratch_data_folder.h"
#include "base/strings.h"
#include "runtime/platform_interface.h"
#include "support/test_state.h"

namespace velmaroon::testing {

class DialogTest : public ::testing::Test, protected ScratchDataFolder {
protected:
    void SetUp() override {
        Platform& p = testPlatform();  // the one platform of the test program
        resetWindowSystem();
        startApplication(p);
        setNames("velto", "Velmaroon");
        testState() = AppState{};
        initialiseState(testState());
        makeDataFolder("velmaroon_app_");
    }
    void TearDown() override {
        resetWindowSystem();
        settleAfterTest();
        dropDataFolder();
    }
};

// The text of control `id` of a running window.
inline String fieldText(const WindowDescriptor& window, int id) { return getTextProperty(findChild(window, id, "")); }
inline long controlProperty(const WindowDescriptor& window, int id, int property) {
    return getProperty(findChild(window, id, ""), property);
}

// With VELMAROON_SCREENSHOTS naming a folder, the window's picture is saved there
// as <name>.png, for looking at the dialogs; otherwise nothing happens.
inline void saveScreenshot(const WindowDescriptor& window, const char* name) {
    const char* folder = std::getenv("VELMAROON_SCREENSHOTS");
    if (!folder || !*folder) return;
    QtPlatform* platform = QtPlatform::instance();
    if (!platform) return;
    if (QWidget* w = platform->widget(window.window)) {
        processPendingEvents();
        w->grab().save(QString::fromUtf8((std::string(folder) + "/" + name + ".png").c_str()));
    }
}

}  // namespace velmaroon::testing
