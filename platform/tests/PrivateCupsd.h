#pragma once
// A CUPS scheduler of the test's own: its server root, spool and logs in a temporary folder, reached
// only through a Unix socket there, with no network listener and no browsing. The client side of
// this process and the programs it runs are pointed at it through CUPS_SERVER while it runs.

#include "platform/tests/TempDir.h"
#include "platform/tests/TestChild.h"
#include "platform/tests/ToolRun.h"

#include <cups/cups.h>
#include <fstream>
#include <grp.h>
#include <gtest/gtest.h>
#include <iterator>
#include <pwd.h>
#include <sstream>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <vector>

class CPrivateCupsd {
public:
    enum class StartResult { running, notInstalled, failed };

    CPrivateCupsd() = default;
    CPrivateCupsd(const CPrivateCupsd&) = delete;
    CPrivateCupsd& operator=(const CPrivateCupsd&) = delete;
    ~CPrivateCupsd() { Stop(); }

    // notInstalled only when there is no cupsd; any other trouble is a failure with its reason.
    StartResult Start(std::string& strError) {
        const std::string strCupsd = FindProgram("cupsd");
        if (strCupsd.empty()) {
            strError = "cupsd is not installed (Debian package cups-daemon)";
            return StartResult::notInstalled;
        }
        if (!WriteConfiguration(strError))
            return StartResult::failed;
        m_pid = ForkTestChild();
        if (m_pid == 0) {
            execl(strCupsd.c_str(), strCupsd.c_str(), "-f", "-c", File("cupsd.conf").c_str(), "-s",
                  File("cups-files.conf").c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        if (m_pid < 0) {
            strError = "cannot start cupsd";
            return StartResult::failed;
        }
        if (!WaitUntilListening()) {
            Stop();
            strError = "cupsd did not come up; its log:\n" + ErrorLog();
            return StartResult::failed;
        }
        setenv("CUPS_SERVER", SocketPath().c_str(), 1);
        cupsSetServer(SocketPath().c_str());
        return StartResult::running;
    }

    // lpadmin -p NAME -E -v URI -m raw -D INFO, through the scheduler of this object.
    bool AddRawQueue(const std::string& strName, const std::string& strDeviceUri, const std::string& strInfo,
                     std::string& strError) {
        const std::string strLpadmin = FindProgram("lpadmin");
        if (strLpadmin.empty()) {
            strError = "lpadmin is not installed (Debian package cups-client)";
            return false;
        }
        const CToolRun run =
            RunTool({strLpadmin, "-p", strName, "-E", "-v", strDeviceUri, "-m", "raw", "-D", strInfo});
        if (run.m_nExitCode != 0)
            strError = "lpadmin ended with " + std::to_string(run.m_nExitCode) + ": " + run.m_strErrors +
                       "the scheduler's log:\n" + ErrorLog();
        return run.m_nExitCode == 0;
    }

    void Stop() {
        if (m_pid <= 0)
            return;
        StopTestChild(m_pid);
        m_pid = -1;
        unsetenv("CUPS_SERVER");
        cupsSetServer(nullptr);
    }

    std::string SocketPath() const { return File("sock"); }

    // The titles of the queue's jobs that the device took whole; the scheduler's finished jobs
    // include the cancelled and aborted ones, which are left out.
    static std::vector<std::string> CompletedJobTitles(const std::string& strQueue) {
        cups_job_t* pJobs = nullptr;
        const int nJobs =
            cupsGetJobs2(CUPS_HTTP_DEFAULT, &pJobs, strQueue.c_str(), 0, CUPS_WHICHJOBS_COMPLETED);
        std::vector<std::string> titles;
        for (int i = 0; i < nJobs; ++i)
            if (pJobs[i].state == IPP_JSTATE_COMPLETED)
                titles.emplace_back(pJobs[i].title);
        cupsFreeJobs(nJobs, pJobs);
        return titles;
    }

    std::string ErrorLog() const {
        std::ifstream in(File("log/error_log"));
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

private:
    std::string File(const std::string& strName) const { return m_root.File(strName); }

    static std::string FindProgram(const std::string& strName) {
        std::string strPath = "/usr/sbin:/usr/local/sbin:/sbin";
        if (const char* pszPath = std::getenv("PATH"))
            strPath = std::string(pszPath) + ":" + strPath;
        std::istringstream folders(strPath);
        for (std::string strFolder; std::getline(folders, strFolder, ':');) {
            const std::string strCandidate = strFolder + "/" + strName;
            if (!strFolder.empty() && access(strCandidate.c_str(), X_OK) == 0)
                return strCandidate;
        }
        return {};
    }

    bool WriteConfiguration(std::string& strError) {
        if (SocketPath().size() >= sizeof(sockaddr_un{}.sun_path)) {
            strError = "the temporary folder's path is too long for a Unix socket: " + SocketPath();
            return false;
        }
        std::string strUser;
        if (geteuid() == 0) {
            // A scheduler started by root runs its backends as an unprivileged user, which must be
            // able to reach the spooled files.
            if (!getpwnam("lp") || !getgrnam("lp")) {
                strError = "cupsd runs as root here but there is no user and group lp for its backends";
                return false;
            }
            for (std::filesystem::path p = m_root.Path().parent_path(); p != p.root_path();
                 p = p.parent_path()) {
                struct stat info {};
                if (stat(p.c_str(), &info) != 0 || (info.st_mode & S_IXOTH) == 0) {
                    strError = "user lp cannot pass through " + p.string() + " to the spool folder";
                    return false;
                }
            }
            chmod(m_root.Path().c_str(), 0711);
            strUser = "User lp\nGroup lp\n";
        }
        for (const char* pszFolder : {"spool", "spool/temp", "log", "cache", "state"})
            std::filesystem::create_directories(m_root.Path() / pszFolder);
        const std::string strRoot = m_root.Path().string();
        std::ofstream files(File("cups-files.conf"));
        files << "ServerRoot " << strRoot << "\nStateDir " << strRoot << "/state\nCacheDir " << strRoot
              << "/cache\nRequestRoot " << strRoot << "/spool\nTempDir " << strRoot
              << "/spool/temp\nAccessLog " << strRoot << "/log/access_log\nErrorLog " << strRoot
              << "/log/error_log\nPageLog " << strRoot << "/log/page_log\nPrintcap " << strRoot
              << "/printcap\nFileDevice No\n"
              << strUser;
        std::ofstream conf(File("cupsd.conf"));
        conf << "Listen " << SocketPath() << "\nBrowsing Off\nBrowseLocalProtocols none\nDefaultShared No\n"
             << "WebInterface No\nDefaultAuthType None\nLogLevel info\nMaxLogSize 0\n"
             << "<Location />\nOrder allow,deny\nAllow all\n</Location>\n"
             << "<Policy default>\n<Limit All>\nOrder allow,deny\nAllow all\n</Limit>\n</Policy>\n";
        files.close();
        conf.close();
        if (!files || !conf) {
            strError = "cannot write the scheduler's configuration in " + strRoot;
            return false;
        }
        return true;
    }

    // The scheduler is up when its socket takes a connection; it may take a moment to get there.
    bool WaitUntilListening() {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        SocketPath().copy(address.sun_path, sizeof address.sun_path - 1);
        for (int i = 0; i < 200; ++i) {
            if (waitpid(m_pid, nullptr, WNOHANG) == m_pid) {
                m_pid = -1; // reaped: it is no longer ours to stop
                return false;
            }
            const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            const bool bUp = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
            close(fd);
            if (bUp)
                return true;
            const timespec pause{0, 50'000'000};
            nanosleep(&pause, nullptr);
        }
        return false;
    }

    // Made where the backends' user lp can pass when root starts the scheduler, as the test's own
    // temporary folder is root's alone.
    CTempDir m_root{geteuid() == 0 ? kSharedTemporaryFolder : TemporaryFolder()};
    pid_t m_pid = -1;
};

// For a test's SetUp: skips the test when cupsd is not installed and fails it when the scheduler
// does not come up, so that the test's body runs only with a scheduler.
inline void StartPrivateCupsdForTest(CPrivateCupsd& cupsd) {
    std::string strError;
    switch (cupsd.Start(strError)) {
    case CPrivateCupsd::StartResult::notInstalled:
        GTEST_SKIP() << "Skipped: " << strError;
    case CPrivateCupsd::StartResult::failed:
        FAIL() << strError;
    case CPrivateCupsd::StartResult::running:
        break;
    }
}
