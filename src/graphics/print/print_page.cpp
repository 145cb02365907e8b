#include "graphics/print/print_page.h"

#include <algorithm>

#include "analysis/views.h"
#include "graphics/draw_surface.h"
#include "graphics/stroke_font.h"
#include "runtime/draw_target.h"

namespace velmaroon {

void setPageMapping(AppState& state, int width, int height) {
    state.clientWidth = width;
    state.clientHeight = height;
    state.toolbarWidth = 0;
    state.scaleTenths = std::min(width * 10 / 750, height * 10 / 620);
    state.originY = std::max(1, (height - state.scaleTenths * pageHeight / 10) / 2);
    state.originX = std::max(1, (width - state.scaleTenths * pageWidth / 10) / 2);
}

void setScreenMapping(AppState& state, const ScreenGeometry& screen) {
    state.clientWidth = screen.width;
    state.clientHeight = screen.height;
    state.toolbarWidth = screen.toolbarWidth;
    state.scaleTenths = std::min(screen.width * 10 / pageWidth, screen.height * 10 / pageHeight);
    state.originY = std::max(0, (screen.height - state.scaleTenths * pageHeight / 10) / 2);
    state.originX = std::max(0, (screen.width - state.scaleTenths * pageWidth / 10) / 2);
}

bool printPage(AppState& state, PrintSpooler& spooler, const PrintHost& host) {
    const std::int16_t userColourMode = state.colourMode;

    // Only "Print" prints: a dialog that could not be shown prints nothing either.
    const int choice = host.runPrintDialog ? host.runPrintDialog() : 1;
    spooler.detachQueueList();
    if (choice != 0) {
        state.colourMode = userColourMode;
        return false;
    }

    state.printing = true;
    DrawTarget* const screenTarget = state.drawSurface;
    if (DrawTarget* page = spooler.startDocument("Velmaroon", "Velmaroon")) {
        state.drawSurface = page;
        page->setLineWidth(LineWidth::Thick);
        const PrintForm& form = spooler.currentForm();
        setPageMapping(state, form.xPels, form.yPels);
        const String title = host.windowTitle ? host.windowTitle() : String("");
        drawStrokeText(state, 1, pageHeight, title.view());
        drawCurrentView(state);
        page->setLineWidth(LineWidth::Normal);
        state.drawSurface = screenTarget;
    }
    setScreenMapping(state, host.screenGeometry ? host.screenGeometry() : ScreenGeometry{});
    state.printing = false;
    const bool sent = spooler.endDocument();
    state.colourMode = userColourMode;
    return sent;
}

}  // namespace velmaroon
