// The print back end over the toolkit: the job-properties block, the queue list
// with "PDF-bestand" last, the page set-up changing the form, a page written as a
// PDF file, and (when the environment names a CUPS queue) a page printed through
// a real queue and read back from the PDF that the queue wrote.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QPrinterInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QTransform>
#include <QTimer>
#include <QDialog>
#include <cmath>
#include <cstdlib>

#include "printing/print_dialog.h"
#include "printing/print_page.h"
#include "view_inputs/view_inputs.h"
#include "graphics/page_mapping.h"
#include "graphics/wheel.h"
#include "fixture.h"
#include "platform/print_queues_qt.h"
#include "support/reference_chart.h"
#include "support/scripted_print_backend.h"
#include "base/strings.h"
#include "graphics/draw_surface.h"
#include "runtime/print_backend.h"
#include "runtime/print_spooler.h"
#include "state/app_state.h"

namespace velmaroon {
namespace {

// The one application of the test program, made as the program makes its own.
void ensureApplication() { testing::testPlatform(); }

class ListDialog : public PrintDialogControls {
public:
    ScriptedQueueList list;
    int result = -1;
    PrintQueueList& queueList() override { return list; }
    void enableColourToggle(bool) override {}
    void checkColourToggle(bool) override {}
    void close(int r) override { result = r; }
};

int indexOfQueue(const PrintSpooler& spooler, const std::string& name) {
    for (std::size_t i = 0; i < spooler.queues().size(); ++i)
        if (spooler.queues()[i].queueName.str() == name) return int(i);
    return -1;
}

// Prints the wheel of the reference chart on the named queue as a user would:
// the dialog opens, the queue is picked in the list and "Print" is pressed.
bool printWheelOn(PrintSpooler& spooler, const std::string& queue, AppState& state) {
    initialiseState(state);
    state.workChart = referenceChart();
    state.currentView = Wheel;
    PrintHost host;
    host.windowTitle = [] { return String("Velmaroon van Referentie"); };
    host.runPrintDialog = [&](std::int16_t& colourMode) {
        ListDialog d;
        printDialogLoaded(colourMode, spooler, d);
        d.list.selected = indexOfQueue(spooler, queue);
        printDialogQueueChosen(colourMode, spooler, d);
        printDialogPrintClicked(spooler, d);
        return d.result;
    };
    return printPage(spooler, host, viewsInputOf(state), state.settings.colourMode);
}

// Checks the page of a PDF: the wheel's outer circle lies where the page mapping of
// the printed form puts it, and the corners of the sheet are blank. The file is
// rasterised with pdftoppm; without it only the file's form is checked.
void expectWheelOnPage(const QString& pdf, const PrintForm& form, const JobProperties& job) {
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << pdf.toStdString();
    const QByteArray bytes = file.readAll();
    ASSERT_TRUE(bytes.startsWith("%PDF-"));
    ASSERT_TRUE(bytes.trimmed().endsWith("%%EOF"));
    if (QStandardPaths::findExecutable("pdftoppm").isEmpty()) {
        GTEST_LOG_(INFO) << "pdftoppm not found: the page's picture is not checked";
        return;
    }
    const int dpi = 300;  // the printer's own: thin lines stay whole pixels
    QTemporaryDir dir;
    QProcess p;
    p.start("pdftoppm", {"-r", QString::number(dpi), "-gray", "-singlefile", pdf, dir.filePath("page")});
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    QImage page(dir.filePath("page.pgm"));
    ASSERT_FALSE(page.isNull());
    // A printer that takes only upright sheets turns a landscape page a quarter to the left
    // onto it; turn it back so that the page reads as it was drawn.
    if (job.layout.orientation() == QPageLayout::Landscape && page.height() > page.width())
        page = page.transformed(QTransform().rotate(90));

    // Where the printable area lies on the sheet, in device pixels of 300 dpi.
    const QRect area = job.layout.paintRectPixels(printResolutionDpi);
    const double toRaster = double(dpi) / printResolutionDpi;
    EXPECT_NEAR(page.width(), job.layout.fullRectPixels(printResolutionDpi).width() * toRaster, 2);
    PageMapping mapping;
    setPageMapping(mapping, form.xPels, form.yPels);
    const int k = mapping.scaleTenths;
    const double cx = area.left() + mapping.originX + 320.0 * k / 10;
    const double cyFromTop = area.top() + form.yPels - (mapping.originY + 260.0 * k / 10);
    const double radius = 251.0 * k / 10;

    auto darkest = [&](double x, double y) {
        int best = 255;
        const int rx = int(std::lround(x * toRaster)), ry = int(std::lround(y * toRaster));
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                if (page.valid(rx + dx, ry + dy)) best = std::min(best, qGray(page.pixel(rx + dx, ry + dy)));
        return best;
    };
    for (int i = 0; i < 24; ++i) {
        const double a = i * 2 * M_PI / 24;
        EXPECT_LT(darkest(cx + radius * std::cos(a), cyFromTop + radius * std::sin(a)), 200)
            << "outer circle at " << i * 15 << " degrees";
        // Halfway between the outer circle and the page's edge there is nothing.
        EXPECT_GT(darkest(cx + 1.08 * radius * std::cos(a), cyFromTop + 1.08 * radius * std::sin(a)), 230)
            << "just outside the circle at " << i * 15 << " degrees";
    }
    const int w = page.width(), h = page.height();
    for (QPoint corner : {QPoint(3, 3), QPoint(w - 4, 3), QPoint(3, h - 4), QPoint(w - 4, h - 4)})
        EXPECT_EQ(qGray(page.pixel(corner)), 255);
}

TEST(JobProperties, BlockRoundTripAndRefusals) {
    JobProperties job;
    job.layout = QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Landscape, QMarginsF(5, 6.5, 7, 8),
                             QPageLayout::Millimeter);
    job.colourMode = QPrinter::GrayScale;
    job.duplex = QPrinter::DuplexLongSide;
    job.copies = 3;
    const auto block = encodeJobProperties(job, "Generic CUPS-PDF Printer");
    ASSERT_EQ(block.size(), std::size_t(jobBlockSize));
    EXPECT_EQ(driverDataLength(block), jobBlockSize);
    JobProperties back;
    ASSERT_TRUE(decodeJobProperties(block, back));
    EXPECT_TRUE(back.layout.pageSize().isEquivalentTo(QPageSize(QPageSize::Letter)));
    EXPECT_EQ(back.layout.orientation(), QPageLayout::Landscape);
    EXPECT_NEAR(back.layout.margins(QPageLayout::Millimeter).top(), 6.5, 0.01);
    EXPECT_EQ(back.colourMode, QPrinter::GrayScale);
    EXPECT_EQ(back.duplex, QPrinter::DuplexLongSide);
    EXPECT_EQ(back.copies, 3);

