/*
 * Answers the print spooler with the toolkit's printers: it lists queues, reports paper sizes,
 * edits job properties and opens a document to draw on. The job settings travel between calls as a
 * byte block. enumerateQueues encodes a default block per queue, while queryDevice,
 * editJobProperties and openDocument decode the block they are given, refuse a bad one, and build
 * a new QPrinter from it through printerFor and applyJob. Only one document can be open, and its
 * printer, painter and target stay in the object from openDocument until closeDocument.
 */
#include "platform/print_queues_qt.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrinterInfo>
#include <cmath>

#include "platform/qt_platform_internal.h"
#include "platform/qt_text.h"
#include "base/codepage.h"
#include "base/draw_target.h"
#include "base/strings.h"
#include "runtime/print_backend.h"

namespace velmaroon {

namespace {

// The program's text is in code page 437, so toolkit text goes through UTF-8 to get there;
// toQString makes the way back.
String fromQt(const QString& text) { return String(utf8ToCp437(text.toStdString())); }

// The match is exact, including case. Each helper below tests this first because the system has no
// printer information for the PDF queue.
bool isPdfQueue(const QString& name) { return name == QLatin1String(pdfQueueName); }

// The queue's printer when the system knows it (null for the PDF queue and for an
// unknown name).
QPrinterInfo systemQueue(const QString& name) {
    if (isPdfQueue(name)) return QPrinterInfo();
    return QPrinterInfo::printerInfo(name);
}

// The system is asked anew on each call, so a queue that has gone since enumerateQueues listed it
// is refused by the methods that check here.
bool queueExists(const QString& name) { return isPdfQueue(name) || !systemQueue(name).isNull(); }

// A printer for the queue, not yet set to any job properties.
std::unique_ptr<QPrinter> printerFor(const QString& name) {
    std::unique_ptr<QPrinter> printer;
    if (isPdfQueue(name)) {
        printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
    } else {
        printer = std::make_unique<QPrinter>(systemQueue(name), QPrinter::HighResolution);
    }
    return printer;
}

// The resolution equals the one formOf measures with, so the page sizes reported by queryDevice
// and the pixels painted in openDocument share one scale. The layout can come out different from
// the job's when the margins are refused; read it back from the printer instead of relying on
// job.layout.
void applyJob(QPrinter& printer, const JobProperties& job) {
    printer.setResolution(printResolutionDpi);
    if (!printer.setPageLayout(job.layout)) {
        // Margins the printer cannot honour: its own margins for that paper.
        printer.setPageSize(job.layout.pageSize());
        printer.setPageOrientation(job.layout.orientation());
    }
    printer.setColorMode(job.colourMode);
    printer.setDuplex(job.duplex);
    printer.setCopyCount(job.copies);
}

// The reverse of applyJob. It picks up the system's layout for a new printer and, after the page
// set-up dialog, whatever the user chose there.
JobProperties jobOf(const QPrinter& printer) {
    JobProperties job;
    job.layout = printer.pageLayout();
    job.colourMode = printer.colorMode();
    job.duplex = printer.duplex();
    job.copies = printer.copyCount();
    return job;
}

// The job properties a queue starts the run with: the system's defaults for the
// queue, turned sideways, since the page of every view is wider than high and
// fills far more of a sheet lying down; A4 lying down with margins of 10 mm for
// the PDF file.
JobProperties defaultJob(const QString& name) {
    if (isPdfQueue(name)) {
        // Colour, no duplex and one copy come from the initial values in JobProperties; only the
        // layout needs setting.
        JobProperties job;
        job.layout = QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(10, 10, 10, 10),
                                 QPageLayout::Millimeter);
        return job;
    }
    const QPrinterInfo info = systemQueue(name);
    QPrinter printer(info, QPrinter::HighResolution);
    JobProperties job = jobOf(printer);
    job.layout.setOrientation(QPageLayout::Landscape);
    // Colour and duplex are taken from the queue's own defaults, replacing what jobOf read from
    // the new printer.
    job.colourMode = info.defaultColorMode();
    job.duplex = info.defaultDuplexMode();
    job.copies = 1;
    return job;
}

bool printsColour(const QString& name) {
    if (isPdfQueue(name)) return true;
    return systemQueue(name).supportedColorModes().contains(QPrinter::Color);
}

// Falls back to the queue name when the system reports no model, so the driver name and the job
// block still carry a device name.
QString deviceNameOf(const QString& name) {
    if (isPdfQueue(name)) return QStringLiteral("PDF-bestand");
    const QString model = systemQueue(name).makeAndModel();
    return model.isEmpty() ? name : model;
}

// The size in millimetres is that of the whole sheet, the size in pixels that of the part inside
// the margins, both with the orientation applied. A4 lying down with 10 mm margins gives 297 x 210
// mm and, from 277 x 190 mm at 300 dots per inch, roughly 3270 x 2240 pixels.
PrintForm formOf(const QPageLayout& layout, bool current) {
    PrintForm form;
    form.name = fromQt(layout.pageSize().name());
    const QRectF sheet = layout.fullRect(QPageLayout::Millimeter);
    form.widthMm = int(std::lround(sheet.width()));
    form.heightMm = int(std::lround(sheet.height()));
    const QRect printable = layout.paintRectPixels(printResolutionDpi);
    form.xPels = printable.width();
    form.yPels = printable.height();
    form.current = current;
    return form;
}

// Shifting an unsigned copy gives the same byte order on every machine and keeps negative values
// intact: 84 is stored as the bytes 84, 0, 0, 0. The caller must leave four bytes from at onwards;
// neither this nor wordAt checks the range.
void putWord(std::vector<std::uint8_t>& out, std::size_t at, std::int32_t value) {
    const auto v = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}
std::int32_t wordAt(const std::vector<std::uint8_t>& in, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= std::uint32_t{in[at + i]} << (8 * i);
    return static_cast<std::int32_t>(v);
}

constexpr std::size_t deviceNameBytes = 32;
// Length and version take 8 bytes and the name 32, so the properties start at 40; eleven numbers
// of 4 bytes end at 84, which is jobBlockSize. Adding a property means changing that size and both
// loops over 11.
constexpr std::size_t fieldsAt = 8 + deviceNameBytes;

}  // namespace

