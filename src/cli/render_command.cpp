// velmaroon-cli render: draws a view of the program into a PNG, PDF or SVG file.
#include <sys/stat.h>

#include <algorithm>
#include <charconv>
#include <iostream>
#include <iterator>
#include <string>
#include <tuple>

#include "aspects/aspects.h"
#include "analysis/relationship.h"
#include "analysis/view_options.h"
#include "analysis/views.h"
#include "data/settings.h"
#include "text/text_forms.h"
#include "cli/aspect_json.h"
#include "cli/commands.h"
#include "cli/timing_json.h"
#include "engine/chart.h"
#include "graphics/page_mapping.h"
#include "base/codepage.h"
#include "base/draw_target.h"
#include "base/strings.h"
#include "cli/chart_json.h"
#include "engine/chart_record.h"
#include "graphics/draw_surface.h"
#include "graphics/wheel.h"
#include "timing/sky_chart.h"
#include "timing/timing_start.h"
#include "engine/calendar.h"
#include <ctime>
#ifdef VELMAROON_PICTURE_FILES
#include "platform/picture_file.h"
#endif

namespace velmaroon {
namespace {

// What a request draws: the view, its charts, the options record the views read
// (with the program's defaults where the input leaves them out) and the start
// date and place of the timing list.
struct RenderRequest {
    std::int16_t currentView = Start;
    ChartRecord workChart;
    ChartRecord partnerChart1;
    ChartRecord partnerChart2;
    ChartRecord natalChart;
    ChartRecord outerChart;  // the bi-wheel's second chart
    Settings options;        // its houseSystem: of a person read without one; orbs all 0: the aspect table's own
    TimingChoices timing;
    TransitChoices transits;