    auto damaged = block;
    damaged[80] = 0;  // copies 0
    EXPECT_FALSE(decodeJobProperties(damaged, back));
    damaged = block;
    damaged.pop_back();
    EXPECT_FALSE(decodeJobProperties(damaged, back));
    damaged = block;
    damaged[4] = 2;  // another version
    EXPECT_FALSE(decodeJobProperties(damaged, back));
}

TEST(QtPrintQueues, PdfQueueIsListedLastAndIsTheDefaultWithoutASystemDefault) {
    ensureApplication();
    QtPrintBackend backend;
    std::vector<PrintQueue> queues;
    ASSERT_TRUE(backend.enumerateQueues(queues));
    ASSERT_FALSE(queues.empty());
    EXPECT_EQ(queues.back().queueName, String("PDF-bestand"));
    EXPECT_EQ(queues.back().description, String("PDF-bestand"));
    EXPECT_EQ(int(queues.size()), QPrinterInfo::availablePrinterNames().size() + 1);
    if (QPrinterInfo::defaultPrinterName().isEmpty()) {
        EXPECT_EQ(backend.defaultQueueSetting(), String("PDF-bestand"));
    }

    PrintSpooler spooler;
    ASSERT_TRUE(spooler.setUp(backend));
    const int pdf = indexOfQueue(spooler, "PDF-bestand");
    ScriptedQueueList list;
    ASSERT_TRUE(spooler.attachQueueList(list));
    list.selected = pdf;
    ASSERT_TRUE(spooler.commitSelection());
    EXPECT_GT(spooler.capability(capsPhysColours), 2);
    // A4 lying down at 300 dpi with margins of 10 mm: 277 x 190 mm.
    EXPECT_EQ(spooler.currentForm().name, String("A4"));
    EXPECT_NEAR(spooler.currentForm().xPels, 3272, 2);
    EXPECT_NEAR(spooler.currentForm().yPels, 2244, 2);
}

TEST(QtPrintQueues, PageSetUpChangesTheFormForTheRestOfTheRun) {
    ensureApplication();
    int dialogs = 0;
    QtPrintBackend backend({[] { return QString(); },
                            [&](QPrinter& printer) {
                                ++dialogs;
                                printer.setPageOrientation(QPageLayout::Portrait);
                                return true;
                            }});
    PrintSpooler spooler;
    ASSERT_TRUE(spooler.setUp(backend));
    ScriptedQueueList list;
    ASSERT_TRUE(spooler.attachQueueList(list));
    list.selected = indexOfQueue(spooler, "PDF-bestand");
    ASSERT_TRUE(spooler.commitSelection());
    const PrintForm lying = spooler.currentForm();  // the page lies down at first
    ASSERT_TRUE(spooler.editJobProperties());
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(spooler.currentForm().xPels, lying.yPels);
    EXPECT_EQ(spooler.currentForm().yPels, lying.xPels);
    ASSERT_TRUE(spooler.detachQueueList());
    EXPECT_EQ(spooler.currentQueue().driverData, spooler.queues()[spooler.currentIndex()].driverData);
}

// The toolkit's own page set-up dialog, as "Instellen" shows it; accepted unchanged
// it leaves the form as it was, and the spooler carries on.
TEST(QtPrintQueues, TheToolkitsPageSetUpDialogRuns) {
    ensureApplication();
    QtPrintBackend backend;
    PrintSpooler spooler;
    ASSERT_TRUE(spooler.setUp(backend));
    ScriptedQueueList list;
    ASSERT_TRUE(spooler.attachQueueList(list));
    list.selected = indexOfQueue(spooler, "PDF-bestand");
    ASSERT_TRUE(spooler.commitSelection());
    const PrintForm before = spooler.currentForm();
    bool shown = false;
    QTimer::singleShot(0, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        shown = dialog != nullptr;
        if (auto* d = qobject_cast<QDialog*>(dialog)) d->accept();
    });
    EXPECT_TRUE(spooler.editJobProperties());
    EXPECT_TRUE(shown);
    EXPECT_EQ(spooler.currentForm().xPels, before.xPels);
    EXPECT_EQ(spooler.currentForm().yPels, before.yPels);
    EXPECT_TRUE(spooler.detachQueueList());
}

