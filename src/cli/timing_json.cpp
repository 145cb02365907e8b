#include "cli/timing_json.h"

#include "engine/calendar.h"
#include "ephemeris/chart_ephemeris.h"

namespace velmaroon {

namespace {

const Json* objectField(const Json& line, std::string_view field, std::string& error) {
    const auto found = line.find(std::string(field));
    if (found == line.end()) {
        error = "missing field \"" + std::string(field) + "\"";
        return nullptr;
    }
    if (!found->is_object()) {
        error = "field \"" + std::string(field) + "\" is not an object";
        return nullptr;
    }
    return &*found;
}

}  // namespace

std::string readNatalChart(const Json& line, std::string_view field, ChartRecord& chart, BirthZone* zone,
                           bool extraPoints) {
    std::string error;
    const Json* natal = objectField(line, field, error);
    if (!natal) return error;
    const std::string prefix = std::string(field) + ": ";
    ChartRecord read;
    if (error = readBirthData(*natal, read, zone); !error.empty()) return prefix + error;
    const auto name = natal->find("name");
    if (name == natal->end()) return prefix + "missing field \"name\"";
    if (!name->is_string()) return prefix + "field \"name\" is not a text";
    read.name = name->get<std::string>();
    read.place = "";
    if (error = readEphemeris(line, read.choices.ephemeris); !error.empty()) return error;
    read.choices.extraPoints = extraPoints;
    castChart(read);
    if (error = ephemerisReachError(read); !error.empty()) return prefix + error;
    read.status = validStatus;
    chart = read;
    return "";
}

std::string readTimingStart(const Json& line, const ChartRecord& natal, TimingStart& start) {
    for (auto [name, member] :
         {std::pair{"timingFromDay", &TimingStart::day}, std::pair{"timingFromMonth", &TimingStart::month},
          std::pair{"timingFromYear", &TimingStart::year}})
        if (std::string error = readInt16(line, name, start.*member); !error.empty()) return error;
    if (std::string error =
            checkDate(start.day, start.month, start.year, "timingFromDay", "timingFromMonth", "timingFromYear");
        !error.empty())
        return error;
    return startBeforeBirthError("timingFromYear", start.day, start.month, start.year, natal.day, natal.month,
                                 natal.year);
}

std::string startBeforeBirthError(std::string_view field, int startDay, int startMonth, int startYear, int birthDay,
                                  int birthMonth, int birthYear) {
    if (dayNumber(startDay, startMonth, startYear) >= dayNumber(birthDay, birthMonth, birthYear)) return "";
    const auto date = [](int d, int m, int y) {
        return std::to_string(d) + "-" + std::to_string(m) + "-" + std::to_string(y);
    };
    return "field \"" + std::string(field) + "\": the start date " + date(startDay, startMonth, startYear) +
           " lies before the birth date " + date(birthDay, birthMonth, birthYear) +
           "; start on or after the birth date";
}

std::string readDate(const Json& line, std::string_view field, int& day, int& month, int& year) {
    std::string error;
    const Json* date = objectField(line, field, error);
    if (!date) return error;
    std::int16_t d = 0, m = 0, y = 0;
    for (auto [name, target] : {std::pair{"day", &d}, std::pair{"month", &m}, std::pair{"year", &y}})
        if (error = readInt16(*date, name, *target); !error.empty()) return std::string(field) + ": " + error;
    if (error = checkDate(d, m, y); !error.empty()) return std::string(field) + ": " + error;
    day = d, month = m, year = y;
    return "";
}

std::string readChoice(const Json& line, std::string_view field, int low, int high, int& value) {
    std::int16_t read = 0;
    if (std::string error = readInt16(line, field, read); !error.empty()) return error;
    if (read < low || read > high)
        return "field \"" + std::string(field) + "\" must be " + std::to_string(low) +
               (high == low + 1 ? " or " : "..") + std::to_string(high);
    value = read;
    return "";
}

void writeChart(const ChartRecord& chart, Json& result) {
    result["name"] = chart.name.str();
    writeBirthData(chart, result);
    writeComputedFields(chart, result);
}

}  // namespace velmaroon
