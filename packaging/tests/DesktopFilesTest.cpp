// The desktop's side of the installed suite: the menu entries and the software catalogue entry pass
// the desktop's own checks and start programs of the tree, and the shared file-type database made
// from the tree's package knows the suite's files by their names and headers.

#include "packaging/tests/InstalledTree.h"
#include "platform/tests/ScopedVariable.h"
#include "platform/tests/TempDir.h"
#include "platform/tests/ToolRun.h"

#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// kInstallTree is an inline variable of the included header, defined before this one, so it is
// initialised first and the path can be built from it at start-up.
const fs::path kShare = kInstallTree / "usr" / "share";
const std::vector<std::string> kEntries = {"com.quorvane.Voltari.desktop", "com.quorvane.Mark.desktop",
                                           "com.quorvane.Vistrel.desktop"};

// Flattens the file into one map without its groups: a group header holds no '=' and drops out,
// and a key given twice keeps its last value. A file that can't be opened gives an empty map.
std::map<std::string, std::string> EntryKeys(const fs::path& file) {
    std::map<std::string, std::string> keys;
    std::ifstream in(file);
    for (std::string strLine; std::getline(in, strLine);)
        if (const size_t nEquals = strLine.find('='); nEquals != std::string::npos)
            keys[strLine.substr(0, nEquals)] = strLine.substr(nEquals + 1);
    return keys;
}

// Empty items are dropped, so the closing separator of a list adds nothing: "a;b;" gives "a" and
// "b", and an empty string gives no items.
std::vector<std::string> Split(const std::string& strList, char cSeparator) {
    std::vector<std::string> items;
    std::istringstream in(strList);
    for (std::string strItem; std::getline(in, strItem, cSeparator);)
        if (!strItem.empty())
            items.push_back(strItem);
    return items;
}

} // namespace

TEST(DesktopFiles, TheMenuEntriesPassTheDesktopsCheckAndStartProgramsOfTheTree) {
    std::ifstream types(kShare / "mime" / "packages" / "voltari.xml");
    const std::string strTypes(std::istreambuf_iterator<char>(types), {});
    for (const std::string& strEntry : kEntries) {
        SCOPED_TRACE(strEntry);
        const fs::path file = kShare / "applications" / strEntry;
        const CToolRun run = RunTool({"desktop-file-validate", file.string()});
        EXPECT_EQ(run.m_nExitCode, 0);
        // The validator can print warnings and still exit with 0, so its silence is checked as
        // well.
        EXPECT_EQ(run.m_strOutput, "");
        // Not const, because operator[] inserts a missing key with an empty value; the checks
        // below then see it as empty.
        std::map<std::string, std::string> keys = EntryKeys(file);
        const std::vector<std::string> exec = Split(keys["Exec"], ' ');
        // Must stop the test here, since front() of an empty vector is undefined.
        ASSERT_FALSE(exec.empty());
        EXPECT_TRUE(fs::is_regular_file(kInstalledPrograms / exec.front())) << exec.front();
        for (const char* pszKey : {"Name", "GenericName", "Comment", "Icon", "Categories"})
            EXPECT_FALSE(keys[pszKey].empty()) << pszKey;
        // Its icon in the theme's sizes.
        const fs::path theme = kShare / "icons" / "hicolor";
        for (const fs::path& icon : {theme / "scalable" / "apps" / (keys["Icon"] + ".svg"),
                                     theme / "48x48" / "apps" / (keys["Icon"] + ".png"),
                                     theme / "256x256" / "apps" / (keys["Icon"] + ".png")})
            EXPECT_TRUE(fs::is_regular_file(icon)) << icon;
        // rfind from position 0 can match only at the start, so this tests a prefix.
        EXPECT_EQ(keys["Categories"].rfind("Graphics;", 0), 0u);
        // The file types it opens are the suite's own, and the entry takes files when it has any.
        const std::vector<std::string> mimeTypes = Split(keys["MimeType"], ';');
        for (const std::string& strType : mimeTypes)
            EXPECT_NE(strTypes.find("type=\"" + strType + "\""), std::string::npos) << strType;
        // Compares two truths: a program with one file placeholder, as in "VOLTARI %F", must go
        // with a list of types, and an empty list with the lack of it.
        EXPECT_EQ(exec.size() == 2 && (exec[1] == "%F" || exec[1] == "%f"), !mimeTypes.empty());
    }
}

