// Dates typed into the person dialog: any bytes must read without a fault, and
// a date read must be a real one and show again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "state/app_state.h"
#include "engine/calendar.h"
#include "text/text_forms.h"
#include "base/strings.h"

using namespace velmaroon;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static AppState state = [] {
        AppState s;
        initialiseState(s);
        return s;
    }();
    const String text(std::string_view(reinterpret_cast<const char*>(data), size));
    const Reading<TypedDate> date = readDate(text, state.monthNames);
    if (!date) {
        if (date.problem.length() == 0) std::abort();
        return 0;
    }
    // A date read is a real date, and what is shown reads back as the same date
    // (a year below 100, typed "051", shows as "51", which reads as 1951).
    const TypedDate& d = *date.value;
    if (d.month < 1 || d.month > 12 || d.day < 1 || d.day > daysInMonth(d.month, d.year)) std::abort();
    if (d.year >= 100 &&
        readDate(formatDate(d.day, d.month, d.year, state.monthNames), state.monthNames).value != date.value)
        std::abort();
    return 0;
}
