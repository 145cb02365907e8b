#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <istream>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "cli/chart_json.h"
#include "cli/commands.h"

namespace velmaroon {
namespace {

const std::string referenceLine =
    R"({"day":1,"month":1,"year":2000,"localTime":720,"latitude":3142,"longitude":-294,"zoneOffset":0,"houseSystem":8})";

struct ChartRun {
    int status;
    std::vector<std::string> lines;
};

ChartRun runChart(const std::string& input) {
    std::istringstream in(input);
    std::ostringstream out;
    ChartRun run;
    run.status = findCommand("chart")->run(in, out);
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) run.lines.push_back(line);
    return run;
}

TEST(ChartCommand, ReproducesTheReferenceChart) {
    const ChartRun run = runChart(referenceLine + "\n");
    ASSERT_EQ(run.status, 0);
    ASSERT_EQ(run.lines.size(), 1u);
    const Json chart = Json::parse(run.lines[0]);

    const std::vector<std::string> keys = {
        "day",         "month",           "year",      "localTime", "latitude", "longitude",       "zoneOffset",
        "houseSystem", "julianCenturies", "obliquity", "gmtHours",  "ramc",     "latitudeRadians", "cusps",
        "points",      "retrogradeMask"};
    std::vector<std::string> written;
    for (const auto& item : chart.items()) written.push_back(item.key());
    EXPECT_EQ(written, keys);

    EXPECT_EQ(chart["latitude"], 3142);
    EXPECT_EQ(chart["longitude"], -294);
    EXPECT_DOUBLE_EQ(chart["julianCenturies"].get<double>(), 1.0);
    EXPECT_DOUBLE_EQ(chart["gmtHours"].get<double>(), 12.0);
    EXPECT_NEAR(chart["obliquity"].get<double>(), 23.4392815 * 0.017453292519943295, 1e-12);
    const std::vector<int> cusps = {0,     3569,  6774,  8701,  10415, 12407, 15501, 21569,
                                    24774, 26701, 28415, 30407, 33501, 0,     0};
    EXPECT_EQ(chart["cusps"].get<std::vector<int>>(), cusps);
    const std::vector<int> points = {28038, 22332, 27189, 24157, 32797, 2526,  4039, 31481, 30320, 25147,
                                     35505, 18504, 28003, 12392, 3569,  28415, 1667, 19254, 33863, 12504};
    EXPECT_EQ(chart["points"].get<std::vector<int>>(), points);
    EXPECT_EQ(chart["retrogradeMask"], 64);  // Saturn

    Json koch = Json::parse(referenceLine);
    koch["houseSystem"] = 5;
    const ChartRun kochRun = runChart(koch.dump() + "\n");
    ASSERT_EQ(kochRun.lines.size(), 1u);
    const std::vector<int> kochCusps = {0,     3569,  6691,  8785,  10415, 13049, 17084, 21569,
                                        24691, 26785, 28415, 31049, 35084, 0,     0};
    EXPECT_EQ(Json::parse(kochRun.lines[0])["cusps"].get<std::vector<int>>(), kochCusps);
}

// Asked for with "aspects", the chart lists its aspects: with {} those of a new
// profile, with the minor aspects those too, with an extra orb for the Sun its
// wider conjunction with Mercury (849 apart); a bad choice names its field.
TEST(ChartCommand, ListsTheAspectsWithTheChoicesAskedFor) {
    const auto aspectsWith = [](const std::string& choices) {
        Json line = Json::parse(referenceLine);
        line["aspects"] = Json::parse(choices);
        const ChartRun run = runChart(line.dump() + "\n");
        EXPECT_EQ(run.lines.size(), 1u);
        return run.lines.empty() ? Json() : Json::parse(run.lines[0]);
    };
    const auto find = [](const Json& list, int a, int b) {
        for (const Json& entry : list)
            if (entry["a"] == a && entry["b"] == b) return entry;
        return Json();
    };
    const Json plain = aspectsWith("{}")["aspects"];
    ASSERT_EQ(plain.size(), 58u);
    EXPECT_EQ(plain[0],
              Json::parse(R"({"a":0,"b":1,"kind":2,"name":"Uitgaande sextielaspect","deviation":294,"orb":750})"));
    EXPECT_TRUE(find(plain, 0, 9).is_null());  // Sun and Pluto 28.91 degrees apart
    EXPECT_TRUE(find(plain, 0, 2).is_null());

    const Json minor = aspectsWith(R"({"minorAspects":1})")["aspects"];
    EXPECT_EQ(minor.size(), 86u);
    EXPECT_EQ(find(minor, 0, 9),
              Json::parse(R"({"a":0,"b":9,"kind":13,"name":"Halfsextiel","deviation":109,"orb":200})"));
    EXPECT_EQ(find(minor, 2, 13)["name"], "Quincunx");
    EXPECT_EQ(find(aspectsWith(R"({"minorAspects":1,"minorOrbs":[100,300,200,200,200,200]})")["aspects"], 0, 9),
              Json());

    EXPECT_EQ(find(aspectsWith(R"({"extraOrbs":[100,0]})")["aspects"], 0, 2),
              Json::parse(R"({"a":0,"b":2,"kind":1,"name":"Uitgaande conjunctie","deviation":-849,"orb":850})"));
    EXPECT_EQ(find(aspectsWith(R"({"extraOrbs":[99,0]})")["aspects"], 0, 2)["orb"], 849);
    EXPECT_TRUE(find(aspectsWith(R"({"extraOrbs":[98,0]})")["aspects"], 0, 2).is_null());

    EXPECT_EQ(aspectsWith("3")["error"], "field \"aspects\" is not an object");
    EXPECT_EQ(aspectsWith(R"({"minorAspects":2})")["error"], "aspects: field \"minorAspects\" must be 0 or 1");
    EXPECT_EQ(aspectsWith(R"({"minorOrbs":[200]})")["error"],
              "aspects: field \"minorOrbs\" must be a list of 6 numbers");
    EXPECT_EQ(aspectsWith(R"({"extraOrbs":[0,501]})")["error"], "aspects: field \"extraOrbs[1]\" must be 0..500");
}

TEST(ChartCommand, BadLinesGetAnErrorAndTheNextLineIsRead) {
    const std::string good = referenceLine;
    const auto with = [&](const std::string& field, const std::string& value) {
        Json line = Json::parse(good);
        line[field] = Json::parse(value);
        return line.dump();
    };
    struct Case {
        std::string line, error;
    };
    const Case cases[] = {
        {"{\"day\":1,", "line is not valid JSON"},
        {"[1, 2]", "line is not a JSON object"},
        {"42", "line is not a JSON object"},
        {R"({"day":1,"month":1,"year":2000,"localTime":720,"latitude":3142,"longitude":-294,"houseSystem":8})",
         "missing field \"zoneOffset\""},
        {with("day", "32768"), "field \"day\" is outside 16 bits (-32768..32767)"},
        {with("latitude", "-32769"), "field \"latitude\" is outside 16 bits (-32768..32767)"},
        {with("year", "1e30"), "field \"year\" is outside 16 bits (-32768..32767)"},
        {with("localTime", "18446744073709551615"), "field \"localTime\" is outside 16 bits (-32768..32767)"},
        {with("houseSystem", "2147483648"), "field \"houseSystem\" is outside 32 bits (-2147483648..2147483647)"},
        {with("month", "1.5"), "field \"month\" is not a whole number"},
        {with("longitude", "\"-294\""), "field \"longitude\" is not a number"},
        {with("zoneOffset", "true"), "field \"zoneOffset\" is not a number"},
        {with("day", "null"), "field \"day\" is not a number"},
        // Out of the ranges the program enters, as every command reads birth data.
        {with("month", "13"), "field \"month\" must be 1..12"},
        {with("month", "0"), "field \"month\" must be 1..12"},
        {with("day", "0"), "field \"day\" must be 1..31 (month 1 of 2000 has 31 days)"},
        {R"({"day":30,"month":2,"year":2000,"localTime":720,"latitude":3142,"longitude":-294,"zoneOffset":0,"houseSystem":8})",
         "field \"day\" must be 1..29 (month 2 of 2000 has 29 days)"},
        {with("localTime", "5000"), "field \"localTime\" must be 0..1439 minutes after midnight"},
        {with("localTime", "-1"), "field \"localTime\" must be 0..1439 minutes after midnight"},
        {with("latitude", "9000"), "field \"latitude\" must be -5400..5400 arc minutes (90 degrees)"},
        {with("longitude", "-10801"), "field \"longitude\" must be -10800..10800 arc minutes (180 degrees)"},
        {with("zoneOffset", "1440"), "field \"zoneOffset\" must be -1439..1439 minutes (less than a day)"},
        // Years and house systems the program does not enter: an obliquity of 19
        // degrees in 32767, a house system that computes no cusps.
        {with("year", "5001"), "field \"year\" must be -4712..5000"},
        {with("year", "-4713"), "field \"year\" must be -4712..5000"},
        {with("year", "32767"), "field \"year\" must be -4712..5000"},
        {with("year", "-32768"), "field \"year\" must be -4712..5000"},
    };
    const std::string houseError =
        "field \"houseSystem\" must be 0..9 (Meridian to Placidus, 9 whole signs), or 256..265 for the same in the "
        "sidereal zodiac (its ayanamsa in \"ayanamsa\", the part of fortune by day and night in "
        "\"parsByDayAndNight\")";
    const std::string ayanamsaError =
        "field \"ayanamsa\" must be one of \"fagan-bradley\", \"lahiri\", \"raman\", \"krishnamurti\", "
        "\"galactic-centre\"";
    std::vector<Case> all(std::begin(cases), std::end(cases));
    // 131080: an ayanamsa without the sidereal zodiac; 983304: a sixth ayanamsa.
    for (const char* houseSystem :
         {"-1", "10", "15", "255", "266", "512", "131080", "983304", "2147483647", "-2147483648"})
        all.push_back({with("houseSystem", houseSystem), houseError});
    for (const char* ayanamsa : {R"("Lahiri")", R"("")", "2", "null"})
        all.push_back({with("ayanamsa", ayanamsa), ayanamsaError});
    for (const char* pars : {"1", R"("true")"})
        all.push_back({with("parsByDayAndNight", pars), "field \"parsByDayAndNight\" must be true or false"});
    std::string input;
    for (const Case& c : all) input += c.line + "\n" + good + "\n";
    const ChartRun run = runChart(input);
    EXPECT_EQ(run.status, 1);
    ASSERT_EQ(run.lines.size(), 2 * all.size());
    for (std::size_t i = 0; i < all.size(); ++i) {
        const Json error = Json::parse(run.lines[2 * i]);
        EXPECT_EQ(error, Json({{"error", all[i].error}})) << all[i].line;
        EXPECT_TRUE(Json::parse(run.lines[2 * i + 1]).contains("cusps")) << "after " << all[i].line;
    }
}

TEST(ChartCommand, AcceptsTheWholeRangeAndSkipsBlankLines) {
    const auto line = [](const std::string& year, const std::string& houseSystem) {
        return R"({"day":1,"month":1,"year":)" + year +
               R"(,"localTime":720,"latitude":3142,"longitude":-294,)"
               R"("zoneOffset":0,"houseSystem":)" +
               houseSystem + "}";
    };
    // The years the program enters and whole numbers written with a fraction; the
    // first house system and the sidereal flag; a Windows line end.
    const ChartRun run = runChart(line("5000", "8") + "\n\n   \n" + line("-4712", "8") + "\n" + line("2000.0", "264") +
                                  "\r\n" + line("2000", "256") + "\n" + line("2000", "0") + "\n");
    EXPECT_EQ(run.status, 0);
    ASSERT_EQ(run.lines.size(), 5u);
    EXPECT_EQ(Json::parse(run.lines[0])["year"], 5000);
    EXPECT_EQ(Json::parse(run.lines[1])["year"], -4712);
    const Json sidereal = Json::parse(run.lines[2]);
    EXPECT_EQ(sidereal["houseSystem"], 264);
    EXPECT_NE(sidereal["points"][0], 28038);  // the Sun moves by the sidereal correction
    EXPECT_EQ(Json::parse(run.lines[3])["houseSystem"], 256);
    EXPECT_EQ(Json::parse(run.lines[4])["houseSystem"], 0);

    // Whole signs, an ayanamsa and the part of fortune by day and night, as fields
    // beside the house system or in its word.
    const auto withChoices = [&](const std::string& houseSystem, const std::string& choices) {
        std::string l = line("2000", houseSystem);
        return l.substr(0, l.size() - 1) + choices + "}";
    };
    const ChartRun choices = runChart(
        withChoices("9", "") + "\n" + withChoices("265", "") + "\n" +
        withChoices("8", R"(,"ayanamsa":"lahiri","parsByDayAndNight":true)") + "\n" + withChoices("196872", "") + "\n" +
        withChoices("264", R"(,"ayanamsa":"fagan-bradley","parsByDayAndNight":false)") + "\n");
    EXPECT_EQ(choices.status, 0);
    ASSERT_EQ(choices.lines.size(), 5u);
    const Json wholeSigns = Json::parse(choices.lines[0]);
    EXPECT_EQ(wholeSigns["houseSystem"], 9);
    EXPECT_EQ(wholeSigns["cusps"][1], 3000);  // the Ascendant at 5 41 Taurus
    EXPECT_EQ(Json::parse(choices.lines[1])["houseSystem"], 265);
    const Json lahiri = Json::parse(choices.lines[2]);
    EXPECT_EQ(lahiri["houseSystem"], 0x100 | 0x20000 | 0x10000 | 8);
    // About 23 51' before the tropical Sun at 280 22'.
    EXPECT_NEAR(lahiri["points"][0].get<int>(), 28038 - 2385, 3);
    EXPECT_EQ(Json::parse(choices.lines[3])["houseSystem"], 196872);  // the same in the word
    EXPECT_EQ(Json::parse(choices.lines[3])["points"], lahiri["points"]);
    EXPECT_EQ(Json::parse(choices.lines[4])["houseSystem"], 264);

    // The edges of every range the program enters.
    const std::string edges[] = {
        R"({"day":31,"month":12,"year":1999,"localTime":1439,"latitude":5400,"longitude":10800,"zoneOffset":1439,"houseSystem":8})",
        R"({"day":29,"month":2,"year":2000,"localTime":0,"latitude":-5400,"longitude":-10800,"zoneOffset":-1439,"houseSystem":8})",
    };
    const ChartRun edgeRun = runChart(edges[0] + "\n" + edges[1] + "\n");
    EXPECT_EQ(edgeRun.status, 0) << edgeRun.lines[0] << edgeRun.lines[1];
}

// A line of exactly the longest length is read; a longer one, or one nested one
// level too deep, is answered with an error and the next line is still read.
TEST(ChartCommand, LinesPastTheLengthOrDepthBoundGetAnError) {
    const auto nested = [](int levels) {  // the reference fields and a field nested `levels` deep in all
        return R"({"extra":)" + std::string(levels - 1, '[') + std::string(levels - 1, ']') + "," +
               referenceLine.substr(1);
    };
    const std::string padded = std::string(maxJsonLineBytes - referenceLine.size(), ' ') + referenceLine;
    const std::string tooLongError = "line is longer than 1048576 bytes";
    const std::string tooDeepError = "line nests arrays and objects deeper than 64 levels";
    struct Case {
        std::string line, error;  // error "": answered with a chart
    };
    const Case cases[] = {
        {padded, ""},
        {" " + padded, tooLongError},
        {std::string(3 * maxJsonLineBytes, '['), tooLongError},
        {nested(maxJsonDepth), ""},
        {nested(maxJsonDepth + 1), tooDeepError},
        {std::string(5000, '{'), tooDeepError},
        {R"({"name":")" + std::string(500, '[') + R"(\"[",)" + referenceLine.substr(1), ""},  // inside a string
    };
    std::string input;
    for (const Case& c : cases) input += c.line + "\n" + referenceLine + "\n";
    const ChartRun run = runChart(input + std::string(2 * maxJsonLineBytes, '['));  // the last without a line end
    EXPECT_EQ(run.status, 1);
    ASSERT_EQ(run.lines.size(), 2 * std::size(cases) + 1);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Json answer = Json::parse(run.lines[2 * i]);
        if (cases[i].error.empty()) EXPECT_TRUE(answer.contains("cusps")) << i << ": " << run.lines[2 * i];
        else EXPECT_EQ(answer, Json({{"error", cases[i].error}})) << i;
        EXPECT_TRUE(Json::parse(run.lines[2 * i + 1]).contains("cusps")) << "after case " << i;
    }
    EXPECT_EQ(Json::parse(run.lines.back()), Json({{"error", tooLongError}}));
}

