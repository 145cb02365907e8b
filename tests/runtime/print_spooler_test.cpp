/*
 * Drives a PrintSpooler through its life against a scripted backend and a scripted queue list, so
 * that no real printer or dialog is needed. The expected path is setUp, attaching a list,
 * committing a selection or editing job properties, detaching, then startDocument, endDocument and
 * release. The cases check each step both in its proper state and out of turn. Failures are
 * switched on by fields of the scripted objects, and results are read back from the spooler and
 * from what the backend recorded.
 */
#include "runtime/print_spooler.h"

#include <gtest/gtest.h>

#include "support/scripted_print_backend.h"
#include "base/draw_target.h"
#include "base/strings.h"
#include "runtime/print_backend.h"

namespace velmaroon {
namespace {

// The fixture fills the backend but leaves spooler.setUp to each test, so a test can still change
// the default queue or the devices first. Queue indices follow the order of addQueue: 0 is
// "Laser", 1 is "Kleur", 2 is "Kapot", and the tests use these numbers directly.
class PrintSpoolerTest : public ::testing::Test {
protected:
    void SetUp() override {
        backend.addQueue("Laser", "Laserprinter kamer 2", {2, {{"A4", 210, 297, 2400, 3300, true}}});
        // The empty description and the current mark on the second form are deliberate: they
        // exercise the fallback to the queue name and the choice of a form other than the first.
        backend.addQueue("Kleur", "",
                         {256, {{"Letter", 216, 279, 2450, 3200, false}, {"A4", 210, 297, 2380, 3380, true}}});
        backend.addQueue("Kapot", "Defecte printer", {2, {}, true});
        backend.defaultSetting = "Laser;PSCRIPT;more";
    }
    // Members are destroyed in reverse order, so the spooler goes before the list and the backend
    // it was given.
    ScriptedPrintBackend backend;
    ScriptedQueueList list;
    PrintSpooler spooler;
};

TEST_F(PrintSpoolerTest, SetUpTakesTheDefaultQueueUpToItsSemicolon) {
    ASSERT_TRUE(spooler.setUp(backend));
    EXPECT_TRUE(spooler.ready());
    EXPECT_EQ(spooler.currentIndex(), 0);
    EXPECT_EQ(spooler.currentQueue().queueName, String("Laser"));
    EXPECT_EQ(spooler.currentForm().xPels, 2400);
    EXPECT_EQ(spooler.capability(capsPhysColours), 2);
    EXPECT_FALSE(spooler.setUp(backend));  // only once
}

// A failed setUp must leave nothing behind: not ready and no queues, even in the cases where the
// queues themselves could be listed.
TEST_F(PrintSpoolerTest, SetUpFailures) {
    struct Case {
        const char* what;
        // "Laserprinter" begins with the name of an existing queue, so a match on a mere prefix
        // would wrongly let that case succeed.
        String setting;
        bool enumerateFails;
    } cases[] = {
        {"no default set", String(), false},
        {"default not among the queues", "Laserprinter", false},
        {"default device cannot be queried", "Kapot", false},
        {"queues cannot be listed", "Laser", true},
    };
    for (const Case& c : cases) {
        ScriptedPrintBackend b = {};
        b.queues = backend.queues;
        b.devices = backend.devices;
        b.defaultSetting = c.setting;
        b.enumerateFails = c.enumerateFails;
        PrintSpooler s;
        EXPECT_FALSE(s.setUp(b)) << c.what;
        EXPECT_FALSE(s.ready()) << c.what;
        EXPECT_TRUE(s.queues().empty()) << c.what;
        // Not ready: the dialog's list stays empty and nothing can be printed.
        ScriptedQueueList l;
        EXPECT_FALSE(s.attachQueueList(l)) << c.what;
        EXPECT_TRUE(l.items.empty()) << c.what;
        EXPECT_EQ(s.startDocument("Velmaroon", "Velmaroon"), nullptr) << c.what;
    }
}

// Each step uses a new PrintSpooler because setUp is refused on one that is already set up.
TEST_F(PrintSpoolerTest, FormMarkedCurrentElseTheFirstAndNoFormsFails) {
    backend.defaultSetting = "Kleur";
    ASSERT_TRUE(spooler.setUp(backend));
    EXPECT_EQ(spooler.currentForm().name, String("A4"));
    EXPECT_EQ(spooler.currentForm().yPels, 3380);

    backend.devices["Kleur"].forms = {{"Letter", 216, 279, 2450, 3200, false}, {"A4", 210, 297, 2380, 3380, false}};
    PrintSpooler other;
    ASSERT_TRUE(other.setUp(backend));
    EXPECT_EQ(other.currentForm().name, String("Letter"));

    backend.devices["Kleur"].forms.clear();
    PrintSpooler none;
    EXPECT_FALSE(none.setUp(backend));
}

// Rows stand in queue order, which is what lets a row number serve as a queue index: row 1 is
// "Kleur", shown by name because its description is empty.
TEST_F(PrintSpoolerTest, AttachListsDescriptionsOrNamesAndSelectsTheCurrentQueue) {
    backend.defaultSetting = "Kleur";
    ASSERT_TRUE(spooler.setUp(backend));
    ASSERT_TRUE(spooler.attachQueueList(list));
    EXPECT_EQ(list.items, (std::vector<std::string>{"Laserprinter kamer 2", "Kleur", "Defecte printer"}));
    EXPECT_EQ(list.selected, 1);
    EXPECT_TRUE(spooler.listAttached());
    EXPECT_FALSE(spooler.attachQueueList(list));  // already attached
}

TEST_F(PrintSpoolerTest, AttachFailsOnAListError) {
    ASSERT_TRUE(spooler.setUp(backend));
    list.insertFailsAt = 1;
    EXPECT_FALSE(spooler.attachQueueList(list));
    EXPECT_FALSE(spooler.listAttached());
    ScriptedQueueList broken;
    broken.deleteFails = true;
    EXPECT_FALSE(spooler.attachQueueList(broken));
    EXPECT_FALSE(spooler.listAttached());
}

TEST_F(PrintSpoolerTest, CommitSelectionKeepsThePreviousQueueWhenTheNewOneFails) {
    ASSERT_TRUE(spooler.setUp(backend));
    ASSERT_TRUE(spooler.attachQueueList(list));

    list.selected = 2;  // "Kapot" cannot be queried
    EXPECT_FALSE(spooler.commitSelection());
    EXPECT_EQ(spooler.currentIndex(), 0);
    EXPECT_EQ(spooler.currentQueue().queueName, String("Laser"));
    EXPECT_EQ(spooler.capability(capsPhysColours), 2);

    // No row selected is a failure too, not a silent return to the current queue.
    list.selected = -1;
    EXPECT_FALSE(spooler.commitSelection());

    list.selected = 1;
    ASSERT_TRUE(spooler.commitSelection());
    EXPECT_EQ(spooler.currentIndex(), 1);
    EXPECT_EQ(spooler.currentQueue().queueName, String("Kleur"));
    EXPECT_EQ(spooler.capability(capsPhysColours), 256);
    EXPECT_EQ(spooler.currentForm().xPels, 2380);

    // The choice outlives the list: the next document goes to "Kleur".
    ASSERT_TRUE(spooler.detachQueueList());
    ASSERT_NE(spooler.startDocument("c", "d"), nullptr);
    EXPECT_EQ(backend.opened.back().logicalAddress, String("Kleur"));
}

TEST_F(PrintSpoolerTest, EditJobPropertiesPassesTheFirstPrinterAndTheDevice) {
    ASSERT_TRUE(spooler.setUp(backend));
    ASSERT_TRUE(spooler.attachQueueList(list));
    // Only the list's selection moves here, without commitSelection. Editing therefore works on
    // the selected row, while the current queue stays at index 0.
    list.selected = 1;
    ASSERT_TRUE(spooler.editJobProperties());
    EXPECT_EQ(backend.editedPrinters.back(), "Kleur");
    EXPECT_EQ(backend.editedDevices.back(), "Generic");
    // The change lives in the queue record; the current queue (not the edited one) is untouched.
    EXPECT_EQ(spooler.queues()[1].driverData[4], 2);
    EXPECT_EQ(spooler.currentIndex(), 0);
    EXPECT_EQ(spooler.currentQueue().driverData[4], 1);
}

// Attaching already selected the current queue, row 0, so the edit applies to "Laser" without
// setting list.selected.
TEST_F(PrintSpoolerTest, EditingTheCurrentQueueRenewsItsFormAndLastsForLaterDocuments) {
    ASSERT_TRUE(spooler.setUp(backend));
    ASSERT_TRUE(spooler.attachQueueList(list));
    backend.editChangesDevice = true;
    // The edit changes what the device reports, so xPels must go from 2400 to 3300; a form kept
    // from setUp would still give the old width.
    backend.afterEdit = {2, {{"A4", 297, 210, 3300, 2400, true}}};  // landscape now
    ASSERT_TRUE(spooler.editJobProperties());
    EXPECT_EQ(spooler.currentForm().xPels, 3300);
    EXPECT_EQ(spooler.currentQueue().driverData[4], 2);
    ASSERT_TRUE(spooler.detachQueueList());
    ASSERT_NE(spooler.startDocument("c", "d"), nullptr);
    ASSERT_NE(backend.opened.back().driverData, nullptr);
    EXPECT_EQ((*backend.opened.back().driverData)[4], 2);
}

TEST_F(PrintSpoolerTest, EditJobPropertiesFailuresChangeNothing) {
    struct Case {
        const char* what;
        // A size of 0 leaves the block size alone, so that the last case fails through the dialog
        // only.
        int size;
        bool dialogFails;
    } cases[] = {
        {"driver has no block", -1, false},
        {"block of another size", 24, false},
        {"dialog error", 0, true},
    };
    for (const Case& c : cases) {
        ScriptedPrintBackend b;
        b.queues = backend.queues;
        b.devices = backend.devices;
        b.defaultSetting = "Laser";
        b.jobSizeOverride = c.size;
        b.editFails = c.dialogFails;
        PrintSpooler s;
        ScriptedQueueList l;
        ASSERT_TRUE(s.setUp(b));
        ASSERT_TRUE(s.attachQueueList(l));
        EXPECT_FALSE(s.editJobProperties()) << c.what;
        // Byte 4 is 1 before an edit and 2 after a successful one, so 1 shows that the stored
        // block was not touched.
        EXPECT_EQ(s.queues()[0].driverData[4], 1) << c.what;
    }
}

TEST_F(PrintSpoolerTest, DocumentOpenDataAndStates) {
    ASSERT_TRUE(spooler.setUp(backend));
    ASSERT_TRUE(spooler.attachQueueList(list));
    EXPECT_EQ(spooler.startDocument("Velmaroon", "Velmaroon"), nullptr);  // the list is attached
    ASSERT_TRUE(spooler.detachQueueList());
    EXPECT_FALSE(spooler.detachQueueList());

    DrawTarget* page = spooler.startDocument("Opmerking", "Velmaroon");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(spooler.presentationSpace(), page);
    const PrintOpenData& open = backend.opened.back();
    EXPECT_EQ(open.logicalAddress, String("Laser"));
    EXPECT_EQ(open.driverName, String("CUPS"));
    EXPECT_EQ(open.dataType, String("PM_Q_STD"));
    EXPECT_EQ(open.comment, String("Opmerking"));
    EXPECT_EQ(open.queueProcessorName, String(""));
    EXPECT_EQ(open.networkParameters, String(""));
    EXPECT_EQ(backend.documentNames.back(), "Velmaroon");

    // One document at a time, and nothing else while it is open.
    EXPECT_EQ(spooler.startDocument("x", "y"), nullptr);
    EXPECT_FALSE(spooler.attachQueueList(list));
    EXPECT_FALSE(spooler.release());
    // The refused second document must not have reached the backend at all.
    EXPECT_EQ(backend.opened.size(), 1u);

    EXPECT_TRUE(spooler.endDocument());
    EXPECT_EQ(backend.sent, 1);
    EXPECT_FALSE(spooler.endDocument());
    EXPECT_TRUE(spooler.release());
    EXPECT_FALSE(spooler.ready());
    EXPECT_FALSE(spooler.release());
    EXPECT_TRUE(spooler.setUp(backend));  // can start over
}

// Neither a failed open nor a failed close may leave a document marked as open; otherwise the
// later startDocument here would be refused.
TEST_F(PrintSpoolerTest, FailedDocumentLeavesTheSpoolerReady) {
    ASSERT_TRUE(spooler.setUp(backend));
    backend.openFails = true;
    EXPECT_EQ(spooler.startDocument("c", "d"), nullptr);
    EXPECT_FALSE(spooler.documentOpen());
    EXPECT_FALSE(spooler.endDocument());
    backend.openFails = false;
    backend.closeFails = true;
    ASSERT_NE(spooler.startDocument("c", "d"), nullptr);
    EXPECT_FALSE(spooler.endDocument());  // the system refused it
    EXPECT_FALSE(spooler.documentOpen());
}

// The split is at the first dot only, so "PSCRIPT.HP LaserJet 4.1" keeps the dot in its device
// part. Without a dot the whole text is the driver and the device is absent.
TEST(SplitDriverName, DriverAndDevice) {
    EXPECT_EQ(splitDriverName("PSCRIPT.HP LaserJet 4").driver, String("PSCRIPT"));
    EXPECT_EQ(splitDriverName("PSCRIPT.HP LaserJet 4.1").device, String("HP LaserJet 4.1"));
    EXPECT_TRUE(splitDriverName("IBMNULL").device.isAbsent());
    EXPECT_EQ(splitDriverName("IBMNULL").driver, String("IBMNULL"));
}

}  // namespace
}  // namespace velmaroon
