#pragma once
// A print back end for tests: queues and devices set up by the test, documents
// drawn on recording targets, and a log of what the spooler asked for. A queue
// list that behaves like the print dialog's list box.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/print_backend.h"
#include "support/recording_target.h"
#include "base/draw_target.h"
#include "base/strings.h"

namespace velmaroon {

struct ScriptedDevice {
    int physColours = 2;
    std::vector<PrintForm> forms{{"A4", 210, 297, 2400, 3300, true}};
    bool fails = false;
};

class ScriptedPrintBackend : public PrintBackend {
public:
    String defaultSetting;
    std::vector<PrintQueue> queues;
    std::map<std::string, ScriptedDevice> devices;  // by queue name
    bool enumerateFails = false;
    bool openFails = false;
    bool closeFails = false;
    int jobSizeOverride = 0;  // nonzero: what jobPropertiesSize reports
    bool editFails = false;
    // What the job-properties dialog does to a queue's device when the user edits it.
    ScriptedDevice afterEdit;
    bool editChangesDevice = false;

    // Logs.
    std::vector<std::string> queried;         // queue names, in order
    std::vector<std::string> editedPrinters;  // printer names given to the dialog
    std::vector<std::string> editedDevices;
    std::vector<PrintOpenData> opened;  // copies of the open data of documents
    std::vector<std::string> documentNames;
    std::vector<std::unique_ptr<RecordingTarget>> pages;  // one per document opened
    int sent = 0;

    // A queue with a block of job properties of 16 bytes.
    void addQueue(const std::string& name, const std::string& description, ScriptedDevice device = {},
                  const std::string& driver = "CUPS.Generic") {
        PrintQueue q;
        q.queueName = name;
        q.description = description;
        q.printerNames = name + ",spare";
        q.driverName = driver;
        q.driverData = {16, 0, 0, 0, 1, 0, 0, 0, 'd', 'e', 'v', 0, 0, 0, 0, 0};
        queues.push_back(q);
        devices[name] = device;
    }

    String defaultQueueSetting() override { return defaultSetting; }
    bool enumerateQueues(std::vector<PrintQueue>& out) override {
        if (enumerateFails) return false;
        out = queues;
        return true;
    }
    bool queryDevice(const PrintOpenData& open, PrintDeviceFacts& facts) override {
        queried.push_back(open.logicalAddress.str());
        auto it = devices.find(open.logicalAddress.str());
        if (it == devices.end() || it->second.fails) return false;
        facts.caps[capsPhysColours] = it->second.physColours;
        facts.forms = it->second.forms;
        return true;
    }
    int jobPropertiesSize(std::string_view, std::string_view device, std::string_view printer) override {
        if (jobSizeOverride != 0) return jobSizeOverride;
        for (const PrintQueue& q : queues)
            if (q.printerNames.view().substr(0, printer.size()) == printer) return driverDataLength(q.driverData);
        (void)device;
        return 0;
    }
    bool editJobProperties(std::string_view, std::string_view device, std::string_view printer,
                           std::string_view queueName, std::vector<std::uint8_t>& driverData) override {
        editedPrinters.emplace_back(printer);
        editedDevices.emplace_back(device);
        if (editFails) return false;
        driverData[4] += 1;  // the user changed something
        if (editChangesDevice) devices[std::string(queueName)] = afterEdit;
        return true;
    }
    DrawTarget* openDocument(const PrintOpenData& open, std::string_view documentName) override {
        if (openFails) return nullptr;
        opened.push_back(open);
        documentNames.emplace_back(documentName);
        pages.push_back(std::make_unique<RecordingTarget>());
        return pages.back().get();
    }
    bool closeDocument() override {
        if (closeFails) return false;
        ++sent;
        return true;
    }
};

class ScriptedQueueList : public PrintQueueList {
public:
    std::vector<std::string> items;
    int selected = -1;
    bool deleteFails = false;
    int insertFailsAt = -1;  // the insertion with this index reports an error

    bool deleteAll() override {
        if (deleteFails) return false;
        items.clear();
        selected = -1;
        return true;
    }
    int insertItem(const String& text) override {
        if (static_cast<int>(items.size()) == insertFailsAt) return -1;
        items.push_back(text.str());
        return static_cast<int>(items.size()) - 1;
    }
    void selectItem(int index) override { selected = index; }
    int firstSelected() override { return selected; }
};

}  // namespace velmaroon
