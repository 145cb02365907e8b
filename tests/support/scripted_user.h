#pragma once
// A scripted user for tests: actions queued for the moment a window with a given
// template id starts its modal loop, run one by one inside that loop as a user would
// (typing character by character, clicking, choosing list items, pressing spinner
// arrows and keys). A window that never appears, a window that appears without a
// script, a control that is missing or disabled and a window left open after its
// script are problems, listed in report(); such windows are closed so that a test
// never hangs. Error boxes are answered with OK and their texts kept.
//
//   ScriptedUser user;
//   user.when(3055).type(3039, "12").spinDown(3041, 2).click(3023);
//   ... code that loads and runs template 3055 ...
//   EXPECT_TRUE(user.ok()) << user.report();
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/strings.h"

namespace velmaroon {

class ScriptedUser {
public:
    class Script {
    public:
        // Focuses an entry field (or editable combination box) and types the text one
        // character at a time (8-bit program text).
        Script& type(int control, const String& text);
        Script& clear(int control);                    // removes the whole text at once
        Script& focus(int control);                    // the focus moves there
        Script& leave();                               // Tab: the focus moves on
        Script& click(int control);                    // buttons; disabled ones are a problem
        Script& select(int control, int index);        // list or combination box: selection only
        Script& choose(int control, int index);        // select and enter (double click / choice)
        Script& spinUp(int control, int times = 1);    // the scroll bar's upper (left) arrow
        Script& spinDown(int control, int times = 1);  // the lower (right) arrow
        Script& key(int virtualKey);                   // VK_* to the focused control
        Script& character(char c);                     // a character key to the focused control
        // A key with modifiers as the keyboard gives it, shortcuts first: "Ctrl+P", "F10", "Alt+V".
        Script& chord(const std::string& keys);
        Script& menu(int item);                     // chooses a menu item of the frame
        Script& close();                            // the close box
        Script& run(std::function<void()> action);  // anything, e.g. checks of the test
        // Waits for the queued events before the next action.
        Script& settle();

    private:
        friend class ScriptedUser;
        struct Step;
        explicit Script(int templateId) : templateId_(templateId) {}
        int templateId_;
        std::vector<std::shared_ptr<Step>> steps_;
        bool started_ = false;
        bool finished_ = false;
    };

    ScriptedUser();
    ~ScriptedUser();
    ScriptedUser(const ScriptedUser&) = delete;
    ScriptedUser& operator=(const ScriptedUser&) = delete;

    // The script for the next run of this template; several for one id run in order.
    Script& when(int templateId);
    // The answer to the next file-open dialog: a path, or absent for Cancel. A dialog
    // without a queued answer is a problem and is cancelled.
    void answerFileDialog(const String& path);
    const std::vector<std::string>& fileDialogTitles() const { return fileDialogTitles_; }

    bool ok() const;             // every script ran, no problems
    std::string report() const;  // the problems, one a line
    const std::vector<std::string>& problems() const { return problems_; }
    const std::vector<std::string>& errorBoxes() const { return errorBoxes_; }  // texts, in order
    // How long a window may stay open, idle, after its script ended (milliseconds).
    void setIdleTimeout(int milliseconds) { idleTimeout_ = milliseconds; }

private:
    struct Impl;
    std::vector<std::unique_ptr<Script>> scripts_;
    std::vector<std::string> problems_;
    std::vector<std::string> errorBoxes_;
    std::vector<std::string> fileDialogTitles_;
    std::vector<String> fileAnswers_;
    int idleTimeout_ = 3000;
    std::unique_ptr<Impl> impl_;
};

}  // namespace velmaroon