// Input that is never stored: 768 MB of '[' on one line, made while it is read.
// Held whole, the line alone would take 768 MB and its parse many gigabytes.
class EndlessBrackets : public std::streambuf {
public:
    explicit EndlessBrackets(std::size_t bytes) : left_(bytes) { piece_.fill('['); }

protected:
    int_type underflow() override {
        if (left_ == 0) return traits_type::eof();
        const std::size_t n = std::min(left_, piece_.size());
        left_ -= n;
        setg(piece_.data(), piece_.data(), piece_.data() + n);
        return traits_type::to_int_type('[');
    }

private:
    std::size_t left_;
    std::array<char, 1 << 16> piece_{};
};

long peakMemoryKilobytes() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

TEST(ChartCommand, AHugeLineIsReadInPiecesAndAnswered) {
    EndlessBrackets brackets(std::size_t{768} << 20);
    std::istream in(&brackets);
    std::ostringstream out;
    const long before = peakMemoryKilobytes();
    EXPECT_EQ(findCommand("chart")->run(in, out), 1);
    EXPECT_EQ(out.str(), "{\"error\":\"line is longer than 1048576 bytes\"}\n");
    EXPECT_LT(peakMemoryKilobytes() - before, 256 * 1024) << "the peak memory grew by more than 256 MB";
}

