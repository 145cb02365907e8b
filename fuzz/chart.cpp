// computeChart on arbitrary birth data: every stored value stays in one turn and
// nothing undefined happens (a not-a-number reaching an integer conversion, say).
#include <cstddef>
#include <cstdint>

#include "engine/chart.h"
#include "support/birth_chart.h"
#include "support/input_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::int16_t fields[7] = {};
    std::int32_t houseSystem = 0;
    velmaroon::fuzz::InputReader input{data, size};
    if (!input.take(fields) || !input.take(houseSystem)) return 0;

    const velmaroon::ChartRecord chart = velmaroon::fuzz::birthChart(fields, houseSystem);

    for (std::int32_t point : chart.points)
        if (point < 0 || point > 36000) __builtin_trap();
    for (int k = 1; k <= 12; ++k)
        if (chart.cusps[k] < 0 || chart.cusps[k] > 36000) __builtin_trap();
    if (chart.retrogradeMask & ~0x3FC) __builtin_trap();
    return 0;
}
