#include "printing/print_page.h"

#include "analysis/report.h"
#include "analysis/user_text.h"
#include "analysis/views.h"
#include "graphics/draw_surface.h"
#include "graphics/page_mapping.h"
#include "graphics/stroke_font.h"
#include "base/draw_target.h"
#include "runtime/print_backend.h"
#include "text/text_forms.h"

namespace velmaroon {

namespace {

// Whether the view's own heading begins with the title: a return chart's title is
// the chart's name ("Zon return in 2027 voor Anna"), which the report, the wheel,
// Aspecten, Midpunten and Harmonischen already print at the top of the page.
bool headingRepeatsTitle(const ViewsInput& views, const String& title) {
    const bool headedByWorkChart = views.view == Report || views.view == Wheel || views.view == Aspects ||
                                   views.view == Midpoints || views.view == Harmonics;
    if (!headedByWorkChart || views.workChart == nullptr) return false;
    const std::string plain = plainUserText(title.view());
    return !plain.empty() && chartHeading(*views.workChart, dutchMonthNames()).title.starts_with(plain);
}

}  // namespace

bool printPage(PrintSpooler& spooler, const PrintHost& host, const ViewsInput& views, std::int16_t colourMode) {
    // Only "Print" prints: a dialog that could not be shown prints nothing either.
    const int choice = host.runPrintDialog ? host.runPrintDialog(colourMode) : 1;
    spooler.detachQueueList();
    if (choice != 0) return false;

    if (DrawTarget* page = spooler.startDocument("Velmaroon", "Velmaroon")) {
        DrawContext draw;
        draw.target = page;
        draw.colourMode = colourMode;
        draw.printing = true;
        const PrintForm& form = spooler.currentForm();
        setPageMapping(draw.page, form.xPels, form.yPels);
        page->setLineWidth(LineWidth::Thick);
        const String title = host.windowTitle ? host.windowTitle() : String("");
        // The title names persons: their accented letters print as base letters,
        // not as the symbols the font has at those codes.
        if (!headingRepeatsTitle(views, title)) drawUserText(draw, 1, pageHeight, title);
        drawCurrentView(draw, views);
        page->setLineWidth(LineWidth::Normal);
    }
    return spooler.endDocument();
}

}  // namespace velmaroon