TEST(QtPrintQueues, PdfQueueWritesThePageToTheChosenFile) {
    ensureApplication();
    QTemporaryDir dir;
    const QString target = dir.filePath("wiel.pdf");
    int asked = 0;
    QtPrintBackend backend({[&] {
                                ++asked;
                                return target;
                            },
                            [](QPrinter&) { return false; }});
    PrintSpooler spooler;
    ASSERT_TRUE(spooler.setUp(backend));
    AppState state;
    ASSERT_TRUE(printWheelOn(spooler, "PDF-bestand", state));
    EXPECT_EQ(asked, 1);
    JobProperties job;
    ASSERT_TRUE(decodeJobProperties(spooler.currentQueue().driverData, job));
    expectWheelOnPage(target, spooler.currentForm(), job);

    // The page is filled: the 720 x 600 page takes most of the printable area.
    const PrintForm& form = spooler.currentForm();
    PageMapping mapping;
    setPageMapping(mapping, form.xPels, form.yPels);
    const double used = (720.0 * mapping.scaleTenths / 10) * (600.0 * mapping.scaleTenths / 10);
    EXPECT_GT(used / (double(form.xPels) * form.yPels), 0.7) << form.xPels << " x " << form.yPels;

    // Its words are text in the PDF, under the drawn strokes: the heading with the
    // person's name and the kind of chart, and the degree labels.
    ASSERT_FALSE(QStandardPaths::findExecutable("pdftotext").isEmpty()) << "pdftotext (poppler-utils) is needed";
    QProcess p;
    p.start("pdftotext", {target, "-"});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString words = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(words.contains("Referentie - Geboortehoroscoop")) << words.toStdString();
    EXPECT_TRUE(words.contains("Huis is Placidus")) << words.toStdString();
    EXPECT_TRUE(words.contains(QString::fromUtf8("°"))) << words.toStdString();
}