std::vector<std::uint8_t> encodeJobProperties(const JobProperties& job, const QString& deviceName) {
    std::vector<std::uint8_t> out(jobBlockSize, 0);
    putWord(out, 0, jobBlockSize);
    putWord(out, 4, 1);
    const std::string device = utf8ToCp437(deviceName.toStdString());
    // At most 31 bytes are copied into the zero-filled block, so the last byte of the name stays
    // NUL even for a long name.
    for (std::size_t i = 0; i < device.size() && i < deviceNameBytes - 1; ++i) out[8 + i] = std::uint8_t(device[i]);
    const QPageSize size = job.layout.pageSize();
    const QSize points = size.sizePoints();
    const QMarginsF m = job.layout.margins(QPageLayout::Millimeter);
    // The order here is the index order decodeJobProperties reads. Margins are kept as whole
    // hundredths of a millimetre, so 10 mm becomes 1000 and is divided by 100 again on reading.
    const std::int32_t fields[11] = {
        std::int32_t(size.id()),
        std::int32_t(points.width()),
        std::int32_t(points.height()),
        std::int32_t(job.layout.orientation()),
        std::int32_t(std::lround(m.left() * 100)),
        std::int32_t(std::lround(m.top() * 100)),
        std::int32_t(std::lround(m.right() * 100)),
        std::int32_t(std::lround(m.bottom() * 100)),
        std::int32_t(job.colourMode),
        std::int32_t(job.duplex),
        std::int32_t(job.copies),
    };
    for (int i = 0; i < 11; ++i) putWord(out, fieldsAt + 4 * i, fields[i]);
    return out;
}