    RenderRequest() {
        std::copy(std::begin(defaultAspectLineTypes), std::end(defaultAspectLineTypes), options.aspectLineTypes);
    }
};

constexpr int defaultWidth = 1440, defaultHeight = 1200;
constexpr int minWidth = 72, minHeight = 60, maxSide = 8000;

// The texts of the input are UTF-8; the program's texts are code page 437.
std::string programText(const std::string& utf8) { return utf8ToCp437(utf8); }

std::string readText(const Json& object, std::string_view field, std::string_view where, String& value) {
    const auto found = object.find(std::string(field));
    if (found == object.end()) return "";
    if (!found->is_string()) return std::string(where) + "field \"" + std::string(field) + "\" is not a text";
    value = programText(found->get<std::string>());
    return "";
}

// A person: birth data as velmaroon-cli chart reads them, "name" and "place"
// (both optional, empty when left out) and houseSystem (optional, the program's
// default house system when left out). The chart is computed and valid.
std::string readPerson(const Json& line, std::string_view field, const Settings& options, ChartRecord& chart) {
    const std::int32_t defaultHouseSystem = options.houseSystem;
    const auto found = line.find(std::string(field));
    if (found == line.end()) return "missing field \"" + std::string(field) + "\"";
    if (!found->is_object()) return "field \"" + std::string(field) + "\" is not an object";
    Json person = *found;
    if (!person.contains("houseSystem")) person["houseSystem"] = defaultHouseSystem;
    if (!person.contains("name")) person["name"] = "";
    if (person["name"].is_string()) person["name"] = programText(person["name"].get<std::string>());
    Json wrapped;
    wrapped[std::string(field)] = person;
    if (const auto ephemeris = line.find("ephemeris"); ephemeris != line.end()) wrapped["ephemeris"] = *ephemeris;
    ChartRecord read;
    if (std::string error = readNatalChart(wrapped, field, read, nullptr, options.showExtraPoints == 1); !error.empty())
        return error;
    if (std::string error = readText(person, "place", std::string(field) + ": ", read.place); !error.empty())
        return error;
    chart = read;
    return "";
}

std::string readFlag(const Json& options, std::string_view field, std::int16_t& value, int low = 0, int high = 1) {
    if (!options.contains(std::string(field))) return "";
    int read = 0;
    if (std::string error = readChoice(options, field, low, high, read); !error.empty()) return "options: " + error;
    value = static_cast<std::int16_t>(read);
    return "";
}

std::string readOptions(const Json& line, Settings& state) {
    const auto found = line.find("options");
    if (found == line.end()) return "";
    if (!found->is_object()) return "field \"options\" is not an object";
    const Json& options = *found;
    if (options.contains("transitOrb")) {
        int orb = 0;
        if (std::string error = readChoice(options, "transitOrb", 1, 1000, orb); !error.empty())
            return "options: " + error;
        state.transitOrb = static_cast<std::int16_t>(orb);
    }
    for (auto [name, bits] :
         {std::pair{"transitBodies", &Settings::transitBodies}, std::pair{"transitAspects", &Settings::transitAspects}})
        if (std::string error = readFlag(options, name, state.*bits, 0, name[7] == 'B' ? 0x07FF : 0x1F); !error.empty())
            return error;
    for (auto [name, member] :
         {std::pair{"showHypotheticals", &Settings::showHypotheticals},
          std::pair{"wheelPlanetAspectsOnly", &Settings::wheelPlanetAspectsOnly},
          std::pair{"colourMode", &Settings::colourMode}, std::pair{"precessedReturns", &Settings::precessedReturns},
          std::pair{"relationshipMethod", &Settings::relationshipMethod},
          std::pair{"showExtraPoints", &Settings::showExtraPoints}})
        if (std::string error = readFlag(options, name, state.*member); !error.empty()) return error;
    if (std::string error = readFlag(options, "solarArcMethod", state.solarArcMethod, 0, 2); !error.empty())
        return error;
    if (options.contains("harmonicNumber")) {
        int harmonic = 0;
        if (std::string error = readChoice(options, "harmonicNumber", 0, 32767, harmonic); !error.empty())
            return "options: " + error;
        state.harmonicNumber = static_cast<std::int16_t>(harmonic);
    }
    if (std::string error = readAspectChoices(options, state); !error.empty()) return "options: " + error;
    return "";
}

// What the views read of the request: the program's mapping of the options.
[[maybe_unused]] ViewsInput viewsInputOf(const RenderRequest& state) {
    const ViewCharts charts{state.currentView,    &state.workChart,  &state.partnerChart1,
                            &state.partnerChart2, &state.natalChart, &state.outerChart};
    return viewsInputOf(state.options, state.timing, charts, dutchMonthNames(), state.transits);
}

// Everything the view needs, read from the input object into state.
[[maybe_unused]] std::string readInput(const Json& line, RenderRequest& state) {
    const auto view = line.find("view");
    if (view == line.end()) return "missing field \"view\"";
    if (view->is_string()) {
        const int byName = viewByName(view->get<std::string>());
        if (byName < 0)
            return "field \"view\" must be 0..11 or one of \"start\", \"report\", \"wheel\", \"legend\", \"aspects\", "
                   "\"midpoints\", \"harmonics\", \"relationship\", \"timing\", \"biwheel\", \"transits\", "
                   "\"transitgraph\"";
        state.currentView = static_cast<std::int16_t>(byName);
    } else {
        int number = 0;
        if (std::string error = readChoice(line, "view", 0, outputViewCount - 1, number); !error.empty()) return error;
        state.currentView = static_cast<std::int16_t>(number);
    }
    if (std::string error = readOptions(line, state.options); !error.empty()) return error;
    fillUnsetOrbs(state.options.orbs);

    const int v = state.currentView;
    const bool partners = line.contains("partner1") || line.contains("partner2") || v == Relationship;
    if (partners) {
        for (auto [field, slot] :
             {std::pair{"partner1", &state.partnerChart1}, std::pair{"partner2", &state.partnerChart2}})
            if (std::string error = readPerson(line, field, state.options, *slot); !error.empty())
                return v == Relationship && !line.contains(field)
                           ? error + " (the relationship view compares two persons)"
                           : error;
    }
    const bool needsChart = v != Start && v != Legend && v != Relationship;
    if (line.contains("chart") || (needsChart && (!partners || v >= Timing))) {
        if (std::string error = readPerson(line, "chart", state.options, state.workChart); !error.empty())
            return needsChart && !line.contains("chart") ? error + " (view " + std::to_string(v) + " draws a chart)"
                                                         : error;
        state.natalChart = state.workChart;
    } else if (partners) {
        // No chart of its own: the views of a chart show the relationship chart
        // or the composite of the two persons, as the relationship command does.
        state.workChart = state.partnerChart1;
        if (state.options.relationshipMethod == 1) {
            computeComposite(state.partnerChart1, state.partnerChart2, state.workChart);
        } else {
            computeRelationshipChart(state.partnerChart1, state.partnerChart2, state.options.houseSystem,
                                     state.workChart);
        }
        state.workChart.status = validStatus;
    }

    if (v == BiWheel) {
        if (!line.contains("outer"))
            return "missing field \"outer\" (the bi-wheel draws a second chart round the first)";
        if (std::string error = readPerson(line, "outer", state.options, state.outerChart); !error.empty())
            return error;
        if (!line["outer"].contains("name")) state.outerChart.kind = ChartKind::Transit;
    }
    if (v == Transits || v == TransitGraph) {
        // The period begins today unless the request gives its first day.
        const GreenwichMinute today = greenwichMinuteOf(std::time(nullptr));
        TransitChoices& transits = state.transits;
        transits.start = {std::int16_t(today.day), std::int16_t(today.month), std::int16_t(today.year)};
        if (const auto found = line.find("transits"); found != line.end()) {
            if (!found->is_object()) return "field \"transits\" is not an object";
            for (auto [name, member] :
                 {std::pair{"fromDay", &TimingStart::day}, std::pair{"fromMonth", &TimingStart::month},
                  std::pair{"fromYear", &TimingStart::year}})
                if (found->contains(name))
                    if (std::string error = readInt16(*found, name, transits.start.*member); !error.empty())
                        return "transits: " + error;
            for (auto [name, value, low, high] : {std::tuple{"fromMonth", int(transits.start.month), 1, 12},
                                                  std::tuple{"fromYear", int(transits.start.year), -3000, 3000}})
                if (std::string error = checkRange(name, value, low, high); !error.empty()) return "transits: " + error;
            if (std::string error = checkRange("fromDay", transits.start.day, 1,
                                               daysInMonth(transits.start.month, transits.start.year));
                !error.empty())
                return "transits: " + error;
            if (found->contains("page")) {
                std::int16_t page = 0;
                if (std::string error = readInt16(*found, "page", page); !error.empty()) return "transits: " + error;
                transits.page = page;
            }
        }
    }
    if (v == Timing) {
        const auto timing = line.find("timing");
        if (timing == line.end()) return "missing field \"timing\" (the timing view needs a start date)";
        if (!timing->is_object()) return "field \"timing\" is not an object";
        TimingStart start;
        if (std::string error = readTimingStart(*timing, state.natalChart, start); !error.empty())
            return "timing: " + error;
        // The place of the list defaults to the birth place, its offset at every
        // moment: no zone rules here.
        TimingPlace& place = state.timing.place;
        state.timing.from = start;
        place = TimingPlace{state.natalChart.place, state.natalChart.latitude, state.natalChart.longitude,
                            state.natalChart.zoneOffset, ""};
        if (std::string error = readText(*timing, "timingPlace", "timing: ", place.place); !error.empty()) return error;
        for (auto [name, member] : {std::pair{"timingLatitude", &TimingPlace::latitude},
                                    std::pair{"timingLongitude", &TimingPlace::longitude},
                                    std::pair{"timingZoneOffset", &TimingPlace::zoneOffset}})
            if (timing->contains(name))
                if (std::string error = readInt16(*timing, name, place.*member); !error.empty())
                    return "timing: " + error;
        // The place of the list lies within the ranges of a birth place.
        for (auto [name, value, low, high] : {std::tuple{"timingLatitude", int(place.latitude), -5400, 5400},
                                              std::tuple{"timingLongitude", int(place.longitude), -10800, 10800},
                                              std::tuple{"timingZoneOffset", int(place.zoneOffset), -1439, 1439}})
            if (std::string error = checkRange(name, value, low, high); !error.empty()) return "timing: " + error;
    }
    return "";
}

// "--width 800" or "--width=800": the value of an option, advancing i past it.
bool optionValue(std::span<const char* const> options, std::size_t& i, std::string_view name, std::string& value) {
    const std::string_view argument = options[i];
    if (argument == name) {
        if (i + 1 >= options.size()) return false;
        value = options[++i];
        return true;
    }
    if (argument.size() > name.size() && argument.substr(0, name.size()) == name && argument[name.size()] == '=') {
        value = std::string(argument.substr(name.size() + 1));
        return true;
    }
    return false;
}

bool parseSide(const std::string& text, int low, int& value) {
    int read = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), read);
    if (error != std::errc() || end != text.data() + text.size() || read < low || read > maxSide) return false;
    value = read;
    return true;
}

