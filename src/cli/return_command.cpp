// velmaroon-cli return: the solar or lunar return chart of a natal chart.
#include "cli/commands.h"
#include "cli/timing_json.h"
#include "timing/returns.h"
#include "cli/chart_json.h"
#include "engine/chart_record.h"
#include "timing/timing_start.h"

namespace velmaroon {
namespace {

int runReturn(std::istream& in, std::ostream& out) {
    return answerJsonLines(in, out, [](const Json& line, Json& result) {
        ChartRecord natal;
        BirthZone birthZone;
        if (std::string error = readNatalChart(line, "natal", natal, &birthZone); !error.empty()) return error;
        const auto kind = line.find("kind");
        if (kind == line.end()) return std::string("missing field \"kind\"");
        const bool solar = kind->is_string() && kind->get<std::string>() == "solar";
        const bool lunar = kind->is_string() && kind->get<std::string>() == "lunar";
        if (!solar && !lunar) return std::string("field \"kind\" must be \"solar\" or \"lunar\"");
        TimingStart start;
        if (std::string error = readTimingStart(line, natal, start); !error.empty()) return error;
        int precessed = 0;
        if (std::string error = readChoice(line, "precessedReturns", 0, 1, precessed); !error.empty()) return error;

        const TimedChart timed =
            solar ? solarReturnChart(natal, start, precessed == 1) : lunarReturnChart(natal, start, precessed == 1);
        if (!timed.fits)
            return std::string("field \"timingFromYear\": the return falls outside the years -32768..32767");
        writeChart(timed.chart, result);
        writeBirthZone(birthZone, result);
        return std::string();
    });
}

constexpr const char* returnHelp =
    "Usage: velmaroon-cli return\n"
    "\n"
    "Computes the solar or lunar return chart of a natal chart, cast for the birth\n"
    "place. Reads JSON lines on standard input and writes one JSON line per input\n"
    "line on standard output.\n"
    "\n"
    "Each input line is a JSON object with these fields:\n"
    "  natal              the birth data as velmaroon-cli chart reads them (day,\n"
    "                     month, year, localTime, latitude, longitude, zoneOffset,\n"
    "                     houseSystem) and the text \"name\"\n"
    "  kind               \"solar\": the first solar return on or after the start\n"
    "                     date; \"lunar\": the first lunar return at or after 0h\n"
    "                     Greenwich time of the start date\n"
    "  timingFromDay, timingFromMonth, timingFromYear\n"
    "                     the start date, on or after the birth date, year\n"
    "                     -4712..5000\n"
    "  precessedReturns   1: the natal longitude is carried forward by the precession\n"
    "                     since birth; 0: it is not\n"
    "  ephemeris          optional, \"own\" (the default, the program's own theories)\n"
    "                     or \"swiss\" (Swiss Ephemeris): the natal chart, the search\n"
    "                     for the return and the return chart are computed with it\n"
    "\n"
    "Each output line is the return chart: name (for example \"Zon return in 2021\n"
    "voor Anna\", \"Maan return in 2020 voor Anna\", with \"Precessed \" in front when\n"
    "precessed), the local date and time of the return (day, month, year,\n"
    "localTime) with the birth zone offset, the other birth-data fields, and every\n"
    "computed field as velmaroon-cli chart writes them. When the natal zoneOffset\n"
    "came from the zone of its \"place\", \"ambiguous\" and \"nonexistent\" tell\n"
    "whether the birth time occurred twice or not at all, as chart writes them.\n"
    "\n"
    "A line that cannot be read is answered with {\"error\":\"<what is wrong, naming\n"
    "the field>\"} and the next line is read as usual. The exit status is 1 when any\n"
    "line failed, 0 otherwise.\n"
    "\n"
    "Example:\n"
    "  echo '{\"natal\":{\"name\":\"Anna\",\"day\":5,\"month\":3,\"year\":1970,\"localTime\":600,\n"
    "         \"latitude\":3142,\"longitude\":-294,\"zoneOffset\":-60,\"houseSystem\":8},\n"
    "         \"kind\":\"solar\",\"timingFromDay\":6,\"timingFromMonth\":3,\n"
    "         \"timingFromYear\":2020,\"precessedReturns\":0}' | velmaroon-cli return\n";

}  // namespace

extern const Command returnCommand;
const Command returnCommand{"return", "solar and lunar return charts", returnHelp, runReturn};

}  // namespace velmaroon
