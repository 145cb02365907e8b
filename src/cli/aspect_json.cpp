#include "cli/aspect_json.h"

#include <cstdint>
#include <string_view>

#include "aspects/symbols.h"
#include "cli/timing_json.h"

namespace velmaroon {

namespace {

// A list of count numbers, each low..high, into values; left as it is when the
// field is absent.
std::string readNumberList(const Json& object, const char* field, int count, int low, int high, std::int16_t* values) {
    const auto found = object.find(field);
    if (found == object.end()) return "";
    if (!found->is_array() || int(found->size()) != count)
        return "field \"" + std::string(field) + "\" must be a list of " + std::to_string(count) + " numbers";
    for (int k = 0; k < count; ++k) {
        const std::string name = std::string(field) + "[" + std::to_string(k) + "]";
        const Json entry{{name, (*found)[k]}};
        int value = 0;
        if (std::string error = readChoice(entry, name, low, high, value); !error.empty()) return error;
        values[k] = static_cast<std::int16_t>(value);
    }
    return "";
}

}  // namespace

std::string readAspectChoices(const Json& object, Settings& options) {
    if (object.contains("orbs")) {
        std::int16_t orbs[searchedAspectRows] = {};
        if (std::string error = readNumberList(object, "orbs", searchedAspectRows, 100, 1000, orbs); !error.empty())
            return error;
        for (int k = 0; k < searchedAspectRows; ++k) options.orbs[k] = orbs[k];
        options.orbs[SpareRow] = 0;
    }
    if (object.contains("minorAspects")) {
        int minor = 0;
        if (std::string error = readChoice(object, "minorAspects", 0, 1, minor); !error.empty()) return error;
        options.minorAspects = static_cast<std::int16_t>(minor);
    }
    if (std::string error =
            readNumberList(object, "minorOrbs", minorAspectCount, minorOrbLow, minorOrbHigh, options.minorOrbs);
        !error.empty())
        return error;
    return readNumberList(object, "extraOrbs", extraOrbPointCount, extraOrbLow, extraOrbHigh, options.extraOrbs);
}

Json aspectsOf(const ChartRecord& chart, const AspectSet& set) {
    Json list = Json::array();
    for (int a = 0; a < symbolPointCount; ++a)
        for (int b = a + 1; b < symbolPointCount; ++b) {
            const AspectMatch match = classifyAspect(separationOf(chart.points[a], chart.points[b]), set, a, b);
            if (!isAspect(match)) continue;
            list.push_back({{"a", a},
                            {"b", b},
                            {"kind", match.kind},
                            {"name", aspectKindName(match.kind)},
                            {"deviation", match.deviation},
                            {"orb", match.orb}});
        }
    return list;
}

}  // namespace velmaroon
