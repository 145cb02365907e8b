// velmaroon-cli progress: the secondary progressed chart of a natal chart.
#include "cli/commands.h"
#include "cli/timing_json.h"
#include "text/text_forms.h"
#include "timing/progressions.h"
#include "cli/chart_json.h"
#include "engine/chart_record.h"
#include "timing/timing_start.h"

#include <tuple>

namespace velmaroon {
namespace {

int runProgress(std::istream& in, std::ostream& out) {
    return answerJsonLines(in, out, [](const Json& line, Json& result) {
        ChartRecord natal;
        BirthZone birthZone;
        if (std::string error = readNatalChart(line, "natal", natal, &birthZone); !error.empty()) return error;
        TimingStart start;
        if (std::string error = readTimingStart(line, natal, start); !error.empty()) return error;
        // The options of the angles and cusps, as the program's options dialog sets them.
        ProgressionOptions options;
        for (auto [name, member, high] : {std::tuple{"solarArcMethod", &ProgressionOptions::solarArcMethod, 2},
                                          std::tuple{"progressedHouses", &ProgressionOptions::progressedHouses, 1}}) {
            if (!line.contains(name)) continue;
            if (std::string error = readChoice(line, name, 0, high, options.*member); !error.empty()) return error;
        }
        const TimedChart timed = progressedChart(natal, start, options, dutchMonthNames());
        if (!timed.fits)
            return std::string("field \"timingFromYear\": the progressed date falls outside the years -32768..32767");
        writeChart(timed.chart, result);
        writeBirthZone(birthZone, result);
        return std::string();
    });
}

constexpr const char* progressHelp =
    "Usage: velmaroon-cli progress\n"
    "\n"
    "Computes the secondary progressed chart of a natal chart for a start date: one\n"
    "day after birth for every year of life, cast for the birth place. Reads JSON\n"
    "lines on standard input and writes one JSON line per input line.\n"
    "\n"
    "Each input line is a JSON object with these fields:\n"
    "  natal              the birth data as velmaroon-cli chart reads them and the\n"
    "                     text \"name\"\n"
    "  timingFromDay, timingFromMonth, timingFromYear\n"
    "                     the start date, on or after the birth date, year\n"
    "                     -4712..5000\n"
    "  ephemeris          optional, \"own\" (the default, the program's own theories)\n"
    "                     or \"swiss\" (Swiss Ephemeris): the natal chart, the\n"
    "                     progressed chart and its solar arc are computed with it\n"
    "  solarArcMethod     optional, 0 (the default) the true solar arc, 1 a degree a\n"
    "                     year, 2 Naibod: the arc by which the MC moves on from the\n"
    "                     natal MC; the Ascendant, the cusps, the East Point and the\n"
    "                     Vertex are cast from that MC at the birth latitude\n"
    "  progressedHouses   optional, 1: the angles and cusps of the progressed moment\n"
    "                     itself instead (they turn once round the zodiac in a year\n"
    "                     of life); 0 (the default): from the directed MC\n"
    "\n"
    "Each output line is the progressed chart: name (\"Progressed op 1 Januari 2030\n"
    "voor Anna\"), the progressed local date and time (day, month, year, localTime)\n"
    "with the birth zone offset, the other birth-data fields, and every computed\n"
    "field as velmaroon-cli chart writes them. When the natal zoneOffset came from\n"
    "the zone of its \"place\", \"ambiguous\" and \"nonexistent\" tell whether the\n"
    "birth time occurred twice or not at all, as chart writes them.\n"
    "\n"
    "A line that cannot be read is answered with {\"error\":\"<what is wrong, naming\n"
    "the field>\"} and the next line is read as usual. The exit status is 1 when any\n"
    "line failed, 0 otherwise.\n"
    "\n"
    "Example:\n"
    "  echo '{\"natal\":{\"name\":\"Anna\",\"day\":1,\"month\":1,\"year\":2000,\"localTime\":720,\n"
    "         \"latitude\":3142,\"longitude\":-294,\"zoneOffset\":0,\"houseSystem\":8},\n"
    "         \"timingFromDay\":1,\"timingFromMonth\":1,\"timingFromYear\":2030}' |\n"
    "    velmaroon-cli progress\n";

}  // namespace

extern const Command progressCommand;
const Command progressCommand{"progress", "secondary progressed charts", progressHelp, runProgress};

}  // namespace velmaroon
