// The "place" of birth data in the computing commands: a name beside the
// coordinates and the zone is only a name; a place alone is looked up, and the
// answer says when the zone rules found the clock time doubled or skipped.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "cli/chart_json.h"
#include "cli/commands.h"

namespace velmaroon {
namespace {

std::vector<Json> answers(const char* command, const std::string& input) {
    std::istringstream in(input);
    std::ostringstream out;
    findCommand(command)->run(in, out);
    std::vector<Json> lines;
    std::istringstream text(out.str());
    for (std::string line; std::getline(text, line);) lines.push_back(Json::parse(line));
    return lines;
}

// The line of a command around birth data: the birth data themselves for chart,
// the natal chart of a solar return or a progression for the others.
std::string lineOf(const std::string& command, const std::string& birth) {
    if (command == "chart") return "{" + birth + "}";
    const std::string natal = R"({"natal":{"name":"A",)" + birth + "}";
    const std::string start = R"(,"timingFromDay":1,"timingFromMonth":1,"timingFromYear":2000)";
    if (command == "return") return natal + start + R"(,"kind":"solar","precessedReturns":0})";
    return natal + start + "}";
}

TEST(BirthPlace, ANameBesideCoordinatesAndZoneIsOnlyAName) {
    const std::string date = R"("day":12,"month":5,"year":1950,"localTime":870,"houseSystem":8)";
    const std::string coordinates = R"("latitude":3125,"longitude":-307,"zoneOffset":-60)";
    for (const std::string command : {"chart", "return", "progress"}) {
        SCOPED_TRACE(command);
        // A stored place of velto.bse that no atlas knows, and one that the
        // atlas knows elsewhere: both are taken as the name of these coordinates.
        const std::vector<Json> lines =
            answers(command.c_str(), lineOf(command, date + R"(,"place":"Proefplaats",)" + coordinates) + "\n" +
                                         lineOf(command, date + R"(,"place":"Jakarta",)" + coordinates) + "\n" +
                                         lineOf(command, date + "," + coordinates) + "\n");
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_FALSE(lines[0].contains("error")) << lines[0];
        EXPECT_EQ(lines[0], lines[2]);
        EXPECT_EQ(lines[1], lines[2]);
        EXPECT_FALSE(lines[2].contains("ambiguous")) << "a zone given as a number says nothing of the rules";
    }
    // Without all three the place is still looked up, and a miss is an error.
    const std::vector<Json> partly =
        answers("chart", "{" + date + R"(,"place":"Proefplaats","latitude":3125,"longitude":-307})" + "\n");
    EXPECT_EQ(partly[0]["error"], "no place matches \"Proefplaats\" (field \"place\")");
}

TEST(BirthPlace, TheAnswerSaysWhenTheZoneRulesFoundTheClockTimeDoubledOrSkipped) {
    const struct {
        const char* birth;
        int zoneOffset;
        bool ambiguous, nonexistent;
        const char* what;
    } rows[] = {
        {R"("day":27,"month":10,"year":1996,"localTime":150,"place":"Utrecht")", -120, true, false,
         "02:30 twice when summer time ended; the first, in summer time"},
        {R"("day":16,"month":5,"year":1940,"localTime":30,"place":"Rotterdam")", -20, false, true,
         "00:30 skipped when German time came; the time before"},
        {R"("day":27,"month":10,"year":1996,"localTime":210,"place":"Utrecht")", -60, false, false,
         "03:30, after the doubled hour"},
    };
    for (const std::string command : {"chart", "return", "progress"})
        for (const auto& row : rows) {
            SCOPED_TRACE(command + ": " + row.what);
            const std::vector<Json> lines =
                answers(command.c_str(), lineOf(command, std::string(row.birth) + R"(,"houseSystem":8)") + "\n");
            ASSERT_EQ(lines.size(), 1u);
            ASSERT_FALSE(lines[0].contains("error")) << lines[0];
            EXPECT_EQ(lines[0]["zoneOffset"], row.zoneOffset);
            EXPECT_EQ(lines[0]["ambiguous"], row.ambiguous);
            EXPECT_EQ(lines[0]["nonexistent"], row.nonexistent);
        }
}

// Years and house systems the program does not enter are refused wherever they come in.
TEST(BirthPlace, EveryCommandRefusesYearsAndHouseSystemsTheProgramDoesNotEnter) {
    const std::string coordinates = R"("localTime":720,"latitude":3125,"longitude":-307,"zoneOffset":-60)";
    const auto birth = [&](int year, int houseSystem) {
        return R"("day":12,"month":5,"year":)" + std::to_string(year) + "," + coordinates + R"(,"houseSystem":)" +
               std::to_string(houseSystem);
    };
    const struct {
        const char* command;
        std::string line;
        const char* error;
    } rows[] = {
        {"chart", lineOf("chart", birth(32767, 8)), "field \"year\" must be -4712..5000"},
        {"return", lineOf("return", birth(5001, 8)), "natal: field \"year\" must be -4712..5000"},
        {"progress", lineOf("progress", birth(-4713, 8)), "natal: field \"year\" must be -4712..5000"},
        {"return", lineOf("return", birth(1950, -1)), "natal: field \"houseSystem\" must be 0..9"},
        {"progress", lineOf("progress", birth(1950, 2147483647)), "natal: field \"houseSystem\" must be 0..9"},
        {"return",
         R"({"natal":{"name":"A",)" + birth(1950, 8) +
             R"(},"kind":"solar","timingFromDay":1,"timingFromMonth":1,"timingFromYear":32767,"precessedReturns":0})",
         "field \"timingFromYear\" must be -4712..5000"},
        {"progress",
         R"({"natal":{"name":"A",)" + birth(1950, 8) +
             R"(},"timingFromDay":1,"timingFromMonth":1,"timingFromYear":5001})",
         "field \"timingFromYear\" must be -4712..5000"},
        {"arc",
         R"({"birth":{"day":1,"month":1,"year":1960},"start":{"day":1,"month":1,"year":5001},"solarArcMethod":1})",
         "start: field \"year\" must be -4712..5000"},
        {"place", R"({"place":"Utrecht","day":1,"month":1,"year":-4713})", "field \"year\" must be -4712..5000"},
        {"chart", R"({"place":"Utrecht","day":1,"month":1,"year":9999,"localTime":720,"houseSystem":8})",
         "field \"year\" must be -4712..5000"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.line);
        const std::vector<Json> lines = answers(row.command, row.line + "\n" + row.line + "\n");
        ASSERT_EQ(lines.size(), 2u) << "the next line is read as usual";
        ASSERT_TRUE(lines[0].contains("error")) << lines[0];
        EXPECT_EQ(lines[0]["error"].get<std::string>().rfind(row.error, 0), 0u) << lines[0];
        EXPECT_EQ(lines[1], lines[0]);
    }
}

}  // namespace
}  // namespace velmaroon
