// Dates typed into the person dialog: any bytes must read without a fault, and
// whatever they leave in the chart must show again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/state/app_state.h"
#include "text/text_forms.h"

using namespace velmaroon;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static AppState state = [] {
        AppState s;
        initialiseState(s);
        return s;
    }();
    const String text(std::string_view(reinterpret_cast<const char*>(data), size));
    ChartRecord chart;
    chart.month = 0;
    parseDate(text, chart, state.monthNames);
    formatDate(chart.day, chart.month, chart.year, state.monthNames);
    // A date that was read up to its year is a real date.
    if (chart.year != 0 && (chart.day < 1 || chart.day > 31 || chart.month < 1 || chart.month > 12)) std::abort();
    return 0;
}
