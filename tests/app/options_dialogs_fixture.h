#pragma once
// The dialogs of the options and timing commands run on their own, without the main
// window: a fresh window system and program state for each test, the program's
// templates, a temporary data folder, and a computed chart of a person born in
// Utrecht in workChart and natalChart.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "aspects/aspects.h"
#include "app/main_window.h"
#include "app/options_dialog.h"
#include "app/orb_dialogs.h"
#include "state/app_state.h"
#include "app/timing_dialog.h"
#include "data/data_folder.h"
#include "engine/chart.h"
#include "app_fixture.h"
#include "platform/qt_platform.h"
#include "support/scripted_user.h"
#include "runtime/controls.h"
#include "runtime/window.h"
#include "runtime/windows.h"
#include "support/scratch_data_folder.h"
#include "base/strings.h"
#include "engine/chart_record.h"
#include "runtime/messages.h"
#include "runtime/platform_interface.h"
#include "support/test_state.h"

namespace velmaroon {
inline void PrintTo(const String& text, std::ostream* out) {
    *out << (text.isAbsent() ? std::string("(absent)") : '"' + text.str() + '"');
}
}  // namespace velmaroon

namespace velmaroon::testing {

// Born 12 May 1950 at 14:30 in Utrecht (52°05' N, 5°07' E, Central European time).
inline ChartRecord utrechtChart() {
    ChartRecord chart;
    chart.name = "Anna";
    chart.day = 12;
    chart.month = 5;
    chart.year = 1950;
    chart.localTime = 870;
    chart.place = "Utrecht";
    chart.latitude = 3125;
    chart.longitude = -307;
    chart.zoneOffset = -60;
    chart.sex = 'V';
    chart.houseSystem = Placidus;
    computeChart(chart);
    chart.status = validStatus;
    return chart;
}

// A control of the dialog that runs in front (the one with the focus).
inline WindowDescriptor controlOf(int id) {
    Platform* platform = currentPlatform();
    WindowHandle top = platform ? topLevelOf(platform->focus()) : 0;
    if (!top && platform) top = platform->activeWindow();
    return describeWindow(childWithId(top, id));
}
inline String textOf(int id) { return getTextProperty(controlOf(id)); }
inline long propertyOf(int id, int property) { return getProperty(controlOf(id), property); }
inline String titleOfFrontDialog() {
    Platform* platform = currentPlatform();
    return platform ? platform->text(topLevelOf(platform->focus())) : String();
}

class OptionsDialogTest : public ::testing::Test, protected ScratchDataFolder {
protected:
    void SetUp() override {
        resetWindowSystem();
        startApplication(testPlatform());
        setNames("velto", "Velmaroon");
        AppState& state = testState();
        // The program's templates and the keeping of state across cancelled
        // dialogs; the main window is not loaded.
        mainWindowObject = std::make_unique<MainWindow>(state);

        state = AppState();
        initialiseState(state);
        state.surfaceStale = false;
        fillUnsetOrbs(state.settings.orbs);  // the orbs come from the aspect table at start

        makeDataFolder("velmaroon_");
    }
    void TearDown() override {
        mainWindowObject.reset();
        resetWindowSystem();
        settleAfterTest();
        dropDataFolder();
    }
    std::unique_ptr<MainWindow> mainWindowObject;

    // A person on screen: the chart in workChart and natalChart.
    static void enterPerson(const ChartRecord& chart = utrechtChart()) {
        AppState& state = testState();
        state.natalChart = chart;
        state.workChart = chart;
        state.currentView = Report;
    }

    void writePlaceFile(const std::string& bytes) const { writeFile(placeFileName, bytes); }
};

}  // namespace velmaroon::testing
