#pragma once
// Whole sessions of the program as a user meets it: the real start-up on the
// offscreen platform, a data folder of its own in a temporary directory (empty
// unless the session writes hand-made files into it first), the toolkit's print
// back end whose "PDF-bestand" queue writes into that directory, and questions
// about what the main window shows and what the files hold afterwards.
#include <gtest/gtest.h>

#include <QImage>
#include <QPrinterInfo>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

#include "analysis/views.h"
#include "app/commands.h"
#include "app/main_window.h"
#include "app/options_dialog.h"
#include "app/orb_dialogs.h"
#include "app/pick_list.h"
#include "app/place_dialog.h"
#include "app/timing_dialog.h"
#include "printing/print_dialog.h"
#include "app/person_dialog.h"
#include "app/startup.h"
#include "view_inputs/view_inputs.h"
#include "state/app_state.h"
#include "data/data_folder.h"
#include "graphics/stroke_font.h"
#include "platform/print_queues_qt.h"
#include "platform/qt_platform.h"
#include "platform/qt_platform_internal.h"
#include "support/scripted_user.h"
#include "support/test_platform.h"
#include "platform/window_surface.h"
#include "runtime/properties.h"
#include "runtime/window.h"
#include "runtime/windows.h"
#include "support/file_bytes.h"
#include "support/recording_target.h"
#include "base/strings.h"
#include "runtime/platform_interface.h"
#include "support/test_state.h"

