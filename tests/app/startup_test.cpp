// Whole runs of the program on the offscreen platform: the first start, the
// stored settings, both ways of ending, and the things a start ignores.
#include "app/startup.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

#include "aspects/aspects.h"
#include "printing/print_dialog.h"
#include "app/main_window.h"
#include "app/commands.h"
#include "app/print_command.h"
#include "app_fixture.h"
#include "data/birth_file.h"
#include "data/place_file.h"
#include "data/settings.h"
#include "support/file_bytes.h"
#include "support/scripted_print_backend.h"
#include "base/strings.h"
#include "engine/chart_record.h"
#include "platform/qt_platform_internal.h"
#include "runtime/platform_interface.h"
#include "state/app_state.h"
#include "support/test_state.h"

namespace velmaroon::testing {
namespace {

class Startup : public ::testing::Test {
protected:
    void SetUp() override {
        testPlatform();  // the scripted user watches the error box of this platform
        resetWindowSystem();
    }
    void TearDown() override {
        resetWindowSystem();
        settleAfterTest();
        setDataFolder("");
    }
    int start(const std::vector<String>& arguments = {}) {
        StartOptions options;
        options.state = &testState();
        options.platform = &testPlatform();
        options.dataFolder = dataFolder;
        options.printBackend = &printer;
        return runProgram(arguments, options);
    }
    // The settings a later start would read.
    Settings stored() const {
        AppState state;
        initialiseState(state);
        Settings settings = state.settings;
        loadSettings(settings, dataFolder + "/velto.ini", nullptr);
        return settings;
    }
    void storeProfile(void (*change)(Settings&)) {
        std::filesystem::create_directories(dataFolder);
        AppState state;
        initialiseState(state);
        Settings settings = state.settings;
        change(settings);
        saveSettings(settings, dataFolder + "/velto.ini", WindowFrame{10, 20, 700, 500}, nullptr);
    }

