#pragma once
// What the print spooler needs from the system's printing: the queues with their
// job properties, the default queue, a queue's device capabilities and paper forms,
// the job-properties dialog and spooled documents. The platform layer implements it
// over the toolkit's printing (the system's print queues and a PDF file); tests use
// a scripted one. Every call is made on the user-interface thread.
#include <cstdint>
#include <string_view>
#include <vector>

#include "base/strings.h"

namespace velmaroon {

class DrawTarget;

// One queue as the system lists it.
struct PrintQueue {
    String queueName;     // the queue's own name, unique among the queues
    String description;   // the queue's comment; may be empty
    String printerNames;  // the printers that serve the queue, separated by ','
    String driverName;    // "driver.device": the driver's name, a '.', the device's name
    // The queue's job properties, kept by the program for the run: a block that
    // starts with its own length in bytes (32 bits, least significant byte first)
    // and is otherwise read only by the back end that made it.
    std::vector<std::uint8_t> driverData;
};

// The number of standard device-capability values and the one the program uses.
inline constexpr int deviceCapsCount = 42;
inline constexpr int capsPhysColours = 33;  // number of physical colours; 2 for a monochrome printer

// A paper form of a queue's printer.
struct PrintForm {
    String name;      // "A4", "Letter", ...
    int widthMm = 0;  // the sheet, millimetres
    int heightMm = 0;
    int xPels = 0;         // printable width, device pixels
    int yPels = 0;         // printable height, device pixels
    bool current = false;  // the form the queue prints on now
};

// The fields handed to the back end when a device is opened: the first three for a
// device query, all nine for a spooled document.
struct PrintOpenData {
    String logicalAddress;                                  // the queue name
    String driverName;                                      // the driver part of the queue's driver name
    const std::vector<std::uint8_t>* driverData = nullptr;  // the queue's job properties
    String dataType;                                        // "PM_Q_STD"
    String comment;
    String queueProcessorName;
    String queueProcessorParameters;
    String spoolerParameters;
    String networkParameters;
};

// Capabilities and forms of one device, as a device query returns them.
struct PrintDeviceFacts {
    std::int32_t caps[deviceCapsCount] = {};
    std::vector<PrintForm> forms;
};

class PrintBackend {
public:
    virtual ~PrintBackend() = default;

    // The system's default queue as the system profile stores it (it may carry
    // more after a ';'), or absent when none is set.
    virtual String defaultQueueSetting() = 0;
    // The system's queues in their order; false when they cannot be listed.
    virtual bool enumerateQueues(std::vector<PrintQueue>& queues) = 0;
    // Capabilities and forms of the device that the open data name; false when it
    // cannot be queried.
    virtual bool queryDevice(const PrintOpenData& open, PrintDeviceFacts& facts) = 0;
    // Size in bytes of the job-properties block of the driver and device (device
    // empty: none named) on the printer; 0 or less when the driver has none.
    virtual int jobPropertiesSize(std::string_view driver, std::string_view device, std::string_view printer) = 0;
    // Shows the job-properties dialog for the queue and writes the user's choices
    // into driverData; false on a dialog error. A dialog the user cancels leaves
    // driverData as it was and succeeds.
    virtual bool editJobProperties(std::string_view driver, std::string_view device, std::string_view printer,
                                   std::string_view queueName, std::vector<std::uint8_t>& driverData) = 0;
    // Opens a spooled document named documentName on the queue of the open data
    // and returns its one page's drawing target (device pixels of the current
    // form's printable area, origin at its lower left), or nullptr when the document
    // cannot be opened (nothing is left open then).
    virtual DrawTarget* openDocument(const PrintOpenData& open, std::string_view documentName) = 0;
    // Ends the open document and hands it to the queue; false when the system did
    // not accept it. The drawing target is gone afterwards.
    virtual bool closeDocument() = 0;
};

// The print dialog's queue list as the spooler uses it.
class PrintQueueList {
public:
    virtual ~PrintQueueList() = default;
    virtual bool deleteAll() = 0;
    // Appends a line; returns its index, or a negative number on failure.
    virtual int insertItem(const String& text) = 0;
    virtual void selectItem(int index) = 0;
    // The first selected line, or -1 when none is selected.
    virtual int firstSelected() = 0;
};

// Reads the length at the start of a job-properties block; 0 for a block shorter
// than 4 bytes. {16, 0, 0, 0, ...} gives 16.
std::int32_t driverDataLength(const std::vector<std::uint8_t>& block);

}  // namespace velmaroon
