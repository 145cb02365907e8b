// The desktop's text editor for "Namen" and "Plaatsen" when nothing else opens the
// data file: found as the desktop finds the application for plain text, offered in
// the confirmation dialog, started and kept as the editor of the options.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "app/desktop_editor.h"
#include "app/dialog_centring.h"
#include "app/stored_entries.h"
#include "person_dialog_fixture.h"
#include "base/strings.h"
#include "support/test_state.h"

namespace velmaroon::testing {
namespace {

using DesktopEditorTest = DialogTest;

// A desktop in the test's folder: settings, applications and programs.
struct ScratchDesktop {
    std::filesystem::path root;
    DesktopFolders folders() const {
        return {{(root / "config").string()}, {(root / "data").string()}, {(root / "bin").string()}};
    }
    void application(const std::string& id, const std::string& body) const {
        std::filesystem::create_directories(root / "data" / "applications");
        std::ofstream(root / "data" / "applications" / id) << "[Desktop Entry]\n" << body;
    }
    // A program that writes its argument into <name>.log.
    std::string program(const std::string& name) const {
        std::filesystem::create_directories(root / "bin");
        const std::filesystem::path file = root / "bin" / name;
        std::ofstream(file) << "#!/bin/sh\nprintf '%s' \"$1\" > '" << (root / (name + ".log")).string() << "'\n";
        std::filesystem::permissions(file, std::filesystem::perms::owner_all);
        return file.string();
    }
    void defaultForText(const std::string& ids) const {
        std::filesystem::create_directories(root / "config");
        std::ofstream(root / "config" / "mimeapps.list") << "[Default Applications]\ntext/plain=" << ids << "\n";
    }
};

TEST_F(DesktopEditorTest, TheDefaultForPlainTextComesFirstThenAnyEditorThatNeedsNoTerminal) {
    const ScratchDesktop desktop{folder_ / "desktop"};
    const DesktopFolders folders = desktop.folders();
    EXPECT_FALSE(findDesktopTextEditor(folders));  // a desktop without applications

    desktop.application("vim.desktop", "Type=Application\nName=Vim\nExec=vi %F\nTerminal=true\nMimeType=text/plain;\n");
    desktop.application("viewer.desktop", "Type=Application\nName=Viewer\nExec=viewer %f\nMimeType=image/png;\n");
    desktop.program("vi");
    desktop.program("viewer");
    EXPECT_FALSE(findDesktopTextEditor(folders)) << "a terminal editor or a viewer is no editor for the user";

    desktop.application("b.desktop",
                        "Type=Application\nName=Bloknoot\nName[nl]=Kladblok\nExec=bloknoot %F\n"
                        "MimeType=text/x-c;text/plain;\n");
    const std::string bloknoot = desktop.program("bloknoot");
    ASSERT_TRUE(findDesktopTextEditor(folders));
    EXPECT_EQ(findDesktopTextEditor(folders)->name, "Kladblok");
    EXPECT_EQ(findDesktopTextEditor(folders)->program, bloknoot);

    desktop.application("z.desktop", "Type=Application\nName=Zeditor\nExec=\"" +
                                         (folder_ / "desktop" / "bin").string() +
                                         "/zeditor\" %U\nMimeType=text/plain;\n");
    const std::string zeditor = desktop.program("zeditor");
    desktop.defaultForText("missing.desktop;z.desktop;");  // the first one is not installed
    ASSERT_TRUE(findDesktopTextEditor(folders));
    EXPECT_EQ(findDesktopTextEditor(folders)->program, zeditor);

    std::filesystem::remove(zeditor);  // an application whose program is gone
    ASSERT_TRUE(findDesktopTextEditor(folders));
    EXPECT_EQ(findDesktopTextEditor(folders)->program, bloknoot);
}

TEST_F(DesktopEditorTest, TheEditorIsOfferedStartedWithTheFileAndKeptInTheOptions) {
    const ScratchDesktop desktop{folder_ / "desktop"};
    desktop.application("b.desktop", "Type=Application\nName=Bloknoot\nExec=bloknoot %F\nMimeType=text/plain;\n");
    const std::string bloknoot = desktop.program("bloknoot");
    const std::string file = path("velto.bse");
    testState().settings.editorProgram = "E.EXE";

    ScriptedUser user;
    std::string question;
    user.when(confirmation::templateId).click(confirmation::cancelButton);
    user.when(confirmation::templateId)
        .run([&] {
            question = fieldText(confirmationDialog(), confirmation::textField).str();
            for (char& c : question)
                if (c == '\n') c = ' ';
        })
        .click(confirmation::confirmButton);
    EXPECT_EQ(offerDesktopEditor(testState(), mainWindowDescriptor(), file, desktop.folders()),
              DesktopEditorOffer::Declined);
    EXPECT_EQ(testState().settings.editorProgram, String("E.EXE"));
    EXPECT_EQ(offerDesktopEditor(testState(), mainWindowDescriptor(), file, desktop.folders()),
              DesktopEditorOffer::Opened);
    EXPECT_TRUE(user.ok()) << user.report();
    EXPECT_NE(question.find("\"E.EXE\""), std::string::npos) << question;
    EXPECT_NE(question.find("Bloknoot (" + bloknoot + ")"), std::string::npos) << question;
    EXPECT_EQ(testState().settings.editorProgram, String(bloknoot));
    const std::filesystem::path log = folder_ / "desktop" / "bloknoot.log";
    for (int i = 0; i < 200 && !std::filesystem::exists(log); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    EXPECT_EQ(fileBytes(log.string()), file);

    // Without an editor on the desktop the caller's message stays the answer.
    EXPECT_EQ(offerDesktopEditor(testState(), mainWindowDescriptor(), file, ScratchDesktop{folder_ / "leeg"}.folders()),
              DesktopEditorOffer::NoEditor);
}

}  // namespace
}  // namespace velmaroon::testing
