#pragma once
// The program's windows on the offscreen platform: one Qt platform for the whole
// test program, a fresh window system, state and data folder for each test.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "aspects/aspects.h"
#include "app/date_time_dialogs.h"
#include "app/main_window.h"
#include "app/person_dialog.h"
#include "app/place_dialog.h"
#include "app/print_command.h"
#include "state/app_state.h"
#include "data/data_folder.h"
#include "engine/chart_record.h"
#include "platform/qt_platform.h"
#include "platform/qt_platform_internal.h"
#include "support/scripted_user.h"
#include "support/test_platform.h"
#include "runtime/window.h"
#include "runtime/windows.h"
#include "runtime/platform_interface.h"
#include "support/test_state.h"

namespace velmaroon::testing {

// A folder of its own under the system's temporary folder, removed at the end.
class TemporaryFolder {
public:
    TemporaryFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "velmaroon-app-XXXXXX").string();
        path_ = mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~TemporaryFolder() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return (std::filesystem::path(path_) / name).string(); }

private:
    std::string path_;
};

// The chart the innermost running dialog edits (each dialog edits its own copy and
// hands it back when it is accepted), or the program's when none runs.
inline ChartRecord& editedChart() {
    if (ChartRecord* c = dateDialogChart()) return *c;
    if (ChartRecord* c = timeDialogChart()) return *c;
    if (AppState* s = placeDialogState()) return s->workChart;
    if (AppState* s = personDialogState()) return s->workChart;
    return testState().workChart;
}

// The state as start-up leaves it before the main window is loaded.
inline void freshState() {
    AppState& state = testState();
    state = AppState{};
    initialiseState(state);
    fillUnsetOrbs(state.settings.orbs);
    state.partnerChart1 = state.workChart;
    state.partnerChart2 = state.workChart;
    state.natalChart = state.workChart;
}

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetWindowSystem();
        startApplication(testPlatform());
        setNames("velto", "Velmaroon");
        setDataFolder(folder.path());
        freshState();
        window = std::make_unique<MainWindow>(testState());
        ASSERT_TRUE(window->load());
    }
    void TearDown() override {
        // As the program ends: the print queues a test set up are let go with the window.
        window->printing().release();
        window.reset();
        // A help window, shown or closed, goes with the test that opened it: left to
        // the platform's end it would be deleted after the toolkit's own end.
        if (QtPlatform* qt = QtPlatform::instance()) delete qt->helpWindow();
        resetWindowSystem();
        settleAfterTest();
        setDataFolder("");
    }
    // Runs the main window's loop with a script; the script should end it.
    void run(ScriptedUser& user) {
        runModal(window->descriptor());
        EXPECT_TRUE(user.ok()) << user.report();
    }
    static void command(int id) { sendMessage(mainWindow().client, WM_COMMAND, id, packParam(CMDSRC_MENU, 0)); }
    static bool enabled(int id) {
        if (childWithId(mainWindow().client, id))
            return getProperty(findChild(mainWindow(), id, ""), property::enabled);
        return getProperty(findChild(mainWindow(), id, "Menu Item"), property::enabled);
    }
    static bool checked(int id) { return getProperty(findChild(mainWindow(), id, "Menu Item"), property::itemChecked); }

    TemporaryFolder folder;
    std::unique_ptr<MainWindow> window;
};

}  // namespace velmaroon::testing