namespace velmaroon::e2e {
using testing::testState;

inline Platform& sessionPlatform() { return testing::testPlatform(); }

// The ids a user reaches: the main window's template, buttons and menu items.
inline constexpr int mainWindowId = mainWindowTemplate;
inline constexpr int personButton = PersonButton, relationshipButton = RelationshipButton, timingButton = TimingButton,
                     exitButton = ExitButton;
inline constexpr int menuText = MenuText, menuWheel = MenuWheel, menuPrint = MenuPrint, menuLegend = MenuLegend,
                     menuOptions = MenuOptions, menuExit = MenuExit, menuAspects = MenuAspects,
                     menuMidpoints = MenuMidpoints, menuHarmonics = MenuHarmonics, menuPartner1 = MenuPerson1,
                     menuPartner2 = MenuPerson2, menuComposite = MenuComposite, menuRelationship = MenuRelationship,
                     menuSolar = MenuSolar, menuLunar = MenuLunar, menuProgressed = MenuProgressed;
// The person dialog's fields and buttons; "OK" has the same id in every dialog.
inline constexpr int personName = person::nameField, personPlace = person::placeField, personDate = person::dateField,
                     personTime = person::timeField, personWoman = person::womanButton, personMan = person::manButton,
                     okButton = person::okButton, saveButton = person::saveButton;
static_assert(okButton == options::okButton && okButton == orb::okButton && okButton == harmonic::okButton &&
              okButton == timing::okButton);
// The place dialog's coordinate fields.
inline constexpr int placeLongitude = placeControl::longitude, placeLatitude = placeControl::latitude,
                     placeZone = placeControl::zone;

// The lines of a data file without their line breaks (CR LF or LF).
inline std::vector<std::string> fileLines(const std::string& path) {
    std::vector<std::string> lines;
    const std::string bytes = fileBytes(path);
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string::npos) end = bytes.size();
        std::string line = bytes.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

// The current view of the program drawn again on a recording target, the page
// mapped one to one, as the dispatcher draws it on the screen.
inline RecordingTarget recordCurrentView() {
    RecordingTarget target;
    AppState copy = testState();
    copy.drawSurface = &target;
    copy.page.toolbarWidth = 0;
    copy.page.clientWidth = 720;
    copy.page.clientHeight = 600;
    copy.page.scaleTenths = 10;
    copy.page.originX = copy.page.originY = 0;
    copy.surfaceStale = false;
    drawCurrentView(drawContextOf(copy), viewsInputOf(copy));
    return target;
}

// True when the current view draws the text (in the stroke font) anywhere.
inline bool viewShows(std::string_view text) {
    RecordingTarget probe;
    AppState probeState;
    initialiseState(probeState);
    probeState.drawSurface = &probe;
    probeState.page.scaleTenths = 10;
    probeState.page.toolbarWidth = 0;
    drawStrokeText(drawContextOf(probeState), 0, 0, text);
    const std::vector<DrawOp> want = probe.all(DrawOp::Line);
    const std::vector<DrawOp> have = recordCurrentView().all(DrawOp::Line);
    if (want.empty() || have.size() < want.size()) return false;
    for (std::size_t i = 0; i + want.size() <= have.size(); ++i) {
        const int dx = have[i].x1 - want[0].x1, dy = have[i].y1 - want[0].y1;
        bool same = true;
        for (std::size_t k = 0; k < want.size() && same; ++k) {
            const DrawOp& a = have[i + k];
            const DrawOp& b = want[k];
            same = a.x1 == b.x1 + dx && a.y1 == b.y1 + dy && a.x2 == b.x2 + dx && a.y2 == b.y2 + dy;
        }
        if (same) return true;
    }
    return false;
}

// Dark pixels of the main window's drawing area, right of the tool strip.
inline int darkPixels() {
    processPendingEvents();
    finishWindowDrawing(mainWindow().client);
    const QImage* image = QtPlatform::instance()->backingImage(mainWindow().client);
    if (!image) return 0;
    int dark = 0;
    for (int y = 0; y < image->height(); ++y)
        for (int x = testState().page.toolbarWidth; x < image->width(); ++x)
            if (qGray(image->pixel(x, y)) < 100) ++dark;
    return dark;
}

inline String mainTitle() { return getTextProperty(mainWindow()); }

inline bool menuEnabled(int id) { return getProperty(findChild(mainWindow(), id, "Menu Item"), property::enabled); }
inline bool menuChecked(int id) { return getProperty(findChild(mainWindow(), id, "Menu Item"), property::itemChecked); }
inline bool buttonEnabled(int id) { return getProperty(findChild(mainWindow(), id, ""), property::enabled); }

// The index of "PDF-bestand" in the print dialog's list: after the system's queues.
inline int pdfQueueIndex() { return int(QPrinterInfo::availablePrinterNames().size()); }

class Session : public ::testing::Test {
protected:
    void SetUp() override {
        resetWindowSystem();
        std::string pattern = (std::filesystem::temp_directory_path() / "velmaroon-e2e-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        home = pattern;
        dataFolder = home + "/share/Velmaroon";
    }
    void TearDown() override {
        resetWindowSystem();
        testing::settleAfterTest();
        setDataFolder("");
        std::error_code ignored;
        std::filesystem::remove_all(home, ignored);
    }

    // Starts the program and runs it until the user's script ends it.
    int start() {
        StartOptions options;
        options.state = &testState();
        options.platform = &sessionPlatform();
        options.dataFolder = dataFolder;
        // The PDF queue writes the next name of pdfFiles; the page set-up is never shown.
        auto backend = std::make_unique<QtPrintBackend>(
            QtPrintBackend::Hooks{[this] {
                                      pdfFiles.push_back(home + "/page" + std::to_string(pdfFiles.size() + 1) + ".pdf");
                                      return QString::fromStdString(pdfFiles.back());
                                  },
                                  [](QPrinter&) { return false; }});
        options.printBackend = backend.get();
        const int code = runProgram({}, options);
        return code;
    }

    // Writes a data file as a user's editor left it (bytes as given).
    void writeDataFile(const std::string& name, std::string_view bytes) {
        std::filesystem::create_directories(dataFolder);
        writeFileBytes(dataFolder + "/" + name, bytes);
    }
    std::string data(const std::string& name) const { return fileBytes(dataFolder + "/" + name); }
    std::vector<std::string> lines(const std::string& name) const { return fileLines(dataFolder + "/" + name); }

    // A new person typed into the person dialog; "Save" stores the person.
    static void typePerson(ScriptedUser::Script& s, const String& name, const String& place, const char* date,
                           const char* time, bool woman, int button = saveButton) {
        s.type(personName, name).type(personPlace, place).type(personDate, date).leave().type(personTime, time);
        s.click(woman ? personWoman : personMan);
        s.click(button);
    }
    // Coordinates typed into the place dialog, then "Save" (or "OK").
    static void typePlace(ScriptedUser::Script& s, const char* latitude, const char* longitude, const char* zone,
                          int button = saveButton) {
        s.clear(placeLatitude).type(placeLatitude, latitude).clear(placeLongitude).type(placeLongitude, longitude);
        s.clear(placeZone).type(placeZone, zone).click(button);
    }
    // Prints the current view to the PDF queue through the print dialog.
    static void printToPdf(ScriptedUser& user, ScriptedUser::Script& main) {
        main.menu(menuPrint);
        user.when(printDialogTemplate).select(printQueueListId, pdfQueueIndex()).click(printButtonId);
    }

    std::string home;
    std::string dataFolder;
    std::vector<std::string> pdfFiles;
};

// A written PDF file of one page.
inline ::testing::AssertionResult isPdfPage(const std::string& path) {
    const std::string bytes = fileBytes(path);
    if (bytes.rfind("%PDF-", 0) != 0) return ::testing::AssertionFailure() << path << " is no PDF file";
    if (bytes.find("/Type /Page\n") == std::string::npos && bytes.find("/Type /Page ") == std::string::npos &&
        bytes.find("/Type/Page") == std::string::npos)
        return ::testing::AssertionFailure() << path << " holds no page";
    return ::testing::AssertionSuccess();
}

}  // namespace velmaroon::e2e
