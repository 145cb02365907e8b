// The main window's commands that open the person dialog: "Persoon", "Persoon1",
// "Persoon2" and the relationship button. Each computes the chart the dialog
// leaves in workChart, however the dialog was closed.
#include "analysis/relationship.h"
#include "app/commands.h"
#include "view_inputs/view_inputs.h"
#include "app/main_window.h"
#include "app/person_dialog.h"
#include "state/app_state.h"
#include "ephemeris/chart_ephemeris.h"
#include "data/settings.h"
#include "timing/timing_list.h"
#include "base/strings.h"
#include "engine/chart_record.h"

namespace velmaroon {
namespace {

// Shows the dialog over workChart and computes the chart it leaves there.
void editWorkChart(AppState& s) {
    runPersonDialog(s);
    s.workChart.choices = chartChoicesOf(s.settings);
    castChart(s.workChart);
    s.workChart.status = validStatus;
    // Whatever the slot held before, the dialog leaves a person's birth chart.
    s.workChart.kind = ChartKind::Natal;
    s.workChart.pairNames = String("");
}

bool valid(const ChartRecord& c) { return c.status == validStatus; }

}  // namespace

void enterPerson(AppState& s) {
    if (valid(s.natalChart)) s.workChart = s.natalChart;
    editWorkChart(s);
    s.natalChart = s.workChart;
    s.partnerChart2.status = 0;
    s.surfaceStale = true;
    if (s.currentView == Start || s.currentView == Relationship) s.currentView = Report;
    for (int id : startScreenDisabledButtons) enableCommand(id, true);
    for (int id : startScreenDisabledMenus) enableCommand(id, true);
    if (s.currentView == Timing) {
        // The list is drawn for the new person, and the other views show its solar
        // return, as after the timing command.
        s.workChart = timingListChart(s.workChart, timingListOptionsOf(s));
        s.windowTitle = s.workChart.name;
        setMainWindowTitle(s, s.windowTitle);
    } else {
        const String& name = s.workChart.name;
        setMainWindowTitle(s, name.length() < 2 ? String("Velmaroon") : String("Velmaroon van ") + name);
    }
    redrawCurrentView(s);
}

void editPartner(AppState& s, int partner) {
    ChartRecord& slot = partner == 2 ? s.partnerChart2 : s.partnerChart1;
    ChartRecord kept = s.workChart;
    if (!valid(slot)) slot = s.workChart;
    s.workChart = slot;
    editWorkChart(s);
    slot = s.workChart;
    s.workChart = kept;
}

void showRelationship(AppState& s) {
    if (!valid(s.workChart)) return;
    s.surfaceStale = true;
    s.currentView = Relationship;
    if (!valid(s.partnerChart1)) s.partnerChart1 = s.natalChart;
    bool asked = false;
    if (!valid(s.partnerChart2)) {
        s.workChart = s.partnerChart2;
        editWorkChart(s);
        s.partnerChart2 = s.workChart;
        asked = true;
    }
    if (s.settings.relationshipMethod != 0) {
        computeComposite(s.partnerChart1, s.partnerChart2, s.workChart);
        s.windowTitle = compositeTitle(s.partnerChart1, s.partnerChart2);
    } else {
        computeRelationshipChart(s.partnerChart1, s.partnerChart2, s.settings.houseSystem, s.workChart);
        s.windowTitle = relationshipTitle(s.partnerChart1, s.partnerChart2);
    }
    // The title and the printed heading name the two persons, as they do when the
    // chart is chosen from the menu.
    setMainWindowTitle(s, s.windowTitle);
    if (asked) redrawCurrentView(s);  // what the repaint after the dialog draws
    else showView(s, Relationship);
}

}  // namespace velmaroon