[[maybe_unused]] std::string kindOfFile(const struct stat& info) {
    if (S_ISDIR(info.st_mode)) return "a folder";
    if (S_ISFIFO(info.st_mode)) return "a FIFO";
    if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) return "a device";
    if (S_ISSOCK(info.st_mode)) return "a socket";
    return "not a regular file";
}

// The picture replaces a regular file of that name, or the regular file that a
// symbolic link of that name points to; it is never written into a device, a
// FIFO, a socket or a folder, named directly or through a link. "" when the path
// may be written, else why not. A path that does not exist yet is a new file
// (writing it reports a missing folder).
[[maybe_unused]] std::string outputPathProblem(const std::string& path) {
    struct stat entry {};
    if (::lstat(path.c_str(), &entry) != 0 || S_ISREG(entry.st_mode)) return "";
    const std::string named = "--out \"" + path + "\" ";
    if (!S_ISLNK(entry.st_mode)) return named + "is " + kindOfFile(entry) + ", not a file: choose a file name";
    struct stat target {};
    if (::stat(path.c_str(), &target) != 0)
        return named + "is a symbolic link to nothing: remove the link or choose another file name";
    if (S_ISREG(target.st_mode)) return "";
    return named + "is a symbolic link to " + kindOfFile(target) + ", not to a file: choose a file name";
}