struct CliRun {
    int status;
    std::string out, err;
};

CliRun cli(std::vector<const char*> arguments, const std::string& input = "") {
    arguments.insert(arguments.begin(), "velmaroon-cli");
    std::istringstream in(input);
    std::ostringstream out, err;
    const int status = runCli(static_cast<int>(arguments.size()), arguments.data(), in, out, err);
    return {status, out.str(), err.str()};
}

TEST(Cli, HelpAndUsage) {
    const CliRun help = cli({"--help"});
    EXPECT_EQ(help.status, 0);
    for (const Command* command : allCommands()) {
        EXPECT_NE(help.out.find(command->name), std::string::npos) << command->name;
        const CliRun commandHelp = cli({command->name, "--help"});
        EXPECT_EQ(commandHelp.status, 0);
        EXPECT_EQ(commandHelp.out, command->help);
    }
    EXPECT_NE(cli({"chart", "--help"}).out.find("houseSystem"), std::string::npos);

    EXPECT_EQ(cli({}).status, 2);
    const CliRun unknown = cli({"horoscope"});
    EXPECT_EQ(unknown.status, 2);
    EXPECT_NE(unknown.err.find("unknown command \"horoscope\""), std::string::npos);
    EXPECT_EQ(cli({"chart", "--fast"}).status, 2);
}

