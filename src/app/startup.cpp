#include "app/startup.h"

#include <cstdio>
#include <memory>

#include "aspects/aspects.h"
#include "app/embedded_resources.h"
#include "app/main_window.h"
#include "app/map_window.h"
#include "app/print_command.h"
#include "app/user_messages.h"
#include "state/app_state.h"
#include "data/data_folder.h"
#include "data/settings.h"
#include "graphics/stroke_font.h"
#include "platform/desktop_services.h"
#include "platform/qt_platform.h"
#include "platform/session_claim.h"
#include "platform/session_end.h"
#include "runtime/help.h"
#include "base/image.h"
#include "runtime/window.h"
#include "runtime/windows.h"
#include "engine/chart_record.h"
#include "runtime/platform_interface.h"
#include "runtime/print_spooler.h"

namespace velmaroon {

namespace {

WindowFrame mainWindowFrame(const AppState& state) {
    const WindowDescriptor main = mainWindow();
    if (!windowExists(main.window))
        return {state.settings.savedX, state.settings.savedY, state.settings.savedWidth, state.settings.savedHeight};
    // A maximised window keeps the place and size it had before: the next start opens
    // it there, not at the size of the whole screen.
    const Rect normal = currentPlatform()->normalRect(main.window);
    return {static_cast<std::int16_t>(normal.x), static_cast<std::int16_t>(normal.y),
            static_cast<std::int16_t>(normal.width), static_cast<std::int16_t>(normal.height)};
}

// Loading and saving the settings give orbs not yet set those of the aspect table.
void rebuildProgramBands(std::int16_t (&orbs)[settingsAspectRows]) { fillUnsetOrbs(orbs); }

}  // namespace

int runProgram(const std::vector<String>& arguments, const StartOptions& options) {
    // 1. The window system, the program's names and its (ignored) arguments. The
    //    toolkit is given none of them either.
    std::unique_ptr<Platform> ownPlatform;
    Platform* platform = options.platform;
    if (!platform) {
        ownPlatform = createQtPlatform();
        platform = ownPlatform.get();
    }
    startApplication(*platform);
    setNames("velto", "Velmaroon");
    setArguments(arguments);

    // The data folder: the standard location, made at the first start.
    setDataFolder(options.dataFolder.empty() ? standardDataFolder() : options.dataFolder);
    createDataFolder();

    // Another session on this folder: its window comes forward, and the user
    // chooses whether to work there or open this one beside it.
    const FolderClaim claim = claimDataFolder(dataFolder().empty() ? "." : dataFolder(), [] {
        if (windowExists(mainWindow().window)) bringWindowForward(mainWindow().window);
    });
    if (claim.otherSession) {
        const std::string question = otherSessionText(claim.broughtForward);
        const bool goOn = options.goOnBesideOtherSession
                              ? options.goOnBesideOtherSession(question)
                              : askGoOnOrStop("Velmaroon is al geopend", question, "Toch openen", "Stoppen");
        if (!goOn) {
            releaseDataFolder();
            return endApplication();
        }
    }

    // 2. Zero tables, then the window classes (the controls' are registered by
    //    startApplication).
    // Every start begins from the defaults, whatever an earlier run in this process
    // left behind; initialiseState below sets the line types and the map extent, and
    // the orbs stay zero until the aspect table fills them.
    AppState ownState;
    AppState& state = options.state ? *options.state : ownState;
    state = AppState{};
    auto window = std::make_unique<MainWindow>(state);
    registerMapWindowClass();

    // 3. Help; without help pages the help commands do nothing.
    createHelp();

    // 4. The state.
    window->printing().setUpOnFirstUse(options.printBackend);  // the print queues when first printing
    initialiseState(state);
    strokeFont();
    fillUnsetOrbs(state.settings.orbs);  // the orbs are zero: they take the aspect table's defaults
    loadSettings(state.settings, dataFilePath(settingsFileName), rebuildProgramBands);
    // What this session found: at the end only what it changed is written over
    // what another session on the same folder may have saved meanwhile.
    const Settings atStart = state.settings;
    state.workChart.houseSystem = state.settings.houseSystem;
    for (ChartRecord* slot : {&state.partnerChart1, &state.partnerChart2, &state.natalChart, &state.solarReturnChart,
                              &state.lunarReturnChart})
        *slot = state.workChart;
    // Bitmap arrays offer one version per screen size: the map takes this screen's.
    const Rect desktop = platform->desktopRect();
    setImageScreenSize(desktop.width, desktop.height);
    // A pipe or a device where a file of the user should be is refused without
    // waiting; the user learns which and why before the window opens.
    if (const std::string odd = oddFilesAtStartText(state.settings.mapBitmapFile); !odd.empty())
        showUserMessage("Bestanden niet gebruikt", odd);
    loadMapAtStart(state);

    // The settings, with the window's last place and size. The house system is
    // saved as the options dialog left it in the work chart.
    const auto saveProfile = [&state, &atStart](Settings& saved) {
        saved = state.settings;
        saved.houseSystem = state.workChart.houseSystem;
        return saveSettings(saved, dataFilePath(settingsFileName), mainWindowFrame(state), rebuildProgramBands,
                            &atStart);
    };

    // 5 and 6. The main window until it is closed, the program quits or the system
    // ends the session: then every loop unwinds to here.
    bool endedBySystem = false;
    watchSessionEnd(
        [&saveProfile] {
            Settings saved;
            if (const int failed = saveProfile(saved); failed != 0)
                std::fprintf(stderr, "%s\n", settingsSaveFailureText(failed).c_str());
        },
        [&endedBySystem] {
            endedBySystem = true;
            if (Platform* p = currentPlatform()) p->endAllLoops();
        });
    if (window->load()) runModal(window->descriptor());
    stopWatchingSessionEnd();

    // 7. The settings; the printer. A save that fails is told while the main window
    // is still there: the program ends right after, and the options of this
    // session would be lost unseen. At the end of the desktop's session nobody
    // would see a box: the error stream has it.
    Settings saved;
    const int failed = saveProfile(saved);
    state.settings = saved;
    if (failed != 0 && endedBySystem) std::fprintf(stderr, "%s\n", settingsSaveFailureText(failed).c_str());
    else if (failed != 0) showUserMessage("Instellingen niet opgeslagen", settingsSaveFailureText(failed));
    window->printing().release();
    window.reset();

    // 8 and 9.
    destroyHelp();
    releaseDataFolder();
    return endApplication();
}

}  // namespace velmaroon
