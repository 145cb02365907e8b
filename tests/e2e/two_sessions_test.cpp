// Sessions of the program as separate processes: a second start on the data
// folder of a running session, and sessions that the system ends with a signal.
// Each session is the real program (tests/e2e/helper), reporting by files.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "data/settings.h"
#include "engine/chart_record.h"
#include "support/file_bytes.h"
#include "support/scratch_data_folder.h"

extern char** environ;

namespace velmaroon::e2e {
namespace {

class SessionProcesses : public ::testing::Test, protected ScratchDataFolder {
protected:
    void SetUp() override { makeDataFolder("velmaroon_sessions_"); }
    void TearDown() override {
        for (pid_t session : running_) {
            ::kill(session, SIGKILL);
            ::waitpid(session, nullptr, 0);
        }
        dropDataFolder();
    }

    // Starts a session named `name` with the helper's arguments; `platform` names
    // the toolkit's platform when it is not the environment's.
    pid_t startSession(const std::string& name, const std::vector<std::string>& settings = {},
                       const char* platform = nullptr) {
        std::vector<std::string> arguments = {VELMAROON_SESSION_HELPER, folder_.string(), name};
        arguments.insert(arguments.end(), settings.begin(), settings.end());
        std::vector<char*> argv;
        for (std::string& a : arguments) argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<std::string> environment;
        for (char** e = environ; *e; ++e)
            if (std::string(*e).rfind("QT_QPA_PLATFORM=", 0) != 0 || !platform) environment.emplace_back(*e);
        if (platform) environment.push_back(std::string("QT_QPA_PLATFORM=") + platform);
        std::vector<char*> envp;
        for (std::string& e : environment) envp.push_back(e.data());
        envp.push_back(nullptr);
        pid_t session = 0;
        EXPECT_EQ(::posix_spawn(&session, argv[0], nullptr, nullptr, argv.data(), envp.data()), 0);
        running_.push_back(session);
        return session;
    }
    // Waits for a session's report, at most a minute (a loaded machine starts slowly).
    bool reported(const std::string& file) const {
        for (int wait = 0; wait < 6000; ++wait) {
            if (std::filesystem::exists(path(file.c_str()))) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    // How the session's process ended: its exit code, or -signal when a signal ended
    // it; a session that has not ended within a minute is killed (-SIGKILL).
    int ended(pid_t session) {
        int status = 0;
        for (int wait = 0; wait < 6000 && ::waitpid(session, &status, WNOHANG) == 0; ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (::waitpid(session, &status, WNOHANG) == 0) {
            ::kill(session, SIGKILL);
            ::waitpid(session, &status, 0);
        }
        std::erase(running_, session);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    }
    Settings stored() const {
        Settings settings;
        loadSettings(settings, path("velto.ini"), nullptr);
        return settings;
    }

    std::vector<pid_t> running_;
};

TEST_F(SessionProcesses, ASecondStartSaysSoBringsTheFirstForwardAndEachKeepsTheOptionsOfTheOther) {
    const pid_t first = startSession("eerste", {"house=" + std::to_string(Koch)});
    ASSERT_TRUE(reported("eerste.up"));
    const pid_t second = startSession("tweede", {"harmonic=5"});
    ASSERT_TRUE(reported("tweede.up"));
    ASSERT_TRUE(reported("eerste.raised")) << "the running session's window comes forward";
    const std::string question = fileBytes(path("tweede.asked"));
    EXPECT_NE(question.find("Velmaroon is al geopend met de gegevensmap " + folder_.string()), std::string::npos)
        << question;
    EXPECT_NE(question.find("naar voren gehaald"), std::string::npos) << question;
    EXPECT_FALSE(exists("eerste.asked")) << "the first start was alone";

    // The second ends first and saves its harmonic; the first then saves its
    // house system without undoing the harmonic.
    writeFile("tweede.end", "");
    EXPECT_EQ(ended(second), 0);
    EXPECT_EQ(stored().harmonicNumber, 5);
    writeFile("eerste.end", "");
    EXPECT_EQ(ended(first), 0);
    const Settings saved = stored();
    EXPECT_EQ(saved.houseSystem, Koch);
    EXPECT_EQ(saved.harmonicNumber, 5);

    // With both gone a start is alone again.
    const pid_t third = startSession("derde");
    ASSERT_TRUE(reported("derde.up"));
    EXPECT_FALSE(exists("derde.asked"));
    writeFile("derde.end", "");
    EXPECT_EQ(ended(third), 0);
}

// A shutdown, a logout or `kill` ends the program with a signal: the options of
// the session are saved and the program ends by itself, also with a dialog open.
TEST_F(SessionProcesses, SigtermAndSighupSaveTheOptionsAndEndTheProgram) {
    // Message boxes wait for an answer only where someone can give one: those
    // cases run on the toolkit's minimal platform instead of the offscreen one.
    struct End {
        const char* what;
        int signal;
        std::vector<std::string> open;
        const char* platform;
    };
    const End ends[] = {
        {"SIGTERM", SIGTERM, {}, nullptr},
        {"SIGHUP", SIGHUP, {}, nullptr},
        {"SIGTERM with the options dialog open", SIGTERM, {"dialog=2006"}, nullptr},
        {"SIGTERM with an error box open", SIGTERM, {"box=open"}, "minimal"},
        {"SIGTERM with the options dialog open, a box following when it closes",
         SIGTERM,
         {"dialog=2006", "box=after"},
         "minimal"},
    };
    int harmonic = 6;
    for (const End& end : ends) {
        SCOPED_TRACE(end.what);
        const std::string name = "sessie" + std::to_string(harmonic);
        std::vector<std::string> settings = {"harmonic=" + std::to_string(harmonic)};
        settings.insert(settings.end(), end.open.begin(), end.open.end());
        const pid_t session = startSession(name, settings, end.platform);
        ASSERT_TRUE(reported(name + ".up"));
        if (!end.open.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(300));  // it opens
        ASSERT_EQ(::kill(session, end.signal), 0);
        EXPECT_EQ(ended(session), 0) << "ended by itself, not by the signal";
        EXPECT_EQ(stored().harmonicNumber, harmonic);
        ++harmonic;
    }
}

}  // namespace
}  // namespace velmaroon::e2e