int runRender(std::span<const char* const> options, std::istream& in, std::ostream&, std::ostream& err) {
    std::string outFile, text;
    int width = defaultWidth, height = defaultHeight;
    auto usage = [&err](const std::string& message) {
        err << "velmaroon-cli render: " << message << "\nvelmaroon-cli render --help explains the command.\n";
        return 2;
    };
    for (std::size_t i = 0; i < options.size(); ++i) {
        const std::string_view argument = options[i];
        if (optionValue(options, i, "--out", text)) outFile = text;
        else if (optionValue(options, i, "--width", text)) {
            if (!parseSide(text, minWidth, width))
                return usage("--width must be a whole number of pixels, " + std::to_string(minWidth) + ".." +
                             std::to_string(maxSide));
        } else if (optionValue(options, i, "--height", text)) {
            if (!parseSide(text, minHeight, height))
                return usage("--height must be a whole number of pixels, " + std::to_string(minHeight) + ".." +
                             std::to_string(maxSide));
        } else if (argument == "--out" || argument == "--width" || argument == "--height")
            return usage(std::string(argument) + " needs a value");
        else return usage("unexpected argument \"" + std::string(argument) + "\"");
    }
    if (outFile.empty()) return usage("--out FILE is missing");
#ifdef VELMAROON_PICTURE_FILES
    PictureFormat format;
    if (!pictureFormatOf(outFile, format)) return usage("--out must name a .png, .pdf or .svg file");
    auto fail = [&err](const std::string& message) {
        err << "velmaroon-cli render: " << message << "\n";
        return 1;
    };
    if (std::string problem = outputPathProblem(outFile); !problem.empty()) return fail(problem);

    // The input is read in pieces, and only until it has passed the bound.
    std::string input;
    for (char piece[65536]; input.size() <= maxJsonLineBytes && in;) {
        in.read(piece, sizeof piece);
        input.append(piece, static_cast<std::size_t>(in.gcount()));
    }
    if (std::string bounds = jsonBoundsError(input); !bounds.empty()) return fail("the input " + bounds);
    const Json line = Json::parse(input, nullptr, false);
    if (line.is_discarded()) return fail("the input is not JSON");
    if (!line.is_object()) return fail("the input is not a JSON object");

    RenderRequest state;
    if (std::string error = readInput(line, state); !error.empty()) return fail(error);

    // The page fills the picture at the largest scale that fits, centred; a file
    // has no tool strip, and its background is white.
    DrawContext draw;
    setScreenMapping(draw.page, ScreenGeometry{width, height, 0});
    draw.colourMode = state.options.colourMode;
    draw.screenBackground = 0xFFFFFF;
    const ViewsInput views = viewsInputOf(state);
    const std::string error = writePictureFile(outFile, format, width, height, [&](DrawTarget& target) {
        draw.target = &target;
        drawCurrentView(draw, views);
    });
    if (!error.empty()) return fail(error);
    return 0;
#else
    (void)in;
    (void)width;
    (void)height;
    err << "velmaroon-cli render: this build has no picture files (built without the Qt layer)\n";
    return 1;
#endif
}

// Without options there is no file to write: the usage message, on standard error.
int runRenderWithoutOptions(std::istream& in, std::ostream& out) { return runRender({}, in, out, std::cerr); }

