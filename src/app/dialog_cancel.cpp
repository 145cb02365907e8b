#include "app/dialog_cancel.h"

#include "aspects/aspects.h"
#include "app/commands.h"
#include "app/main_window.h"
#include "state/app_state.h"
#include "runtime/window.h"
#include "graphics/draw_surface.h"
#include "base/draw_target.h"
#include "base/strings.h"

namespace velmaroon {

namespace {

// The commands whose enabling the views and the person command change.
constexpr int switchedCommands[] = {
    WheelButton, AspectsButton, RelationshipButton, PrintButton,   ReportButton,   TimingButton,  MenuText,
    MenuWheel,   MenuPrint,     SubmenuRelations,   SubmenuSolars, SubmenuAspects, MenuComposite, MenuRelationship};

struct ProgramState {
    AppState state;
    bool enabled[std::size(switchedCommands)] = {};
};

}  // namespace

std::shared_ptr<void> saveProgramState(const AppState& state) {
    auto copy = std::make_shared<ProgramState>();
    copy->state = state;
    for (std::size_t i = 0; i < std::size(switchedCommands); ++i)
        copy->enabled[i] = commandEnabled(switchedCommands[i]);
    return copy;
}

void restoreProgramState(AppState& state, const std::shared_ptr<void>& saved) {
    const auto* copy = static_cast<const ProgramState*>(saved.get());
    if (!copy) return;
    // What belongs to the screen stays as it is now: the surface may have been
    // renewed and the window resized while the dialog was open.
    DrawTarget* const surface = state.drawSurface;
    const PageMapping page = state.page;
    state = copy->state;
    state.drawSurface = surface;
    state.page = page;
    state.surfaceStale = true;
    for (std::size_t i = 0; i < std::size(switchedCommands); ++i) enableCommand(switchedCommands[i], copy->enabled[i]);
    setMainWindowTitle(state, state.windowTitle.isAbsent() ? String("Velmaroon") : state.windowTitle);
    repaintMainWindow();
}

void keepStateAcrossDialogs(AppState& state) {
    setModalStateKeeper(
        ModalStateKeeper{[&state] { return saveProgramState(state); },
                         [&state](const std::shared_ptr<void>& copy) { restoreProgramState(state, copy); }});
}

bool runCancellableCommand(AppState& state, const std::function<void()>& command) {
    const std::shared_ptr<void> before = saveProgramState(state);
    const int depth = modalDepth() + 1;
    const int cancelled = cancelledDialogCount(depth);
    command();
    if (cancelledDialogCount(depth) == cancelled) return true;
    restoreProgramState(state, before);
    return false;
}

}  // namespace velmaroon
