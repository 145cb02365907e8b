#pragma once
// The print spooler: the system's queues, the current queue with its paper form
// and device capabilities, and one spooled document at a time. Every operation
// checks the state flags first and fails without doing anything when they are not
// as it needs; every failure is silent (the caller gets false and nothing changed).
//
//   not ready --setUp--> ready --attachQueueList--> ready + listAttached
//   ready + listAttached --detachQueueList--> ready
//   ready --startDocument--> ready + documentOpen --endDocument--> ready
//   ready --release--> not ready
#include <cstdint>
#include <vector>

#include "runtime/print_backend.h"
#include "base/draw_target.h"
#include "base/strings.h"

namespace velmaroon {

class PrintSpooler {
public:
    // Needs: nothing set. Takes the system's default queue (its setting up to the
    // first ';') as the current queue, with its capabilities and current form.
    // Fails, leaving the spooler not ready, when no default is set, the queues
    // cannot be listed, the default is not among them or its device cannot be
    // queried.
    bool setUp(PrintBackend& backend);
    // Needs: ready, no document, no list. Lists every queue (its description, or its
    // name when the description is empty) and selects the current one.
    bool attachQueueList(PrintQueueList& list);
    // Needs: ready and list, no document. The list's selected queue becomes the
    // current queue; when it cannot be queried the previous one stays current.
    bool commitSelection();
    // Needs: ready and list, no document. The job-properties dialog of the selected
    // queue; the changes stay with that queue for the rest of the run.
    bool editJobProperties();
    // Needs: ready and list, no document.
    bool detachQueueList();
    // Needs: ready, no document, no list. Opens a document on the current queue and
    // returns its drawing target, or nullptr on failure.
    DrawTarget* startDocument(const String& comment, const String& documentName);
    // Needs: ready and a document, no list. Sends the document to the queue.
    bool endDocument();
    // Needs: ready, no document, no list. Forgets the queues.
    bool release();

    bool ready() const { return ready_; }
    bool documentOpen() const { return documentOpen_; }
    bool listAttached() const { return listAttached_; }
    const std::vector<PrintQueue>& queues() const { return queues_; }
    int currentIndex() const { return currentIndex_; }
    const PrintQueue& currentQueue() const { return currentQueue_; }
    const PrintForm& currentForm() const { return currentDevice_.form; }
    // Capability index (0..41) of the current queue's printer; 0 outside the range.
    std::int32_t capability(int index) const;
    DrawTarget* presentationSpace() const { return presentationSpace_; }

private:
    struct DeviceState {
        PrintForm form;
        std::int32_t caps[deviceCapsCount] = {};
    };
    // Queries the device of the queue: its capabilities and its current form
    // (the first form marked current, else the first form). False when the device
    // cannot be queried or has no form.
    bool queryQueue(const PrintQueue& queue, DeviceState& out);
    // Makes queues_[index], whose device was just queried, the current queue.
    void makeCurrent(int index, const DeviceState& device);

    PrintBackend* backend_ = nullptr;
    bool ready_ = false;
    bool documentOpen_ = false;
    bool listAttached_ = false;
    PrintQueueList* listWindow_ = nullptr;
    std::vector<PrintQueue> queues_;
    int currentIndex_ = -1;
    PrintQueue currentQueue_;
    DeviceState currentDevice_;
    PrintOpenData openData_;
    DrawTarget* presentationSpace_ = nullptr;
};

// The driver and device parts of a driver name: the text before and after its
// first '.'; without a '.', the whole name and no device.
// "PSCRIPT.HP LaserJet" gives "PSCRIPT" and "HP LaserJet".
struct DriverParts {
    String driver;
    String device;  // absent when the name holds no '.'
};
DriverParts splitDriverName(const String& driverName);

}  // namespace velmaroon