// The version is the one the start screen and the about box show; it takes no
// further arguments.
TEST(Cli, VersionIsTheOneTheStartScreenShows) {
    const CliRun version = cli({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "velmaroon-cli 2.5\n");
    EXPECT_EQ(version.err, "");
    EXPECT_NE(cli({"--help"}).out.find("--version"), std::string::npos);
    const CliRun extra = cli({"--version", "chart"});
    EXPECT_EQ(extra.status, 2);
    EXPECT_EQ(extra.out, "");
    EXPECT_NE(extra.err.find("unexpected argument \"chart\""), std::string::npos) << extra.err;
}

TEST(Cli, RunsTheCommandOnItsInput) {
    const CliRun run = cli({"chart"}, referenceLine + "\nnot json\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find("\"retrogradeMask\":64"), std::string::npos);
    EXPECT_NE(run.out.find("{\"error\":\"line is not valid JSON\"}"), std::string::npos);
}

// The far end of the output: every write reaching it, unbuffered.
class OutputDevice : public std::streambuf {
public:
    std::string received;
    int writes = 0;
    int answered() const { return static_cast<int>(std::count(received.begin(), received.end(), '\n')); }

protected:
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        received.append(s, static_cast<std::size_t>(n));
        ++writes;
        return n;
    }
    int overflow(int c) override {
        if (c == traits_type::eof()) return 0;
        received.push_back(static_cast<char>(c));
        ++writes;
        return c;
    }
};

