// Program start and help.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLibraryInfo>
#include <QTemporaryDir>
#include <QThread>

#include <filesystem>
#include <string_view>

#include "fixture.h"
#include "platform/help_pages.h"
#include "runtime/process.h"
#include "base/strings.h"
#include "platform/qt_platform_internal.h"
#include "runtime/help.h"
#include "runtime/messages.h"
#include "runtime/templates.h"
#include "runtime/window.h"

namespace velmaroon::testing {
namespace {

// Checks the services around the windows: starting other programs, the file dialog, the Dutch
// texts of the toolkit, and help from its page table to the window it appears in. The program
// tests look at the return value and at the files that the started program leaves behind. The help
// tests with a window first set the templates and create help, then script the user, and only then
// load the window and run it modally; the scripted steps record the panel shown, which is compared
// after the modal run ends.
class Services : public WindowTest {};

TEST_F(Services, AProgramThatCannotStartGivesMinusOne) {
    ScriptedUser user;
    // The last argument chooses between returning at once (true) and waiting for the program to
    // end (false); a failed start gives -1 either way, apart from an exit code such as the 1 of
    // "false" below.
    EXPECT_EQ(startProgram("/nonexistent/E.EXE", "velto.bse", true), -1);
    EXPECT_EQ(startProgram("/nonexistent/E.EXE", "velto.bse", false), -1);
    EXPECT_EQ(startProgram("", "velto.bse", true), -1);
    EXPECT_TRUE(user.errorBoxes().empty());  // and no message
}

TEST_F(Services, AFileNameWithBlanksQuotesAndASemicolonArrivesAsOneArgument) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Split at its blanks, this name would reach touch as several arguments: the full name would
    // then be missing, and a file "mijn" would stand in the folder instead.
    const std::string name = dir.path().toStdString() + "/mijn namen; 'echt' \"x\".bse";
    EXPECT_EQ(startProgram("touch", String(name), false), 0);
    EXPECT_TRUE(QFile::exists(QString::fromStdString(name)));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);

    // Asynchronously the process id comes back at once.
    const std::string other = dir.path().toStdString() + "/plaatsen; rm -rf x.loc";
    const long pid = startProgram("touch", String(other), true);
    EXPECT_GT(pid, 0);
    // The process id says nothing about when touch is done, so the file is looked for every 10 ms,
    // for at most 10 seconds.
    QElapsedTimer waited;
    waited.start();
    while (!QFile::exists(QString::fromStdString(other)) && waited.elapsed() < 10000) QThread::msleep(10);
    EXPECT_TRUE(QFile::exists(QString::fromStdString(other)));
    EXPECT_EQ(startProgram("false", String(), false), 1);  // the exit code of a synchronous start
}

// A data folder under a home folder with a letter outside ASCII: the editor gets
// the file's path in the system's bytes, not read as code page 437.
TEST_F(Services, APathWithLettersOutsideAsciiReachesTheProgramByteForByte) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string folder = dir.path().toStdString() + "/jos\xC3\xA9";  // "josé" in UTF-8
    // The folder must exist beforehand, since touch makes no folders: a path whose bytes were
    // changed on the way would make it fail with an exit code other than 0.
    ASSERT_TRUE(QDir().mkpath(QFile::decodeName(QByteArray::fromStdString(folder))));
    const std::string file = folder + "/velto.bse";
    EXPECT_EQ(startProgram("touch", String(file), false), 0);
    // Looks the file up by its raw bytes, without the toolkit's decoding, so that a conversion
    // error there cannot hide one in startProgram.
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(file)));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 1);
}

TEST_F(Services, TheFileDialogIsAnsweredByTheScriptedUser) {
    ScriptedUser user;
    // Answers are used up in the order given: the first call gets the path, the second the absent
    // string that stands for Cancel, and the third finds none left, which the report mentions.
    user.answerFileDialog("/home/user/kaart.bmp");
    user.answerFileDialog(String());
    EXPECT_EQ(fileOpenDialog("Open File", "*.BMP"), String("/home/user/kaart.bmp"));
    EXPECT_TRUE(fileOpenDialog("Open File", "*.EXE").isAbsent());  // cancelled
    EXPECT_TRUE(fileOpenDialog("Open File", "*.EXE").isAbsent());  // nobody answered
    EXPECT_EQ(user.fileDialogTitles().size(), 3u);
    EXPECT_NE(user.report().find("without an answer"), std::string::npos);
}

TEST_F(Services, TheToolkitsOwnDialogsSpeakDutchWhereTheSystemHasItsDutchTexts) {
    if (!QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + "/qtbase_nl.qm"))
        GTEST_SKIP() << "the toolkit's Dutch texts are not installed";
    // Without a loaded translation translate() gives the English source text back, so the Dutch
    // words show that the texts are in use.
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), QString("Zoeken in:"));
}

