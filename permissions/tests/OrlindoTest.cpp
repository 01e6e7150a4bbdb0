/*
 * Tests the permission tool in two ways: as a separate program that runs the real setfacl, and
 * through RunOrlindo in this process, mostly with a shell stub in setfacl's place. The fixture
 * builds a fresh private tree for each test, so access for others that is found later comes from
 * the run. Results are read back with getfacl, and the stub's mark file tells whether a tool was
 * started at all.
 */
#include "permissions/Orlindo.h"

#include "permissions/GrantAllUsers.h"
#include "platform/ChildProcess.h"
#include "platform/tests/ToolRun.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A folder with blanks in its name that only its owner may enter, with a sub-folder and two files,
// in a folder that everyone may pass through.
class OrlindoTree : public testing::Test {
protected:
    // The outer folder gets mode 0755 so that another user can reach the tree, while the tree's
    // folders get 0700 and its files 0600. Setting the modes after creation keeps the umask out of
    // the starting state.
    OrlindoTree() : m_tree(m_dir.Path() / "Shape Library") {
        fs::permissions(m_dir.Path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                          fs::perms::others_read | fs::perms::others_exec);
        fs::create_directories(m_tree / "Sub Folder");
        std::ofstream(m_tree / "Star.zvt") << "star";
        std::ofstream(m_tree / "Sub Folder" / "Heart.zvt") << "heart";
        for (const fs::path& folder : {m_tree, m_tree / "Sub Folder"})
            fs::permissions(folder, fs::perms::owner_all);
        for (const fs::path& file : {m_tree / "Star.zvt", m_tree / "Sub Folder" / "Heart.zvt"})
            fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    }

    static std::string Acl(const fs::path& path) {
        return RunTool({"getfacl", "--omit-header", "--absolute-names", path.string()}).m_strOutput;
    }
    std::string TreeAcls() const {
        return Acl(m_tree) + Acl(m_tree / "Sub Folder") + Acl(m_tree / "Star.zvt") +
               Acl(m_tree / "Sub Folder" / "Heart.zvt");
    }

    // A stand-in for setfacl that leaves a mark when it runs and exits with that code.
    fs::path StubTool(int nExitCode) const {
        const fs::path stub = m_dir.Path() / "setfacl-stub";
        // "$0" is the stub's own path, so a run creates "setfacl-stub.ran" beside it, the name
        // StubRan looks for.
        std::ofstream(stub) << "#!/bin/sh\ntouch \"$0.ran\"\nexit " << nExitCode << "\n";
        fs::permissions(stub, fs::perms::owner_all);
        return stub;
    }
    bool StubRan() const { return fs::exists(m_dir.Path() / "setfacl-stub.ran"); }

    // Must stay declared before m_tree, whose initialiser uses its path.
    CTempDir m_dir{kSharedTemporaryFolder};
    fs::path m_tree;
};

// Gives -1 when the program could not start or did not end normally; a real exit code lies between
// 0 and 255, so the two cannot be confused.
int RunProgram(const std::vector<std::string>& args) {
    CChildProcess program;
    if (!program.Start(ORLINDO_PROGRAM, args))
        return -1;
    while (!program.WaitForEnd(1000)) {
    }
    return program.Exit().Exited() ? program.Exit().m_nExitCode : -1;
}

// True when touch succeeds under user and group id 65534 with no further groups. Switching to
// these ids needs root, so a caller checks for that first.
bool NobodyCanCreate(const fs::path& file) {
    return RunTool({"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "touch", file.string()})
               .m_nExitCode == 0;
}

} // namespace

TEST_F(OrlindoTree, OpensTheFoldersAndFilesBelowToAllUsers) {
    ASSERT_EQ(RunProgram({m_tree.string() + "/"}), 0);
    for (const fs::path& folder : {m_tree, m_tree / "Sub Folder"}) {
        const std::string acl = Acl(folder);
        // The leading line break ties the match to a whole line: without it, "other::rwx" would
        // also be found inside "default:other::rwx".
        EXPECT_NE(acl.find("\nother::rwx\n"), std::string::npos) << acl;
        EXPECT_NE(acl.find("\ndefault:other::rwx\n"), std::string::npos) << acl;
    }
    for (const fs::path& file : {m_tree / "Star.zvt", m_tree / "Sub Folder" / "Heart.zvt"}) {
        const std::string acl = Acl(file);
        // The files get no execute right, because "X" adds it only to folders and to files that
        // someone may already execute.
        EXPECT_NE(acl.find("\nother::rw-\n"), std::string::npos) << acl;
    }
}

TEST_F(OrlindoTree, AnotherUserMayCreateFilesBelowOnlyAfterTheRun) {
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to act as another user";
    const fs::path file = m_tree / "Sub Folder" / "New.zvt";
    // This attempt must fail and so leaves no file behind; the touch after the run then really
    // creates one, under the default entry set by then.
    EXPECT_FALSE(NobodyCanCreate(file));
    ASSERT_EQ(RunProgram({m_tree.string()}), 0);
    EXPECT_TRUE(NobodyCanCreate(file));
    // Made after the run, the file got the inherited entry.
    EXPECT_NE(Acl(file).find("\nother::rw-\n"), std::string::npos);
}

TEST_F(OrlindoTree, ARefusedArgumentStartsNothingAndFailsWithOneLine) {
    const std::string before = TreeAcls();
    for (const std::vector<std::string>& args : {std::vector<std::string>{},
                                                 {"/"},
                                                 {"///"},
                                                 {(m_tree / "Star.zvt").string()},
                                                 {(m_tree / "Missing").string()}}) {
        std::ostringstream errors;
        EXPECT_EQ(RunOrlindo(args, StubTool(0), errors), 1) << (args.empty() ? "" : args[0]);
        EXPECT_FALSE(StubRan());
        const std::string text = errors.str();
        EXPECT_FALSE(text.empty());
        // The first line break being the last character proves that the text is exactly one line.
        EXPECT_EQ(text.find('\n'), text.size() - 1) << text;
    }
    // The stub cannot show what the built program does, so it is run once without arguments too,
    // and the lists are compared afterwards.
    EXPECT_NE(RunProgram({}), 0);
    EXPECT_EQ(TreeAcls(), before);
}

TEST_F(OrlindoTree, AFailingToolFailsTheRun) {
    std::ostringstream errors;
    EXPECT_EQ(RunOrlindo({m_tree.string()}, StubTool(3), errors), 1);
    EXPECT_TRUE(StubRan());
    EXPECT_NE(errors.str().find("exit code 3"), std::string::npos) << errors.str();
    std::ostringstream missing;
    EXPECT_EQ(RunOrlindo({m_tree.string()}, m_dir.Path() / "no-setfacl", missing), 1);
    EXPECT_NE(missing.str().find("cannot start"), std::string::npos) << missing.str();
}

TEST_F(OrlindoTree, TakesAFolderRelativeToTheCurrentOneAndLeavesTheCurrentOneAsItWas) {
    const fs::path before = fs::current_path();
    fs::current_path(m_dir.Path());
    std::ostringstream errors;
    const int nResult = RunOrlindo({"Shape Library/"}, kSetfaclProgram, errors);
    // The current folder is read before it is put back, and put back before the checks, so that
    // later tests do not start inside a temporary folder.
    const fs::path after = fs::current_path();
    fs::current_path(before);
    EXPECT_EQ(nResult, 0) << errors.str();
    EXPECT_EQ(after, m_dir.Path());
    EXPECT_NE(Acl(m_tree).find("\nother::rwx\n"), std::string::npos);
}
