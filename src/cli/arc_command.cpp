// velmaroon-cli arc: the direction arc of a direction method.
#include "cli/commands.h"
#include "cli/timing_json.h"
#include "timing/directions.h"
#include "cli/chart_json.h"
#include "engine/chart_record.h"

namespace velmaroon {
namespace {

int runArc(std::istream& in, std::ostream& out) {
    return answerJsonLines(in, out, [](const Json& line, Json& result) {
        int birthDay = 0, birthMonth = 0, birthYear = 0, startDay = 0, startMonth = 0, startYear = 0, method = 0;
        if (std::string error = readDate(line, "birth", birthDay, birthMonth, birthYear); !error.empty()) return error;
        if (std::string error = readDate(line, "start", startDay, startMonth, startYear); !error.empty()) return error;
        if (std::string error = readChoice(line, "solarArcMethod", 0, 2, method); !error.empty()) return error;
        Ephemeris ephemeris = Ephemeris::Own;
        if (std::string error = readEphemeris(line, ephemeris); !error.empty()) return error;
        if (std::string error =
                startBeforeBirthError("start", startDay, startMonth, startYear, birthDay, birthMonth, birthYear);
            !error.empty())
            return error;
        const DirectionArc arc =
            directionArc(birthDay, birthMonth, birthYear, startDay, startMonth, startYear, method, ephemeris);
        result["arc"] = static_cast<double>(arc.arc);
        result["increase"] = static_cast<double>(arc.increase);
        result["window"] = arc.window;
        return std::string();
    });
}

constexpr const char* arcHelp =
    "Usage: velmaroon-cli arc\n"
    "\n"
    "Computes the direction arc from a birth date to a start date. Reads JSON lines\n"
    "on standard input and writes one JSON line per input line.\n"
    "\n"
    "Each input line is a JSON object with these fields:\n"
    "  birth              {\"day\", \"month\", \"year\"}: the birth date\n"
    "  start              {\"day\", \"month\", \"year\"}: the start date, on or after\n"
    "                     the birth date\n"
    "  solarArcMethod     0 \"Dag voor een jaar\" (the true solar arc), 1 \"Graad voor\n"
    "                     een jaar\" (a degree a year), 2 \"Naibod methode\"\n"
    "                     (0.98564722 degrees a year)\n"
    "  ephemeris          optional, \"own\" (the default) or \"swiss\": the Sun of the\n"
    "                     true solar arc is that of the program's own theory or of\n"
    "                     Swiss Ephemeris\n"
    "Both dates count from the Greenwich midnight that ends them; years -4712..5000.\n"
    "\n"
    "Each output line is {\"arc\": degrees, \"increase\": degrees in the coming year,\n"
    "\"window\": hundredths of a degree}: the arc the directed points have moved, how\n"
    "far they move in the next year, and that year of direction as the timing list\n"
    "bounds it (method 1: 100, method 2: 99, method 0: the increase in hundredths).\n"
    "\n"
    "A line that cannot be read is answered with {\"error\":\"<what is wrong, naming\n"
    "the field>\"} and the next line is read as usual. The exit status is 1 when any\n"
    "line failed, 0 otherwise.\n"
    "\n"
    "Example:\n"
    "  echo '{\"birth\":{\"day\":1,\"month\":1,\"year\":1960},\n"
    "         \"start\":{\"day\":1,\"month\":1,\"year\":2000},\"solarArcMethod\":2}' |\n"
    "    velmaroon-cli arc\n";

}  // namespace

extern const Command arcCommand;
const Command arcCommand{"arc", "direction arcs of the three direction methods", arcHelp, runArc};

}  // namespace velmaroon