TEST_F(Services, EveryPanelOfTheHelpTableHasAPage) {
    for (const HelpTableEntry& e : helpTable()) {
        // A general panel of 0 means that the entry has none, so there is no page to look for; the
        // panels of the items are checked without such an exception.
        if (e.generalPanel) {
            EXPECT_NE(helpPage(e.generalPanel), nullptr) << e.generalPanel;
        }
        for (const HelpItem& i : e.items) EXPECT_NE(helpPage(i.panel), nullptr) << i.panel;
    }
}

// The pages come from their files: the title line apart from the body, the
// contents and help-on-help pages apart from the panels.
TEST_F(Services, HelpPagesKeepTheirTitleApartFromTheBody) {
    // Stops here if the page is missing, because the next lines read through the pointer.
    ASSERT_NE(helpPage(5000), nullptr);
    EXPECT_STREQ(helpPage(5000)->title, "Het hoofdvenster");
    EXPECT_TRUE(std::string_view(helpPage(5000)->body).starts_with("<p>Velmaroon berekent"));
    int previous = 0;
    for (const HelpPage& p : helpPages()) {
        const std::string_view title(p.title), body(p.body);
        // Starting from 0 and demanding a larger number at each step shows that the numbers are
        // positive, ascending and without duplicates.
        EXPECT_GT(p.panel, previous) << "panels in order, each once";
        previous = p.panel;
        EXPECT_FALSE(title.empty()) << p.panel;
        EXPECT_EQ(title.find('<'), std::string_view::npos) << p.panel;
        EXPECT_EQ(body.find("<title>"), std::string_view::npos) << p.panel;
        // The test for empty comes first: back() may not be called on an empty view.
        EXPECT_FALSE(body.empty() || body.back() == '\n') << p.panel;
    }
    EXPECT_NE(std::string_view(helpContentsBody()).find("panel:5000"), std::string_view::npos);
    EXPECT_NE(std::string_view(helpOnHelpBody()).find("<b>F1</b>"), std::string_view::npos);
}

constexpr ControlTemplate personControls[] = {
    {3044, ControlKind::EntryField, "", 70, 80, 206, 10, style::tabStop},
    {3052, ControlKind::PushButton, "Datum", 20, 40, 40, 12, style::tabStop},
    {3023, ControlKind::PushButton, "OK", 190, 15, 40, 14, style::tabStop | style::defaultButton},
};
constexpr WindowTemplate windows[] = {
    {3043, TemplateKind::Dialog, "Persoon Invoeren", 20, 20, 295, 106, frame::titleBar | frame::dialogBorder, nullptr,
     personControls},
};
const ModuleResources module{windows};
WindowDescriptor person;
// The OK button closes the dialog, which lets runModal return at the end of the script.
const WindowHandlers personHandlers = WindowHandlers(&person).onCommand([](int id) {
    if (id == 3023) closeWindow(person, 0);
});
MessageResult personProcedure(WindowHandle w, Message m, MessageParam a, MessageParam b) {
    return runWindowProcedure(personHandlers, w, m, a, b);
}

TEST_F(Services, HelpKeyShowsThePanelOfTheFocusedControlElseOfTheWindow) {
    setProgramResources(module);
    ASSERT_TRUE(createHelp());
    QtPlatform& p = *QtPlatform::instance();
    std::vector<int> shown;
    ScriptedUser user;
    // These steps are only stored here and run inside runModal. The panel is read right after each
    // F1, because the second key press replaces the first panel.
    user.when(3043)
        .focus(3052)
        .key(VK_F1)
        .run([&] { shown.push_back(p.helpPanelShown()); })
        .focus(3044)
        .key(VK_F1)
        .run([&] { shown.push_back(p.helpPanelShown()); })
        .click(3023);
    prepareWindow(person, 3043, "Dialog", personProcedure);
    ASSERT_TRUE(loadWindow(person, desktopDescriptor()));
    runModal(person);
    EXPECT_TRUE(user.ok()) << user.report();
    EXPECT_EQ(shown, (std::vector<int>{5010, 5003}));
    ASSERT_NE(p.helpWindow(), nullptr);
    EXPECT_EQ(p.helpWindow()->windowTitle(), "Velmaroon");
    destroyWindow(person);
}