// Someone typing one line after another: nothing more is waiting at the end of a
// line, and each new line comes only when it is asked for; noted is how many
// answers the output had received by then.
class Typist : public std::streambuf {
public:
    Typist(std::vector<std::string> lines, const OutputDevice& device) : lines_(std::move(lines)), device_(device) {}
    std::vector<int> answeredBeforeLine;

protected:
    int underflow() override {
        if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
        if (next_ == lines_.size()) return traits_type::eof();
        answeredBeforeLine.push_back(device_.answered());
        current_ = lines_[next_++] + "\n";
        setg(current_.data(), current_.data(), current_.data() + current_.size());
        return traits_type::to_int_type(*gptr());
    }

private:
    std::vector<std::string> lines_;
    const OutputDevice& device_;
    std::size_t next_ = 0;
    std::string current_;
};

TEST(ChartCommand, ABatchGoesOutInBlocksAndATypistSeesEachAnswerBeforeTheNextLine) {
    std::string batch;
    for (int k = 0; k < 2000; ++k) batch += referenceLine + "\n";
    std::istringstream in(batch);
    OutputDevice device;
    std::ostream out(&device);
    ASSERT_EQ(findCommand("chart")->run(in, out), 0);
    EXPECT_EQ(device.answered(), 2000);
    EXPECT_LT(device.writes, 100);  // some 1.5 MB: a write per 64 KiB, not one or two a line

    OutputDevice screen;
    Typist typist({referenceLine, "nonsense", referenceLine}, screen);
    std::istream keyboard(&typist);
    std::ostream shown(&screen);
    EXPECT_EQ(findCommand("chart")->run(keyboard, shown), 1);
    EXPECT_EQ(typist.answeredBeforeLine, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(screen.answered(), 3);
}

}  // namespace
}  // namespace velmaroon