// The job is written only after the last check has passed, so a refused block leaves the caller's
// job as it was.
bool decodeJobProperties(const std::vector<std::uint8_t>& block, JobProperties& job) {
    // The size test must come first: it guarantees that the wordAt calls here and in the loop
    // below stay inside the block.
    if (block.size() != std::size_t(jobBlockSize) || wordAt(block, 0) != jobBlockSize || wordAt(block, 4) != 1)
        return false;
    std::int32_t f[11];
    for (int i = 0; i < 11; ++i) f[i] = wordAt(block, fieldsAt + 4 * i);
    // Each number is checked before it is cast to the toolkit's enumeration, so the casts below
    // only see values in range.
    if (f[0] < 0 || f[0] > QPageSize::LastPageSize) return false;
    if (f[3] != QPageLayout::Portrait && f[3] != QPageLayout::Landscape) return false;
    // Indexes 4 to 7 are the margins; the limit of 100000 hundredths is 1000 mm.
    for (int i = 4; i < 8; ++i)
        if (f[i] < 0 || f[i] > 100000) return false;
    if (f[8] != QPrinter::Color && f[8] != QPrinter::GrayScale) return false;
    if (f[9] < QPrinter::DuplexNone || f[9] > QPrinter::DuplexShortSide) return false;
    if (f[10] < 1 || f[10] > 999) return false;
    QPageSize size;
    // The stored width and height in points count only for a custom paper; for a named one the
    // identifier alone decides the size.
    if (f[0] == QPageSize::Custom) {
        if (f[1] <= 0 || f[2] <= 0 || f[1] > 100000 || f[2] > 100000) return false;
        size = QPageSize(QSize(f[1], f[2]), QPageSize::Point);
    } else {
        size = QPageSize(QPageSize::PageSizeId(f[0]));
    }
    job.layout =
        QPageLayout(size, QPageLayout::Orientation(f[3]),
                    QMarginsF(f[4] / 100.0, f[5] / 100.0, f[6] / 100.0, f[7] / 100.0), QPageLayout::Millimeter);
    job.colourMode = QPrinter::ColorMode(f[8]);
    job.duplex = QPrinter::DuplexMode(f[9]);
    job.copies = f[10];
    return true;
}

namespace {

// The parent of the toolkit's dialogs: the program's active window (none in
// velmaroon-cli, which has no window system).
QWidget* dialogParent() {
    const QtPlatform* platform = QtPlatform::instance();
    return platform ? platform->activeWidget() : QApplication::activeWindow();
}

}  // namespace

QtPrintBackend::QtPrintBackend()
    : QtPrintBackend(Hooks{
          [] {
              QString name = QFileDialog::getSaveFileName(dialogParent(), QStringLiteral("Print naar PDF-bestand"),
                                                          QDir::home().filePath(QStringLiteral("Velmaroon.pdf")),
                                                          QStringLiteral("PDF-bestanden (*.pdf)"));
              // The ending is added only to a name without one: "brief" becomes "brief.pdf",
              // "brief.txt" stays. An empty name must stay empty, since openDocument takes it as a
              // cancel.
              if (!name.isEmpty() && QFileInfo(name).suffix().isEmpty()) name += QStringLiteral(".pdf");
              return name;
          },
          [](QPrinter& printer) {
              // The dialog changes the printer itself, which is why editJobProperties can read the
              // result back with jobOf.
              QPageSetupDialog dialog(&printer, dialogParent());
              return dialog.exec() == QDialog::Accepted;
          },
      }) {}

QtPrintBackend::QtPrintBackend(Hooks hooks) : hooks_(std::move(hooks)) {}

// Ends a document still open, while the printer the painter draws on still exists.
QtPrintBackend::~QtPrintBackend() {
    if (painter_) closeDocument();
}

String QtPrintBackend::defaultQueueSetting() {
    // Without a system default the PDF file is the default, so that a page can
    // always be printed.
    const QString name = QPrinterInfo::defaultPrinterName();
    // systemQueue also gives null for a system queue that bears the PDF queue's name, so that case
    // ends at the program's own queue too.
    if (name.isEmpty() || systemQueue(name).isNull()) return String(pdfQueueName);
    return fromQt(name);
}

bool QtPrintBackend::enumerateQueues(std::vector<PrintQueue>& queues) {
    queues.clear();
    for (const QString& name : QPrinterInfo::availablePrinterNames()) {
        if (isPdfQueue(name)) continue;  // the name is the program's own queue
        const QPrinterInfo info = systemQueue(name);
        // A queue may disappear between the listing of names and this request.
        if (info.isNull()) continue;
        PrintQueue q;
        q.queueName = fromQt(name);
        q.description = fromQt(info.description());
        q.printerNames = q.queueName;
        q.driverName = String("CUPS.") + fromQt(deviceNameOf(name));
        q.driverData = encodeJobProperties(defaultJob(name), deviceNameOf(name));
        queues.push_back(std::move(q));
    }
    PrintQueue pdf;
    pdf.queueName = pdfQueueName;
    pdf.description = pdfQueueName;
    pdf.printerNames = pdfQueueName;
    pdf.driverName = String("PDF.") + String(pdfQueueName);
    pdf.driverData = encodeJobProperties(defaultJob(QLatin1String(pdfQueueName)), QLatin1String(pdfQueueName));
    queues.push_back(std::move(pdf));
    return true;
}

