#pragma once
// The dialogs of persons and places on the offscreen Qt platform, with a fresh
// window system, a fresh program state and an empty data folder for every test.
#include <gtest/gtest.h>
#include "support/scratch_path.h"

#include <QImage>
#include <QWidget>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "app/state/app_state.h"
#include "app_fixture.h"
#include "data/data_folder.h"
#include "platform/qt_platform.h"
#include "platform/qt_platform_internal.h"
#include "platform/scripted_user.h"
#include "runtime/controls.h"
#include "runtime/window.h"
#include "runtime/windows.h"

namespace velmaroon::testing {

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        Platform& p = testPlatform();   // the one platform of the test program
        resetWindowSystem();
        startApplication(p);
        setNames("velto", "Velmaroon");
        appState() = AppState{};
        initialiseState(appState());
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder_ = scratchPath(std::string("velmaroon_app_") + info->test_suite_name() + "_" + info->name());
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        setDataFolder(folder_.string());
    }
    void TearDown() override {
        resetWindowSystem();
        processPendingEvents();
        setDataFolder("");
        std::error_code error;
        std::filesystem::remove_all(folder_, error);
    }

    std::string path(const char* name) const { return (folder_ / name).string(); }
    void writeFile(const char* name, const std::string& bytes) const {
        std::ofstream out(path(name), std::ios::binary);
        out << bytes;
    }
    std::string readFile(const char* name) const {
        std::ifstream in(path(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    bool exists(const char* name) const { return std::filesystem::exists(path(name)); }

    std::filesystem::path folder_;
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