    TemporaryFolder home;
    // Has to come after home, since members are initialised in declaration order and this one
    // calls home.file().
    std::string dataFolder = home.file("share/Velmaroon");
    ScriptedPrintBackend printer;
};

TEST_F(Startup, AFirstStartMakesTheDataFolderAndStartsFromTheDefaultsWhereverItIsStarted) {
    TemporaryFolder elsewhere;
    const auto launchedFrom = std::filesystem::current_path();
    std::filesystem::current_path(elsewhere.path());
    ScriptedUser user;
    user.when(mainWindowTemplate)
        .run([] {
            const AppState& state = testState();
            EXPECT_EQ(state.currentView, Start);
            for (const ChartRecord* slot : {&state.workChart, &state.partnerChart1, &state.partnerChart2,
                                            &state.natalChart, &state.solarReturnChart, &state.lunarReturnChart})
                EXPECT_NE(slot->status, validStatus);
            EXPECT_EQ(state.workChart.houseSystem, Placidus);  // Placidus, tropical zodiac
            EXPECT_EQ(state.settings.houseSystem, Placidus);
            const std::int16_t lineTypes[12] = {7, 7, 5, 3, 4, 7, 7, 7, 4, 3, 5, 7};
            for (int k = 0; k < 12; ++k) EXPECT_EQ(state.settings.aspectLineTypes[k], lineTypes[k]) << k;
            for (int k = 0; k < 12; ++k) EXPECT_EQ(state.settings.orbs[k], initialAspectTable[k].orb) << k;
            EXPECT_EQ(state.settings.mapBitmapFile, String("*"));
            // The built-in map is decoded when the map is first shown, not at start-up.
            EXPECT_TRUE(state.mapImage.isEmpty());
            EXPECT_GT(imageScreenSize().width, 0);  // bitmap arrays are matched to this screen
            EXPECT_GT(imageScreenSize().height, 0);
            EXPECT_EQ(getTextProperty(mainWindow()), String("Velmaroon"));
        })
        .menu(MenuExit);
    // Arguments, even ones the toolkit would take for its own, change nothing.
    EXPECT_EQ(start({"-platform", "xcb", "velto.ini", "--reverse"}), 0);
    std::filesystem::current_path(launchedFrom);
    EXPECT_TRUE(user.ok()) << user.report();
    EXPECT_TRUE(std::filesystem::is_directory(dataFolder));
    EXPECT_TRUE(std::filesystem::exists(dataFolder + "/velto.ini"));
    EXPECT_FALSE(std::filesystem::exists(elsewhere.file("velto.ini")));
}

TEST_F(Startup, TheSettingsAreSavedWhenTheWindowIsClosedAndWhenExitIsChosen) {
    struct Way {
        const char* name;
        void (*end)(ScriptedUser::Script&);
    };
    const Way ways[] = {
        {"close box", [](ScriptedUser::Script& s) { s.close(); }},
        {"Exit", [](ScriptedUser::Script& s) { s.menu(MenuExit); }},
        {"exit button", [](ScriptedUser::Script& s) { s.click(ExitButton); }},
    };
    int harmonic = 2;
    for (const Way& way : ways) {
        ScriptedUser user;
        ScriptedUser::Script& script = user.when(mainWindowTemplate).run([harmonic] {
            testState().settings.harmonicNumber = static_cast<std::int16_t>(harmonic);
            testState().settings.relationshipMethod = 1;
            testState().workChart.houseSystem = 0x0103;  // the options are saved as the work chart has them
        });
        way.end(script);
        EXPECT_EQ(start(), 0) << way.name;
        EXPECT_TRUE(user.ok()) << way.name << ": " << user.report();
        const Settings saved = stored();
        EXPECT_EQ(saved.harmonicNumber, harmonic) << way.name;
        EXPECT_EQ(saved.relationshipMethod, 1) << way.name;
        EXPECT_EQ(saved.houseSystem, 0x0103) << way.name;
        ++harmonic;
    }
}

// The print queues are asked for when the user first prints, not before the first
// window: a slow or absent print server must not hold the window back.
TEST_F(Startup, PrintingIsSetUpWhenTheUserFirstPrints) {
    struct CountingBackend : ScriptedPrintBackend {
        int defaultAsked = 0;
        String defaultQueueSetting() override {
            ++defaultAsked;
            return ScriptedPrintBackend::defaultQueueSetting();
        }
    } counting;
    counting.addQueue("Laser", "Zwart-wit");
    counting.defaultSetting = "Laser";
    ScriptedUser user;
    user.when(mainWindowTemplate)
        .run([&] {
            EXPECT_EQ(counting.defaultAsked, 0);
            EXPECT_TRUE(counting.queried.empty());
            ASSERT_NE(mainWindowSpooler(), nullptr);
            EXPECT_FALSE(mainWindowSpooler()->ready());
        })
        .menu(MenuLegend)  // the legend, which can be printed
        .menu(MenuPrint)
        .menu(MenuPrint)  // once set up, printing again sets nothing up
        .run([&] { EXPECT_EQ(counting.defaultAsked, 1); })
        .menu(MenuExit);
    for (int print = 0; print < 2; ++print)
        user.when(printDialogTemplate)
            .run([] {
                ASSERT_NE(mainWindowSpooler(), nullptr);
                EXPECT_TRUE(mainWindowSpooler()->ready());
                EXPECT_EQ(mainWindowSpooler()->currentQueue().description, String("Zwart-wit"));
            })
            .click(printCancelButtonId);  // "Anuleren"
    StartOptions options;
    options.state = &testState();
    options.platform = &testPlatform();
    options.dataFolder = dataFolder;
    options.printBackend = &counting;
    EXPECT_EQ(runProgram({}, options), 0);
    EXPECT_TRUE(user.ok()) << user.report();
}

TEST_F(Startup, AFirstStartOpensCentredAndAWindowClosedMaximisedComesBackAtItsNormalSize) {
    ScriptedUser first;
    first.when(mainWindowTemplate)
        .run([] {
            const Rect screen = currentPlatform()->screenRects().front();
            const Rect r = currentPlatform()->rect(mainWindow().window);
            EXPECT_EQ(r.width, std::min(screen.width * 3 / 4, 1440));
            EXPECT_EQ(r.height, std::min(screen.height * 3 / 4, 1200));
            EXPECT_EQ(r.x, screen.x + (screen.width - r.width) / 2);
            EXPECT_EQ(r.y, screen.y + (screen.height - r.height) / 2);
            currentPlatform()->setRect(mainWindow().window, Rect{120, 80, 700, 500});
            QtPlatform::instance()->widget(mainWindow().window)->showMaximized();
        })
        .settle()
        .run([] { EXPECT_GT(currentPlatform()->rect(mainWindow().window).width, 700); })
        .close();
    EXPECT_EQ(start(), 0);
    EXPECT_TRUE(first.ok()) << first.report();
    const Settings saved = stored();
    EXPECT_EQ(saved.savedX, 120);
    EXPECT_EQ(saved.savedY, 80);
    EXPECT_EQ(saved.savedWidth, 700);
    EXPECT_EQ(saved.savedHeight, 500);

    ScriptedUser again;
    again.when(mainWindowTemplate)
        .run([] {
            EXPECT_EQ(currentPlatform()->rect(mainWindow().window), (Rect{120, 80, 700, 500}));
        })
        .close();
    EXPECT_EQ(start(), 0);
    EXPECT_TRUE(again.ok()) << again.report();
}

TEST_F(Startup, AStoredProfileIsUsedAndAProfileOfAnotherVersionIsIgnored) {
    storeProfile([](Settings& s) {
        s.harmonicNumber = 5;
        s.mapBitmapFile = "/no/longer/there.bmp";
    });
    ScriptedUser user;
    user.when(mainWindowTemplate)
        .run([] {
            EXPECT_EQ(testState().settings.harmonicNumber, 5);
            EXPECT_EQ(testState().settings.savedWidth, 700);
            // the map file went away: the built-in map and its extent
            EXPECT_EQ(testState().settings.mapBitmapFile, String("*"));
            EXPECT_EQ(testState().settings.mapExtent[0], -192);
            EXPECT_EQ(testState().settings.mapExtent[3], 3035);
        })
        .menu(MenuExit);
    start();
    EXPECT_TRUE(user.ok()) << user.report();
    EXPECT_EQ(stored().mapBitmapFile, String("*"));

    storeProfile([](Settings& s) {
        s.settingsVersion = 24;
        s.harmonicNumber = 6;
    });
    ScriptedUser again;
    again.when(mainWindowTemplate).run([] { EXPECT_EQ(testState().settings.harmonicNumber, 1); }).menu(MenuExit);
    start();
    EXPECT_TRUE(again.ok()) << again.report();
}

// The file-size limit binds root as well: a save that must write more than a
// few bytes fails the way it does on a full disk.
class FileSizeLimit {
public:
    void apply() {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        // A write past the limit raises SIGXFSZ, whose default action ends the process. With the
        // signal ignored the write fails with an error instead, so this comes before the limit is
        // lowered.
        oldSignal_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = old_;
        // Only the soft limit goes down. The hard limit stays as it was, so the destructor may
        // raise the soft one again without privileges.
        small.rlim_cur = 16;
        ::setrlimit(RLIMIT_FSIZE, &small);
        applied_ = true;
    }
    ~FileSizeLimit() {
        // Cases that never call apply() leave the process's limit and signal handling alone.
        if (!applied_) return;
        ::setrlimit(RLIMIT_FSIZE, &old_);
        // Put back after the limit, so that no write can meet the low limit with the signal no
        // longer ignored.
        std::signal(SIGXFSZ, oldSignal_);
    }

private:
    rlimit old_{};
    void (*oldSignal_)(int) = SIG_DFL;
    bool applied_ = false;
};

// A settings save that fails when the program ends says in the error box what is
// lost and why, and leaves the profile of the last good save in place.
TEST_F(Startup, ASettingsSaveThatFailsAtTheEndSaysWhyAndLeavesTheProfileAsItWas) {
    ScriptedUser first;
    first.when(mainWindowTemplate).run([] { testState().settings.harmonicNumber = 3; }).menu(MenuExit);
    EXPECT_EQ(start(), 0);
    EXPECT_TRUE(first.ok()) << first.report();
    EXPECT_TRUE(first.errorBoxes().empty()) << first.errorBoxes().front();  // a good save says nothing
    const std::string profile = dataFolder + "/velto.ini";
    const std::string before = fileBytes(profile);
    ASSERT_FALSE(before.empty());

    struct Case {
        const char* name;
        void (*inject)(const std::string& folder, FileSizeLimit& limit);
        const char* reason;  // what the message says went wrong
        bool profileKept;    // the old profile is still there, byte for byte
    };
    const Case cases[] = {
        {"full disk", [](const std::string&, FileSizeLimit& limit) { limit.apply(); }, "de schijf is vol", true},
        {"profile is a folder",
         [](const std::string& folder, FileSizeLimit&) {
             std::filesystem::rename(folder + "/velto.ini", folder + "/kept.ini");
             std::filesystem::create_directory(folder + "/velto.ini");
         },
         "is geen gewoon bestand", false},
        {"data folder gone", [](const std::string& folder, FileSizeLimit&) { std::filesystem::remove_all(folder); },
         "bestaat niet meer of is geen map", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::create_directories(dataFolder);
        if (!std::filesystem::is_regular_file(profile)) {
            std::filesystem::remove_all(profile);
            writeFileBytes(profile, before);
        }
        ScriptedUser user;
        {
            FileSizeLimit limit;
            user.when(mainWindowTemplate)
                .run([&] {
                    testState().settings.harmonicNumber = 7;
                    c.inject(dataFolder, limit);
                })
                .menu(MenuExit);
            EXPECT_EQ(start(), 0);
        }
        EXPECT_TRUE(user.ok()) << user.report();
        ASSERT_EQ(user.errorBoxes().size(), 1u);
        const std::string& text = user.errorBoxes()[0];
        EXPECT_EQ(text.rfind("De instellingen konden niet worden opgeslagen in velto.ini: ", 0), 0u) << text;
        EXPECT_NE(text.find(c.reason), std::string::npos) << text;
        EXPECT_NE(text.find("gaan verloren"), std::string::npos) << text;
        if (c.profileKept) {
            EXPECT_EQ(fileBytes(profile), before);
            EXPECT_EQ(stored().harmonicNumber, 3);
        }
    }
}

// A pipe or a device in the place of the user's files: the window opens (nothing
// waits for a writer or reads without end), one message names each file and
// says what it is, and a look-up and a save go on without them.
TEST_F(Startup, FilesThatAreNoPlainFileAreNamedAtStartAndNeverWaitedFor) {
    std::filesystem::create_directories(dataFolder);
    const std::string pipe = home.file("kaart.bmp");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo((dataFolder + "/velto.bse").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", dataFolder + "/velto.loc");
    storeProfile([](Settings& s) { s.mapBitmapFile = "placeholder"; });
    // The profile names the pipe as its map.
    {
        AppState state;
        initialiseState(state);
        Settings settings = state.settings;
        loadSettings(settings, dataFolder + "/velto.ini", nullptr);
        settings.mapBitmapFile = String(pipe);
        saveSettings(settings, dataFolder + "/velto.ini", WindowFrame{10, 20, 700, 500}, nullptr);
    }
    ::alarm(120);  // a start that hangs fails the test instead of holding it
    ScriptedUser user;
    user.when(mainWindowTemplate)
        .run([] {
            ChartRecord c;
            EXPECT_FALSE(findBirthEntry("anna", c));
            EXPECT_FALSE(listPlaceNames().has_value());
        })
        .menu(MenuExit);
    EXPECT_EQ(start(), 0);
    ::alarm(0);
    EXPECT_TRUE(user.ok()) << user.report();
    ASSERT_EQ(user.errorBoxes().size(), 1u);
    const std::string& text = user.errorBoxes()[0];
    EXPECT_NE(text.find("velto.bse in de map "), std::string::npos) << text;
    EXPECT_NE(text.find("is geen gewoon bestand maar een pipe (FIFO): personen worden niet gevonden"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("velto.loc in de map "), std::string::npos) << text;
    EXPECT_NE(text.find("is geen gewoon bestand maar een apparaat: plaatsen"), std::string::npos) << text;
    EXPECT_NE(text.find("de kaart " + pipe + " is geen gewoon bestand maar een pipe (FIFO)"), std::string::npos)
        << text;
    struct stat info {};
    ASSERT_EQ(::stat((dataFolder + "/velto.bse").c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
}

}  // namespace
}  // namespace velmaroon::testing