TEST(HelpWindowPlace, CentredOverTheMainWindowAndWhollyOnTheScreen) {
    const QRect screen(0, 0, 1440, 900);
    const QMargins none, frame(4, 28, 4, 4);  // borders and a title bar
    // The expected rectangle is the inside of the help window, without the frame; the frame must
    // fit on the available part of the screen as well.
    struct Case {
        const char* name;
        QRect main;
        QMargins frame;
        QRect available;
        QRect expected;
    };
    // In the second case the frame makes 560 x 440 into 568 x 472. Centred, its corner is at 100 +
    // (800 - 568) / 2 = 216 and 100 + (600 - 472) / 2 = 164; adding the left 4 and top 28 gives
    // 220, 192. At the lower left the outer corner would be (-284, 664); it is moved to (0, 428),
    // so the inside starts at (4, 456). On the small screen the size shrinks to 500 - 8 by 400 -
    // 32.
    const Case cases[] = {
        {"centred", {100, 100, 800, 600}, none, screen, {220, 180, 560, 440}},
        {"the frame centred too", {100, 100, 800, 600}, frame, screen, {220, 192, 560, 440}},
        {"main window at the lower left", {-300, 700, 600, 400}, frame, screen, {4, 456, 560, 440}},
        {"main window at the upper right", {1300, -50, 400, 300}, frame, screen, {876, 28, 560, 440}},
        {"a panel on top", {0, 0, 640, 480}, none, {0, 32, 1440, 868}, {40, 32, 560, 440}},
        {"a small screen", {0, 0, 640, 480}, frame, {0, 0, 500, 400}, {4, 28, 492, 368}},
        {"on the second screen", {2000, 100, 800, 600}, none, {1440, 0, 1920, 1080}, {2120, 180, 560, 440}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(helpWindowGeometry(c.main, c.frame, helpWindowSize, c.available), c.expected);
    }
}

TEST_F(Services, HelpCommandsShowIndexContentsAndHelpOnHelpAndNothingWithoutHelp) {
    QtPlatform& p = *QtPlatform::instance();
    ASSERT_TRUE(createHelp());
    helpCommand(helpIndexCommand);
    // The index, the contents and help on help have no panel number of their own; they are told
    // apart by -1, -2 and -3.
    EXPECT_EQ(p.helpPanelShown(), -1);
    helpCommand(helpContentsCommand);
    EXPECT_EQ(p.helpPanelShown(), -2);
    helpCommand(helpOnHelpCommand);
    EXPECT_EQ(p.helpPanelShown(), -3);
    helpCommand(helpKeysCommand);
    EXPECT_EQ(p.helpPanelShown(), helpKeysPanel);
    EXPECT_EQ(application().helpLibrary, String("velto.hlp"));
    destroyHelp();
    // With help still there this would give -1; the panel left from the keys command shows that
    // nothing happened.
    helpCommand(helpIndexCommand);
    EXPECT_EQ(p.helpPanelShown(), helpKeysPanel);
}

}  // namespace
}  // namespace velmaroon::testing

namespace velmaroon::testing {
namespace {

constexpr ControlTemplate mainControls[] = {
    {3002, ControlKind::PushButton, "Persoon", 6, 60, 40, 16, style::tabStop},
    {3001, ControlKind::BackgroundRect, "", 2, 2, 28, 50},
};
constexpr WindowTemplate mainTemplates[] = {
    {3000, TemplateKind::Frame, "Velmaroon", 10, 10, 200, 100, frame::standard, "HelpFrame", mainControls},
};
const ModuleResources mainModule{mainTemplates};
WindowDescriptor helpMain;
const WindowHandlers helpMainHandlers = WindowHandlers(&helpMain).withClientKeys();

TEST_F(Services, TheActiveWindowIsToldToHelpAndF1InAFrameShowsItsPanels) {
    setProgramResources(mainModule);
    // The frame's template names this class, so it is registered before the window is loaded;
    // prepareWindow below therefore passes no procedure.
    registerWindowClass("HelpFrame", [](WindowHandle w, Message m, MessageParam a, MessageParam b) {
        return runWindowProcedure(helpMainHandlers, w, m, a, b);
    });
    ASSERT_TRUE(createHelp());
    QtPlatform& p = *QtPlatform::instance();
    std::vector<int> shown;
    ScriptedUser user;
    // The first step looks at the active window while the modal run is going on. F1 is then
    // pressed with the focus on the button, giving 5007, and on the client, giving 5000.
    user.when(3000)
        .run([] { EXPECT_EQ(application().helpActiveWindow, helpMain.window); })
        .focus(3002)
        .key(VK_F1)
        .run([&] { shown.push_back(p.helpPanelShown()); })
        .run([] { focusWindow(helpMain); })  // the client itself: the window's panel
        .key(VK_F1)
        .run([&] { shown.push_back(p.helpPanelShown()); })
        .run([] { closeWindow(helpMain, 0); });
    prepareWindow(helpMain, 3000, "Frame", nullptr);
    ASSERT_TRUE(loadWindow(helpMain, desktopDescriptor()));
    runModal(helpMain);
    EXPECT_TRUE(user.ok()) << user.report();
    EXPECT_EQ(shown, (std::vector<int>{5007, 5000}));
}

}  // namespace
}  // namespace velmaroon::testing