bool QtPrintBackend::queryDevice(const PrintOpenData& open, PrintDeviceFacts& facts) {
    const QString name = toQString(open.logicalAddress.view());
    if (!queueExists(name) || !open.driverData) return false;
    JobProperties job;
    if (!decodeJobProperties(*open.driverData, job)) return false;
    const std::unique_ptr<QPrinter> printer = printerFor(name);
    applyJob(*printer, job);

    facts = PrintDeviceFacts{};
    facts.caps[capsPhysColours] = printsColour(name) ? 16777216 : 2;
    // Read back from the printer, since applyJob may have replaced margins the printer refused.
    const QPageLayout current = printer->pageLayout();
    const QMarginsF margins = current.margins(QPageLayout::Millimeter);
    QList<QPageSize> sizes;
    if (isPdfQueue(name)) {
        sizes = {QPageSize(QPageSize::A3), QPageSize(QPageSize::A4), QPageSize(QPageSize::A5),
                 QPageSize(QPageSize::Letter), QPageSize(QPageSize::Legal)};
    } else {
        sizes = systemQueue(name).supportedPageSizes();
    }
    // Exactly one form is marked current. The comparison goes by paper size, not by name; a second
    // equivalent size is listed as an ordinary form, and a current paper absent from the list,
    // such as a custom one, is added at the end.
    bool haveCurrent = false;
    for (const QPageSize& size : sizes) {
        if (size.isEquivalentTo(current.pageSize()) && !haveCurrent) {
            facts.forms.push_back(formOf(current, true));
            haveCurrent = true;
        } else {
            facts.forms.push_back(
                formOf(QPageLayout(size, current.orientation(), margins, QPageLayout::Millimeter), false));
        }
    }
    if (!haveCurrent) facts.forms.push_back(formOf(current, true));
    return true;
}

int QtPrintBackend::jobPropertiesSize(std::string_view, std::string_view, std::string_view printer) {
    return queueExists(toQString(printer)) ? jobBlockSize : 0;
}

// Returns false only for an unknown queue or a bad block. True does not mean that something
// changed: a cancelled dialog leaves driverData as it was.
bool QtPrintBackend::editJobProperties(std::string_view, std::string_view device, std::string_view,
                                       std::string_view queueName, std::vector<std::uint8_t>& driverData) {
    const QString name = toQString(queueName);
    JobProperties job;
    if (!queueExists(name) || !decodeJobProperties(driverData, job)) return false;
    const std::unique_ptr<QPrinter> printer = printerFor(name);
    applyJob(*printer, job);
    if (!hooks_.runPageSetup || !hooks_.runPageSetup(*printer)) return true;  // cancelled: nothing changes
    driverData = encodeJobProperties(jobOf(*printer), device.empty() ? deviceNameOf(name) : toQString(device));
    return true;
}

// Returns null when a document is already open, the queue or block is refused, the user gives no
// file name, or painting cannot start. The returned target belongs to this object and is valid
// until closeDocument.
DrawTarget* QtPrintBackend::openDocument(const PrintOpenData& open, std::string_view documentName) {
    if (painter_) return nullptr;
    const QString name = toQString(open.logicalAddress.view());
    JobProperties job;
    if (!queueExists(name) || !open.driverData || !decodeJobProperties(*open.driverData, job)) return nullptr;
    std::unique_ptr<QPrinter> printer = printerFor(name);
    applyJob(*printer, job);
    printer->setDocName(toQString(documentName));
    printer->setCreator(QStringLiteral("Velmaroon"));
    if (isPdfQueue(name)) {
        const QString file = hooks_.askPdfFileName ? hooks_.askPdfFileName() : QString();
        if (file.isEmpty()) return nullptr;
        printer->setOutputFileName(file);
    }
    auto painter = std::make_unique<QPainter>();
    if (!painter->begin(printer.get())) return nullptr;
    // The members are set only once begin has succeeded, so a failed attempt leaves nothing open
    // and a next one can start. Moving the pointers does not move the printer, so the painter's
    // link to it holds.
    printer_ = std::move(printer);
    painter_ = std::move(painter);
    target_ = std::make_unique<PainterTarget>(*painter_, printer_->height());
    return target_.get();
}

bool QtPrintBackend::closeDocument() {
    if (!painter_) return false;
    // Take down in the reverse order of building: the target draws through the painter, and the
    // painter must end while its printer exists. The result is the painter's own report of how the
    // ending went.
    target_.reset();
    const bool ended = painter_->end();
    painter_.reset();
    printer_.reset();
    return ended;
}

std::unique_ptr<PrintBackend> makeQtPrintBackend() { return std::make_unique<QtPrintBackend>(); }

}  // namespace velmaroon
