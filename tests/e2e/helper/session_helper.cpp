// One session of the program in a process of its own, for the tests of sessions
// that share a data folder and of sessions the system ends. It runs the real
// start-up on the platform of its environment and reports by files in the data
// folder, named after the session:
//   <name>.up      the main window is there and the options below are set
//   <name>.raised  the main window, minimised after start, came forward again
//   <name>.asked   the question of a second start (its text); answered "Toch openen"
// It ends the way a user would (Exit) when <name>.end appears.
//   session_helper <data folder> <name> [harmonic=N] [house=N] [dialog=ID]
// dialog opens the menu item ID's dialog once the options are set (2006: Options);
// box=open shows an error box then, box=after shows one when the dialog has closed.
#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QTimer>
#include <QWidget>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/main_window.h"
#include "app/user_messages.h"
#include "app/startup.h"
#include "state/app_state.h"
#include "platform/qt_platform.h"
#include "platform/qt_platform_internal.h"
#include "runtime/window.h"
#include "runtime/windows.h"
#include "runtime/platform_interface.h"
#include "runtime/messages.h"

using namespace velmaroon;

namespace {

void report(const std::string& file, const std::string& text = "") { std::ofstream(file) << text; }

void chooseMenuItem(int item) {
    QWidget* bar = QtPlatform::instance()->widget(frameMenuBar(mainWindow().window));
    if (!bar) return;
    for (QAction* top : bar->actions())
        if (top->menu())
            for (QAction* a : top->menu()->actions())
                if (a->data().isValid() && a->data().toInt() == item) a->trigger();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    const std::string folder = argv[1], name = argv[2];
    const std::string base = (std::filesystem::path(folder) / name).string();
    int harmonic = 0, house = -1, dialog = 0;
    std::string box;
    for (int i = 3; i < argc; ++i) {
        const std::string a = argv[i];
        const int value = std::atoi(a.substr(a.find('=') + 1).c_str());
        if (a.rfind("harmonic=", 0) == 0) harmonic = value;
        if (a.rfind("house=", 0) == 0) house = value;
        if (a.rfind("dialog=", 0) == 0) dialog = value;
        if (a.rfind("box=", 0) == 0) box = a.substr(4);
    }
    const std::unique_ptr<Platform> platform = createQtPlatform();

    AppState state;  // the program's state, made here to be set from the arguments
    bool up = false, raised = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        const WindowHandle main = mainWindow().window;
        QWidget* window = windowExists(main) ? QtPlatform::instance()->widget(main) : nullptr;
        if (!window) return;
        if (!up) {
            up = true;
            if (harmonic > 0) state.settings.harmonicNumber = static_cast<std::int16_t>(harmonic);
            if (house >= 0) state.workChart.houseSystem = house;
            window->showMinimized();
            report(base + ".up");
            QTimer::singleShot(0, [dialog, box] {
                if (box == "open") showUserMessage("Proef", "Een melding die open staat.");
                if (dialog != 0) chooseMenuItem(dialog);
                if (box == "after") showUserMessage("Proef", "Een melding na de dialoog.");
            });
            return;
        }
        if (!raised && !window->isMinimized()) {
            raised = true;
            report(base + ".raised");
        }
        if (std::filesystem::exists(base + ".end")) {
            poll.stop();
            quitApplication(0);
        }
    });
    poll.start(20);

    StartOptions options;
    options.platform = platform.get();
    options.dataFolder = folder;
    options.state = &state;
    options.goOnBesideOtherSession = [&base](const std::string& question) {
        report(base + ".asked", question);
        return true;
    };
    return runProgram({}, options);
}
