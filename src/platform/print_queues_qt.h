#pragma once
// The toolkit side of the print back end (see print_backend_qt.h): the class and
// the layout of the job-properties block, with the two moments at which the back
// end asks the user something made replaceable, so that tests can answer them.
#include <QPageLayout>
#include <QPrinter>
#include <QString>
#include <functional>
#include <memory>

#include "platform/painter_target.h"
#include "platform/print_backend_qt.h"
#include "base/draw_target.h"
#include "base/strings.h"
#include "runtime/print_backend.h"

namespace velmaroon {

// The job properties of one queue as the program keeps them for the run.
struct JobProperties {
    QPageLayout layout;  // paper, orientation, margins
    QPrinter::ColorMode colourMode = QPrinter::Color;
    QPrinter::DuplexMode duplex = QPrinter::DuplexNone;
    int copies = 1;
};

// The block layout: length (32 bits), version 1, the device name in 32 bytes
// (NUL padded), then the properties; all numbers 32-bit, least significant byte
// first. jobBlockSize bytes in all.
inline constexpr int jobBlockSize = 84;
std::vector<std::uint8_t> encodeJobProperties(const JobProperties& job, const QString& deviceName);
// false for a block of another length or version, or with values out of range.
bool decodeJobProperties(const std::vector<std::uint8_t>& block, JobProperties& job);

class QtPrintBackend : public PrintBackend {
public:
    struct Hooks {
        // The PDF file to write; an empty name cancels the print.
        std::function<QString()> askPdfFileName;
        // The page set-up dialog on printer; true when the user accepted it.
        std::function<bool(QPrinter& printer)> runPageSetup;
    };
    QtPrintBackend();  // the toolkit's file dialog and page set-up dialog
    explicit QtPrintBackend(Hooks hooks);
    ~QtPrintBackend() override;

    String defaultQueueSetting() override;
    bool enumerateQueues(std::vector<PrintQueue>& queues) override;
    bool queryDevice(const PrintOpenData& open, PrintDeviceFacts& facts) override;
    int jobPropertiesSize(std::string_view driver, std::string_view device, std::string_view printer) override;
    bool editJobProperties(std::string_view driver, std::string_view device, std::string_view printer,
                           std::string_view queueName, std::vector<std::uint8_t>& driverData) override;
    DrawTarget* openDocument(const PrintOpenData& open, std::string_view documentName) override;
    bool closeDocument() override;

private:
    Hooks hooks_;
    std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<QPainter> painter_;
    std::unique_ptr<PainterTarget> target_;
};

}  // namespace velmaroon
