#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "cli/commands.h"

namespace velmaroon {
namespace {

struct AafRun {
    int status;
    std::string out, err;
};

AafRun runAaf(const std::string& input, bool write) {
    std::istringstream in(input);
    std::ostringstream out, err;
    const char* argvRead[] = {"velmaroon-cli", "aaf"};
    const char* argvWrite[] = {"velmaroon-cli", "aaf", "--write"};
    const int status = write ? runCli(3, argvWrite, in, out, err) : runCli(2, argvRead, in, out, err);
    return {status, out.str(), err.str()};
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(AafCommand, RecordsBecomeChartInputAndErrorsNameTheirLine) {
    const AafRun run = runAaf(
        "#: two records\r\n#A93:de Vries,Anna,f,12.5.1950,14:30,Utrecht,NL\r\n"
        "#B93:*,52n05,5e07,1he00,0\r\n\r\n#A93:Fout,Datum,m,31.2.1950,12:00,Utrecht,NL\r\n",
        false);
    EXPECT_EQ(run.status, 1);
    const std::vector<std::string> lines = linesOf(run.out);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], R"({"name":"Anna de Vries","day":12,"month":5,"year":1950,"localTime":870,"latitude":3125,)"
                        R"("longitude":-307,"zoneOffset":-60,"houseSystem":8,"place":"Utrecht","sex":"V","line":2})");
    EXPECT_EQ(lines[1].rfind(R"({"error":"regel 5: Geen geldige datum)", 0), 0u) << lines[1];

    // The answer is what the chart command reads.
    std::istringstream in(lines[0] + "\n");
    std::ostringstream out;
    EXPECT_EQ(findCommand("chart")->run(in, out), 0);
    EXPECT_EQ(out.str().find("error"), std::string::npos) << out.str();
}

TEST(AafCommand, WriteTurnsBirthDataIntoRecordsThatReadBack) {
    const std::string anna = R"({"name":"Anna de Vries","day":12,"month":5,"year":1950,"localTime":870,)"
                             R"("latitude":3125,"longitude":-307,"zoneOffset":-60,"place":"Utrecht","sex":"V"})";
    const AafRun written = runAaf(anna + "\n{\"name\":\"X\",\"day\":40}\nnot json\n", true);
    EXPECT_EQ(written.status, 1);
    EXPECT_EQ(written.out,
              "#A93:de Vries,Anna,f,12.5.1950,14:30,Utrecht,NL\r\n"
              "#B93:2433414.062500,52n05,5e07,1he00,0\r\n#ZNAM:CET\r\n");
    const std::vector<std::string> errors = linesOf(written.err);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].rfind("velmaroon-cli aaf --write: line 2: ", 0), 0u) << errors[0];
    EXPECT_EQ(errors[1].rfind("velmaroon-cli aaf --write: line 3: ", 0), 0u) << errors[1];

    const AafRun back = runAaf(written.out, false);
    EXPECT_EQ(back.status, 0);
    EXPECT_EQ(
        linesOf(back.out)[0].rfind(R"({"name":"Anna de Vries","day":12,"month":5,"year":1950,"localTime":870)", 0), 0u);
    EXPECT_EQ(runAaf("", false).status, 0);
    std::istringstream in;
    std::ostringstream out, err;
    const char* odd[] = {"velmaroon-cli", "aaf", "--read"};
    EXPECT_EQ(runCli(3, odd, in, out, err), 2);
}

}  // namespace
}  // namespace velmaroon
