/*
 * Checks the print queue that writes jobs to files, and the spooler's search for a queue by driver
 * name, both through CFakeSpooler. A file job runs from StartJob, which names the file, through
 * Write calls to EndJob, or is dropped by AbortJob. The named file must change only when EndJob
 * succeeds, so the tests compare its bytes and the folder's contents after each outcome.
 */
#include "platform/FakeSpooler.h"
#include "platform/tests/FileBytes.h"
#include "platform/tests/TempDir.h"

#include <gtest/gtest.h>

namespace {

std::string FileText(const std::string& strPath) {
    // Built from the byte range, so zeros inside the file are kept; a file that cannot be read
    // gives an empty string.
    const std::vector<uint8_t> bytes = ReadFileBytes(strPath);
    return {bytes.begin(), bytes.end()};
}

TEST(FilePortQueue, JobReplacesTheNamedFileWithExactlyItsBytes) {
    CTempDir folder;
    const std::string strFile = folder.File("page1.plt");
    // The old text has 15 bytes and the job writes 11, so writing over it without truncating would
    // leave a tail behind.
    WriteFileBytes(strFile, {'o', 'l', 'd', ' ', 'p', 'a', 'g', 'e', ' ', 'l', 'o', 'n', 'g', 'e', 'r'});
    CFakeSpooler spooler;
    std::unique_ptr<CPrintQueue> port = spooler.OpenFilePort();

    EXPECT_EQ(port->CountActiveJobs(), 0);
    ASSERT_TRUE(port->StartJob("VOLTARI - drawing.ZVD (Page 1)", strFile));
    // The explicit length carries the zero and 0xFF bytes through; a plain literal would stop at
    // the zero.
    ASSERT_TRUE(port->Write(std::string("IN;\0\xFF", 5)));
    ASSERT_TRUE(port->Write("PU0,0;"));
    ASSERT_TRUE(port->EndJob());
    EXPECT_EQ(FileText(strFile), std::string("IN;\0\xFFPU0,0;", 11));

    // The next job names a file of its own.
    ASSERT_TRUE(port->StartJob("VOLTARI - drawing.ZVD (Page 2)", folder.File("page2.plt")));
    ASSERT_TRUE(port->Write("PD;"));
    ASSERT_TRUE(port->EndJob());
    EXPECT_EQ(FileText(folder.File("page2.plt")), "PD;");
}

TEST(FilePortQueue, AbortedOrFailedJobLeavesTheOldFileAsItWas) {
    CTempDir folder;
    const std::string strFile = folder.File("page1.plt");
    WriteFileBytes(strFile, {'g', 'o', 'o', 'd'});
    CFakeSpooler spooler;
    std::unique_ptr<CPrintQueue> port = spooler.OpenFilePort();

    ASSERT_TRUE(port->StartJob("doc", strFile));
    ASSERT_TRUE(port->Write("half a page"));
    port->AbortJob();
    // The abort has already ended the job, so there is nothing left to finish.
    EXPECT_FALSE(port->EndJob());
    EXPECT_EQ(FileText(strFile), "good");

    // The missing folder is not noticed at the start or while writing; EndJob is where the failure
    // shows, so callers must check its result.
    ASSERT_TRUE(port->StartJob("doc", folder.File("no-such-folder/page1.plt")));
    ASSERT_TRUE(port->Write("PD;"));
    EXPECT_FALSE(port->EndJob());
    // The one entry is page1.plt: neither the aborted nor the failed job leaves a partial file
    // behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
}

TEST(FilePortQueue, RefusesJobsWithoutAFileAndWritesOutsideAJob) {
    CTempDir folder;
    CFakeSpooler spooler;
    std::unique_ptr<CPrintQueue> port = spooler.OpenFilePort();
    EXPECT_FALSE(port->Write("PD;"));
    EXPECT_FALSE(port->StartJob("doc", {}));
    EXPECT_FALSE(port->EndJob());

    ASSERT_TRUE(port->StartJob("doc", folder.File("a.plt")));
    EXPECT_FALSE(port->StartJob("doc", folder.File("b.plt"))); // one job at a time
    // The refused second start must not disturb the open job, and a job without any writes still
    // makes its file.
    ASSERT_TRUE(port->EndJob());
    EXPECT_TRUE(std::filesystem::exists(folder.File("a.plt")));
    EXPECT_FALSE(std::filesystem::exists(folder.File("b.plt")));
}

TEST(PrintSpooler, FindsAQueueByInfoOrMakeAndModelIgnoringCase) {
    CFakeSpooler spooler;
    // The order matters: "cutter" and "cutter2" both match the first search, one by its last field
    // and one by its third, and the queue added first must win.
    spooler.AddQueue({"office", "ipp://printer/ipp", "Office Laser", "Laser 9000"});
    spooler.AddQueue({"cutter", "usb://Zevo/LM14", "", "Zevo LM14 Driver"});
    spooler.AddQueue({"cutter2", "socket://10.0.0.9", "zevo lm14 driver", ""});

    struct Case {
        const char* pszDriver;
        const char* pszFound; // "-": none
    } cases[] = {
        {"zevo LM14 driver", "cutter"}, // the first that matches, by make and model
        {"Office laser", "office"},     // by info
        {"Laser 9000", "office"},
        {"Zevo LM14", "-"}, // a prefix is no match
        {"", "-"},          // never the file destination, whose driver is empty
    };
    for (const Case& c : cases) {
        const std::optional<CPrintQueueInfo> found = spooler.FindQueueByDriver(c.pszDriver);
        EXPECT_EQ(found ? found->m_strName : "-", c.pszFound) << c.pszDriver;
    }
}

} // namespace
