// velmaroon-cli aaf: AAF records to the birth data of velmaroon-cli chart, and
// with --write birth data to AAF records.
#include <iostream>
#include <iterator>
#include <string>

#include "atlas/atlas.h"
#include "base/codepage.h"
#include "cli/chart_json.h"
#include "cli/commands.h"
#include "data/aaf.h"
#include "data/aaf_import.h"
#include "data/birth_file.h"
#include "engine/chart_record.h"

namespace velmaroon {
namespace {

// Every record of the input as one line of birth data, or an error naming its line.
int readRecords(std::istream& in, std::ostream& out) {
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const DecodedText text = decodeExchangeText(bytes);
    ImportSources sources;
    sources.atlas = &builtinAtlas();
    int status = 0;
    for (const AafRecord& record : parseAaf(text.utf8)) {
        const ImportCandidate c = prepareCandidate(record, sources);
        if (!c.entry) {
            out << errorLine("regel " + std::to_string(c.line) + ": " + c.problem) << "\n";
            status = 1;
            continue;
        }
        const BirthEntry& e = *c.entry;
        Json line;
        line["name"] = cp437ToUtf8(e.name.view());
        line["day"] = e.day;
        line["month"] = e.month;
        line["year"] = e.year;
        line["localTime"] = e.localTime;
        line["latitude"] = e.latitude;
        line["longitude"] = e.longitude;
        line["zoneOffset"] = e.zoneOffset;
        line["houseSystem"] = static_cast<int>(Placidus);
        line["place"] = cp437ToUtf8(e.place.view());
        if (e.sex != 0) line["sex"] = std::string(1, e.sex);
        line["line"] = c.line;
        if (!c.notes.empty()) line["notes"] = c.notes;
        out << line.dump(-1, ' ', false, Json::error_handler_t::replace) << "\n";
    }
    return status;
}

std::string readText(const Json& line, const char* field, std::string& text) {
    const auto found = line.find(field);
    if (found == line.end()) return "";
    if (!found->is_string()) return std::string("field \"") + field + "\" is not a text";
    text = found->get<std::string>();
    return "";
}

// One line of birth data as an AAF record; "" or the error.
std::string writeRecord(const Json& given, std::string& record) {
    // The house system does not go into a record: it need not be given.
    Json line = given;
    if (!line.contains("houseSystem")) line["houseSystem"] = static_cast<int>(Placidus);
    ChartRecord chart;
    if (std::string error = readBirthData(line, chart); !error.empty()) return error;
    std::string name, place, sex;
    if (std::string error = readText(line, "name", name); !error.empty()) return error;
    if (std::string error = readText(line, "place", place); !error.empty()) return error;
    if (std::string error = readText(line, "sex", sex); !error.empty()) return error;
    if (!sex.empty() && sex != "M" && sex != "V") return "field \"sex\" must be \"M\", \"V\" or left out";
    BirthEntry e;
    e.day = chart.day;
    e.month = chart.month;
    e.year = chart.year;
    e.localTime = chart.localTime;
    e.latitude = chart.latitude;
    e.longitude = chart.longitude;
    e.zoneOffset = chart.zoneOffset;
    e.sex = sex.empty() ? 0 : sex[0];
    record = formatAafRecord(e, name, place, &builtinAtlas());
    return "";
}

int writeRecords(std::istream& in, std::ostream& out, std::ostream& err) {
    int status = 0;
    int number = 0;
    std::string text;
    for (;;) {
        const LineRead read = readBoundedLine(in, text);
        if (read == LineRead::End) break;
        ++number;
        std::string error, record;
        if (read == LineRead::TooLong) error = "line is longer than " + std::to_string(maxJsonLineBytes) + " bytes";
        else if (text.find_first_not_of(" \t\r") == std::string::npos) continue;
        else if (std::string bounds = jsonBoundsError(text); !bounds.empty()) error = "line " + bounds;
        else {
            const Json line = Json::parse(text, nullptr, /*allow_exceptions=*/false);
            if (line.is_discarded()) error = "line is not valid JSON";
            else if (!line.is_object()) error = "line is not a JSON object";
            else error = writeRecord(line, record);
        }
        if (!error.empty()) {
            err << "velmaroon-cli aaf --write: line " << number << ": " << error << "\n";
            status = 1;
            continue;
        }
        out << record;
    }
    return status;
}

int runAaf(std::istream& in, std::ostream& out) { return readRecords(in, out); }

int runAafWithOptions(std::span<const char* const> options, std::istream& in, std::ostream& out, std::ostream& err) {
    if (options.empty()) return readRecords(in, out);
    if (options.size() == 1 && std::string_view(options[0]) == "--write") return writeRecords(in, out, err);
    err << "velmaroon-cli aaf: unexpected argument \"" << options[options.size() == 1 ? 0 : 1] << "\"\n"
        << "velmaroon-cli aaf --help explains the command.\n";
    return 2;
}

constexpr const char* aafHelp =
    "Usage: velmaroon-cli aaf [--write]\n"
    "\n"
    "Reads an AAF file (the exchange format of astrology programs and chart\n"
    "collections: #A93 and #B93 records) on standard input and writes the birth\n"
    "data of every record as one JSON line, in the form velmaroon-cli chart reads:\n"
    "  name, day, month, year, localTime, latitude, longitude, zoneOffset,\n"
    "  houseSystem (8, Placidus), place, sex (\"M\" or \"V\", when known),\n"
    "  line (the line of the record's #A93 in the input) and notes (in Dutch: what\n"
    "  was missing, doubtful, shortened or replaced; only when there is any)\n"
    "The input may be UTF-8, Latin-1 or CP437, with LF or CR LF line breaks. The\n"
    "zone offset is the one #B93 states; without one, the one its Julian day gives,\n"
    "or else the legal offset of the date at the place from the atlas. A record\n"
    "without a clock time gets 12:00, one without coordinates those of the atlas.\n"
    "Names and places are shortened to fit a line of velto.bse, as the program's\n"
    "import does. A record that cannot be used is answered with\n"
    "  {\"error\":\"regel <line of its #A93>: <what is missing and what to do>\"}\n"
    "and the exit status is 1.\n"
    "\n"
    "With --write it reads JSON lines of birth data (as velmaroon-cli chart reads\n"
    "them, with \"name\", \"place\" and \"sex\" when given; houseSystem may be left\n"
    "out) and writes one AAF record\n"
    "for each, in UTF-8 with CR LF: #A93, #B93 (the Julian day of the moment in\n"
    "universal time, the coordinates and the zone) and #ZNAM when the atlas knows\n"
    "the zone. A line that cannot be read is named on the error stream,\n"
    "  velmaroon-cli aaf --write: line <n>: <what is wrong>\n"
    "the next line is read as usual, and the exit status is 1.\n"
    "\n"
    "Examples:\n"
    "  velmaroon-cli aaf < charts.aaf | velmaroon-cli chart\n"
    "  echo '{\"name\":\"Anna\",\"day\":12,\"month\":5,\"year\":1950,\"localTime\":870,\n"
    "         \"latitude\":3125,\"longitude\":-307,\"zoneOffset\":-60,\"place\":\"Utrecht\"}' |\n"
    "    velmaroon-cli aaf --write\n";

}  // namespace

extern const Command aafCommand;
const Command aafCommand{"aaf", "AAF records to birth data, --write the other way", aafHelp, runAaf, runAafWithOptions};

}  // namespace velmaroon
