#pragma once
// The end of a session that the system or the desktop asks for, not the user in
// the program: SIGTERM (a shutdown, `kill`), SIGHUP (the login or the terminal
// went away) and the desktop's session manager at a logout. The program saves its
// profile then, as it does when its window is closed.
#include <functional>

namespace velmaroon {

// From now on: `save` runs when the desktop's session manager asks the program to
// save its data (the logout may still be cancelled, so the program goes on), and
// `end` when SIGTERM or SIGHUP arrives. A signal is only noted by its handler (one
// byte into a pipe that the event queue watches); both calls come from the event
// queue, between two events, never from inside the handler. After `end` every
// modal dialog of the toolkit still open (a message box, a file dialog) is
// cancelled, so that the program's loops can unwind. Replaces an earlier watch.
void watchSessionEnd(std::function<void()> save, std::function<void()> end);

// The signals get their earlier handlers back; nothing is called any more.
void stopWatchingSessionEnd();

}  // namespace velmaroon