constexpr const char* renderHelp =
    "Usage: velmaroon-cli render --out FILE [--width PIXELS] [--height PIXELS]\n"
    "\n"
    "Draws one view of the program into a picture file, as the main window shows it:\n"
    "PNG, PDF or SVG, chosen by the extension of FILE. The picture is --width x\n"
    "--height (default 1440 x 1200; 72..8000 x 60..8000), the 720 x 600 page scaled\n"
    "to fit and centred, on white. PDF units are points, SVG units pixels.\n"
    "\n"
    "Standard input holds one JSON object:\n"
    "  view       0..11 or its name: 0 \"start\", 1 \"report\", 2 \"wheel\", 3 \"legend\",\n"
    "             4 \"aspects\", 5 \"midpoints\", 6 \"harmonics\", 7 \"relationship\",\n"
    "             8 \"timing\", 9 \"biwheel\", 10 \"transits\", 11 \"transitgraph\"\n"
    "  chart      the person: birth data as velmaroon-cli chart reads them (day,\n"
    "             month, year, localTime, latitude, longitude, zoneOffset; houseSystem\n"
    "             optional, default 8 Placidus; ayanamsa and parsByDayAndNight\n"
    "             optional), \"name\" and \"place\" (texts,\n"
    "             optional). Needed by views 1, 2, 4, 5, 6 and 8..11.\n"
    "  outer      for view 9: the chart round the natal wheel, as chart: the sky\n"
    "             of a moment at a place (without \"name\": titled \"Transits\") or\n"
    "             a second person (with one)\n"
    "  partner1, partner2\n"
    "             two persons, as chart; needed by view 7. Without chart, views 1..6\n"
    "             show their relationship chart (relationshipMethod 0) or composite\n"
    "             chart (1).\n"
    "  timing     for view 8: timingFromDay, timingFromMonth, timingFromYear (the\n"
    "             start date, on or after the birth date); timingPlace,\n"
    "             timingLatitude, timingLongitude, timingZoneOffset (optional,\n"
    "             default the birth place; ranges as for a birth place)\n"
    "  ephemeris  optional, \"own\" (the default, the program's own theories) or\n"
    "             \"swiss\" (Swiss Ephemeris): every chart of the request is\n"
    "             computed with it, and the report's heading names it\n"
    "  options    all optional, the program's defaults otherwise:\n"
    "             showHypotheticals 0/1 (0), wheelPlanetAspectsOnly 0/1 (0),\n"
    "             colourMode 0/1 (1), harmonicNumber 0..32767 (1),\n"
    "             solarArcMethod 0..2 (0),\n"
    "             precessedReturns 0/1 (0), relationshipMethod 0/1 (0),\n"
    "             showExtraPoints 0/1 (0: Chiron and Lilith, where computed),\n"
    "             orbs: 12 orbs of the aspect rows, 100..1000 hundredths of a degree\n"
    "             (all 750),\n"
    "             minorAspects 0/1 (0): also the semi-sextile, quincunx, semi-square,\n"
    "             sesquiquadrate, quintile and bi-quintile,\n"
    "             minorOrbs: their 6 orbs in that order, 50..500 hundredths of a\n"
    "             degree (200, 300, 200, 200, 200, 200),\n"
    "             extraOrbs: 2 numbers added to the orbs of the Sun's and the Moon's\n"
    "             aspects, 0..500 hundredths of a degree (0, 0);\n"
    "             transitOrb 1..1000 hundredths of a degree (100),\n"
    "             transitBodies: bits 0..10 of Sun, Moon, Mercury .. Pluto, Node\n"
    "             (1021: all but the Moon and the Node), transitAspects: bits 0..4\n"
    "             of 0, 60, 90, 120, 180 degrees (31)\n"
    "  transits   for views 10 and 11: fromDay, fromMonth, fromYear (the first day\n"
    "             of the period, default today), page (months after it, default 0);\n"
    "             the times in the legal time of the birth place\n"
    "\n"
    "Nothing is written on standard output. Bad input gets one message on standard\n"
    "error naming the field, and exit status 1; bad options exit with 2. The file\n"
    "appears only when it is complete: no half-written file is left, and an\n"
    "existing file of that name stays as it was after a failure. FILE may also be\n"
    "a symbolic link to a file; a folder, a device or a FIFO is refused (status 1).\n"
    "The input may be at most 1 MB, nested at most 64 levels deep.\n"
    "\n"
    "Example:\n"
    "  echo '{\"view\":\"wheel\",\"chart\":{\"name\":\"Anna\",\"day\":1,\"month\":1,\"year\":2000,\n"
    "         \"localTime\":720,\"latitude\":3142,\"longitude\":-294,\"zoneOffset\":0}}' |\n"
    "    velmaroon-cli render --out anna.svg\n";

}  // namespace

extern const Command renderCommand;
const Command renderCommand{"render", "draw a view into a PNG, PDF or SVG file", renderHelp, runRenderWithoutOptions,
                            runRender};

}  // namespace velmaroon
