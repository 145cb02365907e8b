#pragma once
// The one Qt platform of a test program. The window runtime, the scripted user and
// the toolkit's widgets all work with the platform the program started on; a second
// platform in the same process would hold widgets the others never see.
#include <QCoreApplication>
#include <QEvent>

#include "platform/qt_platform.h"
#include "runtime/platform_interface.h"

namespace velmaroon::testing {

// Kept to the end of the process: widgets must not outlive the toolkit's own statics.
inline Platform& testPlatform() {
    static Platform* platform = createQtPlatform().release();
    return *platform;
}

// The end of a test's windows, after the window system was reset: the pending
// events run, and the widgets of the destroyed windows, which the toolkit deletes
// only when control returns to an event loop (as it does in the program, never
// between two tests), are deleted. Nothing of one test's widgets meets the next.
inline void settleAfterTest() {
    processPendingEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace velmaroon::testing
