#include "runtime/print_spooler.h"
#include "base/draw_target.h"
#include "base/strings.h"

namespace velmaroon {

std::int32_t driverDataLength(const std::vector<std::uint8_t>& block) {
    if (block.size() < 4) return 0;
    return static_cast<std::int32_t>(std::uint32_t{block[0]} | std::uint32_t{block[1]} << 8 |
                                     std::uint32_t{block[2]} << 16 | std::uint32_t{block[3]} << 24);
}

DriverParts splitDriverName(const String& driverName) {
    const int dot = driverName.find(".");
    if (dot < 0) return {driverName, String()};
    return {driverName.left(dot), driverName.mid(dot + 1, driverName.length())};
}

namespace {

// The first three open-data fields for a queue; the others stay empty.
void fillDeviceOpenData(PrintOpenData& open, const PrintQueue& queue) {
    open = PrintOpenData{};
    open.logicalAddress = queue.queueName;
    open.driverName = splitDriverName(queue.driverName).driver;
    open.driverData = &queue.driverData;
}

}  // namespace

bool PrintSpooler::queryQueue(const PrintQueue& queue, DeviceState& out) {
    PrintOpenData open;
    fillDeviceOpenData(open, queue);
    PrintDeviceFacts facts;
    if (!backend_->queryDevice(open, facts)) return false;
    // A device needs one form for the page size; without one marked current the
    // first is taken, and a device without any form cannot print.
    if (facts.forms.empty()) return false;
    const PrintForm* form = &facts.forms.front();
    for (const PrintForm& f : facts.forms) {
        if (f.current) {
            form = &f;
            break;
        }
    }
    out.form = *form;
    for (int i = 0; i < deviceCapsCount; ++i) out.caps[i] = facts.caps[i];
    return true;
}

void PrintSpooler::makeCurrent(int index, const DeviceState& device) {
    currentIndex_ = index;
    currentQueue_ = queues_[index];
    currentDevice_ = device;
}

bool PrintSpooler::setUp(PrintBackend& backend) {
    if (ready_ || documentOpen_ || listAttached_) return false;
    backend_ = &backend;

    const String setting = backend.defaultQueueSetting();
    if (setting.isAbsent()) return false;
    const int semicolon = setting.find(";");
    const String defaultName = semicolon < 0 ? setting : setting.left(semicolon);

    std::vector<PrintQueue> queues;
    if (!backend.enumerateQueues(queues)) return false;
    int index = -1;
    for (std::size_t i = 0; i < queues.size(); ++i) {
        if (queues[i].queueName == defaultName) {
            index = static_cast<int>(i);
            break;
        }
    }
    if (index < 0) return false;

    DeviceState device;
    if (!queryQueue(queues[index], device)) return false;

    queues_ = std::move(queues);
    makeCurrent(index, device);
    ready_ = true;
    return true;
}

bool PrintSpooler::attachQueueList(PrintQueueList& list) {
    if (!ready_ || documentOpen_ || listAttached_) return false;
    listWindow_ = &list;
    if (!list.deleteAll()) return false;
    for (std::size_t i = 0; i < queues_.size(); ++i) {
        const PrintQueue& q = queues_[i];
        const String& text = q.description.length() > 0 ? q.description : q.queueName;
        if (list.insertItem(text) != static_cast<int>(i)) return false;
    }
    list.selectItem(currentIndex_);
    listAttached_ = true;
    return true;
}

bool PrintSpooler::commitSelection() {
    if (!ready_ || !listAttached_ || documentOpen_) return false;
    const int selected = listWindow_->firstSelected();
    if (selected < 0 || selected >= static_cast<int>(queues_.size())) return false;
    DeviceState device;
    if (!queryQueue(queues_[selected], device)) return false;
    makeCurrent(selected, device);
    return true;
}

bool PrintSpooler::editJobProperties() {
    if (!ready_ || !listAttached_ || documentOpen_) return false;
    const int selected = listWindow_->firstSelected();
    if (selected < 0 || selected >= static_cast<int>(queues_.size())) return false;
    PrintQueue& queue = queues_[selected];

    String printer = queue.printerNames;
    const int comma = printer.find(",");
    if (comma >= 0) printer = printer.left(comma);
    const DriverParts parts = splitDriverName(queue.driverName);

    const int size = backend_->jobPropertiesSize(parts.driver.view(), parts.device.view(), printer.view());
    if (size <= 0 || size != driverDataLength(queue.driverData)) return false;
    if (!backend_->editJobProperties(parts.driver.view(), parts.device.view(), printer.view(), queue.queueName.view(),
                                     queue.driverData))
        return false;

    // The form and the capabilities of the current queue may have changed.
    if (selected == currentIndex_) return commitSelection();
    return true;
}

bool PrintSpooler::detachQueueList() {
    if (!ready_ || !listAttached_ || documentOpen_) return false;
    listAttached_ = false;
    listWindow_ = nullptr;
    return true;
}

DrawTarget* PrintSpooler::startDocument(const String& comment, const String& documentName) {
    if (!ready_ || documentOpen_ || listAttached_) return nullptr;
    fillDeviceOpenData(openData_, currentQueue_);
    openData_.dataType = "PM_Q_STD";
    openData_.comment = comment;
    openData_.queueProcessorName = "";
    openData_.queueProcessorParameters = "";
    openData_.spoolerParameters = "";
    openData_.networkParameters = "";
    DrawTarget* target = backend_->openDocument(openData_, documentName.view());
    if (!target) return nullptr;
    presentationSpace_ = target;
    documentOpen_ = true;
    return target;
}

bool PrintSpooler::endDocument() {
    if (!ready_ || !documentOpen_ || listAttached_) return false;
    const bool sent = backend_->closeDocument();
    presentationSpace_ = nullptr;
    documentOpen_ = false;
    return sent;
}

bool PrintSpooler::release() {
    if (!ready_ || documentOpen_ || listAttached_) return false;
    queues_.clear();
    currentIndex_ = -1;
    ready_ = false;
    return true;
}

std::int32_t PrintSpooler::capability(int index) const {
    if (index < 0 || index >= deviceCapsCount) return 0;
    return currentDevice_.caps[index];
}

}  // namespace velmaroon