TEST(DesktopFiles, TheCatalogueEntryPassesItsCheckAndNamesTheMenuEntry) {
    const fs::path file = kShare / "metainfo" / "com.quorvane.Voltari.metainfo.xml";
    const CToolRun run = RunTool({"appstreamcli", "validate", "--no-net", file.string()});
    EXPECT_EQ(run.m_nExitCode, 0) << run.m_strOutput;
    std::ifstream in(file);
    const std::string strEntry(std::istreambuf_iterator<char>(in), {});
    EXPECT_NE(strEntry.find("<launchable type=\"desktop-id\">com.quorvane.Voltari.desktop</launchable>"),
              std::string::npos);
    // The tag is left open after the version, so further attributes may follow it.
    EXPECT_NE(strEntry.find("<release version=\"" VOLTARI_VERSION "\""), std::string::npos);
}

TEST(DesktopFiles, TheSuitesFilesAreKnownByTheirNamesInAnyCaseAndByTheirHeaders) {
    CTempDir dir;
    const fs::path mime = dir.Path() / "mime";
    fs::create_directories(mime / "packages");
    fs::copy_file(kShare / "mime" / "packages" / "voltari.xml", mime / "packages" / "voltari.xml");
    // Both variables lead to the temporary folder, so gio looks types up in the database made here
    // and not in the user's or the system's.
    const CScopedVariable dataHome("XDG_DATA_HOME", dir.Path().c_str());
    const CScopedVariable dataDirs("XDG_DATA_DIRS", dir.Path().c_str());
    ASSERT_EQ(RunTool({"update-mime-database", mime.string()}).m_nExitCode, 0);

    // 16 characters and 112 zeros make 128 bytes; the zeros are appended by count because a
    // literal would end at the first one.
    const std::string strDesign = "QUORVANE PRT&CUT" + std::string(112, '\0');
    const std::string strTracing = "\x1BZiru for QUORVAN Version1.0";
    // Design, template and memory card share the same bytes here, so only the extension can tell
    // them apart.
    const struct {
        const char* pszName;
        // The temporary string of the last row lives as long as the array, as it is bound in
        // aggregate initialisation.
        const std::string& strBytes;
        const char* pszType;
    } cases[] = {
        {"drawing.ZVD", strDesign, "application/x-voltari-design"},
        {"drawing.zvd", strDesign, "application/x-voltari-design"},
        {"star.ZVT", strDesign, "application/x-voltari-template"},
        {"star.zvt", strDesign, "application/x-voltari-template"},
        {"card.ZVP", strDesign, "application/x-voltari-memory-card"},
        {"haus.ZMK", strTracing, "application/x-mark-dokument"},
        {"haus.Zmk", strTracing, "application/x-mark-dokument"},
        // Without the extension, the header tells.
        {"drawing", strDesign, "application/x-voltari-design"},
        {"haus", strTracing, "application/x-mark-dokument"},
        {"notes.txt", std::string("some notes\n"), "text/plain"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        // The unnamed stream closes at the end of the statement, so the bytes are written before
        // gio reads them.
        std::ofstream(dir.Path() / c.pszName, std::ios::binary) << c.strBytes;
        const CToolRun run =
            RunTool({"gio", "info", "-a", "standard::content-type", (dir.Path() / c.pszName).string()});
        // The line end in the search makes the type match whole, not just as the start of a longer
        // one.
        EXPECT_NE(run.m_strOutput.find(std::string("standard::content-type: ") + c.pszType + "\n"),
                  std::string::npos)
            << run.m_strOutput;
    }
}
