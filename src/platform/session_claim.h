#pragma once
// One data folder, one session: a second start of the program on the folder that
// a running session uses learns of it, and the running session's window comes to
// the front. Two sessions may still run on one folder when the user wants it (the
// data files and the profile are safe for that); this only tells.
#include <functional>
#include <string>

#include "runtime/messages.h"

namespace velmaroon {

struct FolderClaim {
    bool otherSession = false;    // another session of the program uses the folder
    bool broughtForward = false;  // and it has brought its window to the front
};

// Claims `folder` for this session until releaseDataFolder (or the end of the
// process): every session holds a shared lock on the file velto.lck in the
// folder, and the first one also listens on a local socket (an abstract one,
// which leaves no file) named after the folder's real path and the user. A start that cannot take the lock
// exclusively knows another session runs; it asks that session, through the
// socket, to bring its window forward, which the session does by calling its
// `bringForward`. The answer says what was found.
FolderClaim claimDataFolder(const std::string& folder, std::function<void()> bringForward);

// Lets go of the folder: the lock and the socket.
void releaseDataFolder();

// Brings the program's main window to the front: shown again when it was
// minimised and raised, with the dialogs open over it raised above it (each
// above its owner); the one that takes input is activated.
void bringWindowForward(WindowHandle window);

// Asks the user a question with two answers, `goOn` and `stop` (stop is the
// default), texts in code page 437; true for goOn. On the offscreen platform, where nobody can answer,
// the text goes to the error stream and the answer is goOn.
bool askGoOnOrStop(const std::string& title, const std::string& text, const std::string& goOn, const std::string& stop);

}  // namespace velmaroon