TEST(QtPrintQueues, CancelledFileDialogPrintsNothing) {
    ensureApplication();
    QtPrintBackend backend({[] { return QString(); }, [](QPrinter&) { return false; }});
    PrintSpooler spooler;
    ASSERT_TRUE(spooler.setUp(backend));
    AppState state;
    EXPECT_FALSE(printWheelOn(spooler, "PDF-bestand", state));
    EXPECT_FALSE(spooler.documentOpen());
}

// Needs a CUPS queue that writes PDF files (printer-driver-cups-pdf):
//   VELMAROON_TEST_PRINT_QUEUE   the queue's name
//   VELMAROON_TEST_PRINT_OUTPUT  the folder where the queue writes its files
TEST(QtPrintQueues, PageThroughARealCupsQueue) {
    const char* queue = std::getenv("VELMAROON_TEST_PRINT_QUEUE");
    const char* output = std::getenv("VELMAROON_TEST_PRINT_OUTPUT");
    if (!queue || !*queue || !output || !*output)
        GTEST_SKIP() << "no CUPS queue named in VELMAROON_TEST_PRINT_QUEUE and VELMAROON_TEST_PRINT_OUTPUT";
    ensureApplication();
    QtPrintBackend backend;
    PrintSpooler spooler;
    ASSERT_TRUE(spooler.setUp(backend));
    ASSERT_GE(indexOfQueue(spooler, queue), 0) << "queue " << queue << " is not listed";

    const QDir folder(QString::fromLocal8Bit(output));
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    AppState state;
    ASSERT_TRUE(printWheelOn(spooler, queue, state));
    EXPECT_EQ(spooler.currentQueue().queueName, String(queue));

    // Wait for the queue to write a finished PDF of this job.
    QString written;
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 120000) {
        for (const QFileInfo& f : folder.entryInfoList({"*Velmaroon*.pdf"}, QDir::Files, QDir::Time)) {
            if (f.lastModified() < before) continue;
            QFile pdf(f.filePath());
            if (pdf.open(QIODevice::ReadOnly) && pdf.readAll().trimmed().endsWith("%%EOF")) written = f.filePath();
            break;
        }
        if (!written.isEmpty()) break;
        QThread::msleep(200);
    }
    ASSERT_FALSE(written.isEmpty()) << "no PDF from queue " << queue << " in " << output;
    JobProperties job;
    ASSERT_TRUE(decodeJobProperties(spooler.currentQueue().driverData, job));
    // The views are wider than high: a page goes out lying down unless the user turns it.
    EXPECT_EQ(job.layout.orientation(), QPageLayout::Landscape);
    expectWheelOnPage(written, spooler.currentForm(), job);
}

}  // namespace
}  // namespace velmaroon
