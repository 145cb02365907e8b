// velmaroon-cli chart: computes a chart for every line of birth data.
#include "cli/chart_json.h"
#include "cli/commands.h"
#include "engine/chart.h"
#include "engine/chart_record.h"

namespace velmaroon {
namespace {

int runChart(std::istream& in, std::ostream& out) {
    return answerJsonLines(in, out, [](const Json& line, Json& result) {
        ChartRecord chart;
        BirthZone birthZone;
        if (std::string error = readBirthData(line, chart, &birthZone); !error.empty()) return error;
        bool exact = false;
        if (const auto field = line.find("exact"); field != line.end()) {
            if (!field->is_boolean()) return std::string("field \"exact\" must be true or false");
            exact = field->get<bool>();
        }
        ExactLongitudes longitudes;
        computeChart(chart, longitudes);
        writeBirthData(chart, result);
        writeComputedFields(chart, result);
        writeBirthZone(birthZone, result);
        if (exact) {
            Json list = Json::array();
            for (double degrees : longitudes.points) list.push_back(degrees);
            result["longitudes"] = list;
        }
        return std::string();
    });
}

constexpr const char* chartHelp =
    "Usage: velmaroon-cli chart\n"
    "\n"
    "Computes a chart for every line of birth data. Reads JSON lines on standard\n"
    "input and writes one JSON line per input line on standard output.\n"
    "\n"
    "Each input line is a JSON object with these whole-number fields:\n"
    "  day, month, year   the date (the year in full, -4712..5000; Julian calendar\n"
    "                     before 15 October 1582, Gregorian from then on): month\n"
    "                     1..12, day 1 to the length of that month\n"
    "  localTime          local clock time, minutes after midnight (0..1439)\n"
    "  latitude           arc minutes, north positive (52 22' N is 3142), -5400..5400\n"
    "  longitude          arc minutes, west positive, east negative (4 54' E is -294),\n"
    "                     -10800..10800\n"
    "  zoneOffset         minutes to add to localTime to get Greenwich time\n"
    "                     (Central European time is -60), -1439..1439\n"
    "  houseSystem        0 Meridian, 1 Regiomontanus, 2 Porphyry, 3 Equal, 4 Morinus,\n"
    "                     5 Koch, 6 Topocentric, 7 Campanus, 8 Placidus; add 256 for\n"
    "                     the sidereal zodiac (256..264); no other value\n"
    "A text \"place\" may stand for latitude, longitude and zoneOffset (see\n"
    "velmaroon-cli place --help); when all three are given, \"place\" is only the\n"
    "name of the place and is not looked up. \"exact\": true (optional, true or false)\n"
    "adds \"longitudes\" below. Other fields are ignored.\n"
    "\n"
    "Each output line repeats those fields and adds:\n"
    "  julianCenturies    Julian centuries of 36525 days from JD 2415020.0\n"
    "  obliquity          obliquity of the ecliptic, radians\n"
    "  gmtHours           Greenwich time, hours (not reduced to 0..24)\n"
    "  ramc               local sidereal time as an angle, radians\n"
    "  latitudeRadians    the latitude in radians\n"
    "  cusps              15 numbers: cusp k at index k (1..12); 0, 13, 14 unused\n"
    "  points             20 numbers: Sun, Moon, Mercury, Venus, Mars, Jupiter,\n"
    "                     Saturn, Uranus, Neptune, Pluto, Persephone, Hermes, Demeter,\n"
    "                     true node, Ascendant, MC, East Point, Vertex, part of\n"
    "                     fortune, mean node\n"
    "  retrogradeMask     bit j set: points[j] is retrograde\n"
    "  ambiguous, nonexistent\n"
    "                     only when zoneOffset came from the zone of the \"place\":\n"
    "                     true when the clock time occurred twice that day (the first\n"
    "                     occurrence, in summer time, is taken) or not at all (the\n"
    "                     offset before the change is taken), as place gives them\n"
    "  longitudes         only with \"exact\": true in the input: the 20 points in\n"
    "                     degrees (0 <= value < 360) as computed, before rounding to\n"
    "                     hundredths (the part of fortune is computed from the\n"
    "                     rounded points, so it is its hundredths)\n"
    "Longitudes are whole hundredths of a degree, 0..36000 (36000 means 0).\n"
    "\n"
    "A line that cannot be read (not JSON, not an object, a missing field, a value\n"
    "that is not a whole number, does not fit or lies outside its range) is\n"
    "answered with\n"
    "  {\"error\":\"<what is wrong, naming the field>\"}\n"
    "and the next line is read as usual; so is a line longer than 1 MB (1048576\n"
    "bytes) or nested deeper than 64 levels. Blank lines are skipped. The exit status\n"
    "is 1 when any line failed, 0 otherwise.\n"
    "\n"
    "Example:\n"
    "  echo '{\"day\":1,\"month\":1,\"year\":2000,\"localTime\":720,\"latitude\":3142,\n"
    "         \"longitude\":-294,\"zoneOffset\":0,\"houseSystem\":8}' | velmaroon-cli chart\n";

}  // namespace

extern const Command chartCommand;
const Command chartCommand{"chart", "compute charts from birth data", chartHelp, runChart};

}  // namespace velmaroon
