// What the messages say when a data file or the profile cannot be written: in
// Dutch throughout, naming the file and what it really is.
#include "app/user_messages.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include <sys/stat.h>

#include "data/birth_file.h"
#include "data/settings.h"
#include "support/scratch_data_folder.h"
#include "engine/chart_record.h"
#include "data/data_lines.h"
#include "base/strings.h"

namespace velmaroon {
namespace {

class UserMessages : public ::testing::Test, protected ScratchDataFolder {
protected:
    void SetUp() override { makeDataFolder("velmaroon_messages_"); }
    void TearDown() override { dropDataFolder(); }

    // The message of a real attempt to store a person in velto.bse as it is now.
    std::string personSaveMessage() {
        ChartRecord c;
        c.name = "Anna";
        c.day = 1;
        c.month = 2;
        c.year = 1970;
        c.localTime = 600;
        c.place = "Goes";
        c.latitude = 3090;
        c.longitude = -233;
        c.zoneOffset = -60;
        const SaveResult result = appendBirthEntry(c);
        EXPECT_FALSE(result);
        return saveFailureText(result, birthFileName);
    }
};

TEST_F(UserMessages, ASaveIntoWhatIsNoPlainFileSaysWhatItIs) {
    struct Case {
        const char* what;
        void (*make)(const std::string& file);
        const char* says;
    };
    const Case cases[] = {
        {"a link into a folder that is not there",
         [](const std::string& f) { std::filesystem::create_symlink("weg/personen.bse", f); },
         "is een koppeling naar weg/personen.bse, maar de map "},
        {"a link to itself", [](const std::string& f) { std::filesystem::create_symlink("velto.bse", f); },
         "naar zichzelf verwijst"},
        {"a pipe", [](const std::string& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); },
         "is geen gewoon bestand maar een pipe (FIFO)"},
        {"a folder", [](const std::string& f) { std::filesystem::create_directory(f); },
         "is geen gewoon bestand maar een map"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(path("velto.bse"));
        c.make(path("velto.bse"));
        const std::string text = personSaveMessage();
        EXPECT_EQ(text.rfind("velto.bse kon niet worden opgeslagen: ", 0), 0u) << text;
        EXPECT_NE(text.find(c.says), std::string::npos) << text;
        // The data folder is there: the message must not say it is missing.
        EXPECT_EQ(text.find("bestaat niet of is geen map"), std::string::npos) << text;
        EXPECT_NE(text.find("is niet veranderd"), std::string::npos) << text;
    }
}

TEST_F(UserMessages, AProfileLinkIntoAMissingFolderIsNotCalledAMissingDataFolder) {
    std::filesystem::create_symlink("weg/instellingen.ini", path("velto.ini"));
    Settings settings;
    const int failed = saveSettings(settings, path("velto.ini"), WindowFrame{}, nullptr);
    ASSERT_NE(failed, 0);
    const std::string text = settingsSaveFailureText(failed);
    EXPECT_NE(text.find("velto.ini in de map "), std::string::npos) << text;
    EXPECT_NE(text.find("is een koppeling naar weg/instellingen.ini, maar de map "), std::string::npos) << text;
    EXPECT_EQ(text.find("bestaat niet meer of is geen map"), std::string::npos) << text;
}

// Every error number the system may answer is told in Dutch: the system's own
// English text never stands inside a message.
TEST_F(UserMessages, NoSystemErrorIsToldInTheSystemsEnglish) {
    for (int e = 1; e < 134; ++e) {
        SaveResult failed;
        failed.errorNumber = e;
        const std::string english = std::strerror(e);
        for (const std::string& text : {saveFailureText(failed, birthFileName), saveFailureText(failed, placeFileName),
                                        settingsSaveFailureText(e)})
            EXPECT_EQ(text.find(english), std::string::npos) << e << ": " << text;
    }
    EXPECT_EQ(systemErrorText(ENOSPC), "er is geen ruimte meer op het apparaat");
    EXPECT_EQ(systemErrorText(EROFS), "het bestandssysteem is alleen-lezen");
    EXPECT_EQ(systemErrorText(EACCES), "er is geen toestemming");
    EXPECT_NE(systemErrorText(ELOOP).find("koppelingen"), std::string::npos);
    EXPECT_EQ(systemErrorText(12345), "systeemfout nummer 12345");
}

TEST_F(UserMessages, AtStartEachFileThatIsNoPlainFileIsNamedWithWhatItIs) {
    EXPECT_EQ(oddFilesAtStartText(String("*")), "");
    std::filesystem::create_directory(path("velto.ini"));
    const std::string text = oddFilesAtStartText(String("*"));
    EXPECT_NE(text.find("velto.ini in de map "), std::string::npos) << text;
    EXPECT_NE(text.find("is geen gewoon bestand maar een map: de opties"), std::string::npos) << text;
    EXPECT_EQ(text.find("velto.bse"), std::string::npos) << text;
}

}  // namespace
}  // namespace velmaroon
