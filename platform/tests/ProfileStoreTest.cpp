/*
 * Holds the in-memory and the INI-file profile stores to one contract, then checks where the INI
 * store puts its files. The typed fixture runs each contract test once per store, reaching it as a
 * CProfileStore; a small wrapper per store plants machine values, as the store's own writes go to
 * the user scope. The location tests steer CIniProfileStore::ForProgram through environment
 * variables that are put back afterwards.
 */
#include "platform/IniProfileStore.h"
#include "platform/MemoryProfileStore.h"
#include "platform/PrivateProfile.h"
#include "platform/tests/FileBytes.h"
#include "platform/tests/TempDir.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>

namespace {

struct CMemoryStoreUnderTest {
    CMemoryProfileStore m_store;
    void PlantMachineValue(const char* section, const char* key, const char* value) {
        m_store.SetMachineValue(section, key, value);
    }
};

// m_dir comes before m_store, whose paths are built from it, and so is also destroyed after it.
// Machine values are written straight into the machine.ini the store reads.
struct CIniStoreUnderTest {
    CTempDir m_dir;
    CIniProfileStore m_store{m_dir.Path() / "user" / "Voltari.ini", m_dir.Path() / "machine.ini"};
    void PlantMachineValue(const char* section, const char* key, const char* value) {
        ASSERT_TRUE(WritePrivateProfileString(section, key, value, m_dir.Path() / "machine.ini"));
    }
};

template <typename T> class ProfileStoreContract : public testing::Test {
protected:
    T m_subject;
    CProfileStore& Store() { return m_subject.m_store; }
};

using StoresUnderTest = testing::Types<CMemoryStoreUnderTest, CIniStoreUnderTest>;
TYPED_TEST_SUITE(ProfileStoreContract, StoresUnderTest);

// Saves an environment variable and puts it back at the end of the test.
class CEnvironmentVariable {
public:
    // An empty optional means the variable was unset, which the destructor must tell apart from
    // one set to an empty string.
    explicit CEnvironmentVariable(const char* pszName) : m_strName(pszName) {
        if (const char* pszValue = std::getenv(pszName))
            m_oldValue = pszValue;
    }
    ~CEnvironmentVariable() {
        if (m_oldValue)
            ::setenv(m_strName.c_str(), m_oldValue->c_str(), 1);
        else
            ::unsetenv(m_strName.c_str());
    }
    void Set(const std::string& value) const { ::setenv(m_strName.c_str(), value.c_str(), 1); }
    void Unset() const { ::unsetenv(m_strName.c_str()); }

private:
    std::string m_strName;
    std::optional<std::string> m_oldValue;
};

// The three variables are saved before a test body runs and restored after it, as the environment
// belongs to the whole process. Folder() only builds a path; the folder itself need not exist.
class IniProfileStoreLocation : public testing::Test {
protected:
    CTempDir m_dir;
    CEnvironmentVariable m_home{"HOME"};
    CEnvironmentVariable m_configHome{"XDG_CONFIG_HOME"};
    CEnvironmentVariable m_configDirs{"XDG_CONFIG_DIRS"};

    std::string Folder(const std::string& name) const { return m_dir.File(name); }

    void PlantMachineFile(const std::string& folder, const char* value) const {
        std::filesystem::create_directories(folder + "/Quorvane");
        ASSERT_TRUE(
            WritePrivateProfileString("Setup", "PlotterType", value, folder + "/Quorvane/Voltari.ini"));
    }
};

std::string ReadText(const std::filesystem::path& path) {
    const std::vector<uint8_t> bytes = ReadFileBytes(path.string());
    return {bytes.begin(), bytes.end()};
}

} // namespace

TYPED_TEST(ProfileStoreContract, MissingValuesGiveTheDefaults) {
    CProfileStore& store = this->Store();
    EXPECT_EQ(store.GetString(ProfileScope::user, "Option", "Cut Folder", "/opt/cut"), "/opt/cut");
    EXPECT_EQ(store.GetInt(ProfileScope::user, "Option", "InSide Message Print", 1), 1);
    EXPECT_EQ(store.GetString(ProfileScope::machine, "Setup", "PlotterType", ""), "");
    EXPECT_FALSE(store.ReadValue(ProfileScope::user, "Option", "Plotter Model"));
}

TYPED_TEST(ProfileStoreContract, WrittenValuesReadBackWhateverTheCaseOfTheirNames) {
    CProfileStore& store = this->Store();
    ASSERT_TRUE(store.WriteInt("Option", "Plotter Model", 503));
    ASSERT_TRUE(store.WriteInt("Frame", "Left", -9999));
    ASSERT_TRUE(store.WriteString("UserPaper", "UserSize 1", "Poster,42000,59400"));
    // An empty string counts as a stored value, so the read below gives it and not the default.
    ASSERT_TRUE(store.WriteString("Option", "Temp Folder", ""));
    // INI readers often strip outer blanks and quotes; both stores have to give them back.
    ASSERT_TRUE(store.WriteString("Option", "Add Plot Headder", " IN; "));
    ASSERT_TRUE(store.WriteString("Option", "Add Plot Futter", "\"PG;\""));
    // Names match without regard to case, so this replaces the 503 written above and the read
    // gives 101.
    ASSERT_TRUE(store.WriteInt("OPTION", "plotter model", 101));

    EXPECT_EQ(store.GetInt(ProfileScope::user, "option", "Plotter Model", 0), 101);
    EXPECT_EQ(store.GetInt(ProfileScope::user, "Frame", "LEFT", 0), -9999);
    EXPECT_EQ(store.GetString(ProfileScope::user, "userpaper", "usersize 1", ""), "Poster,42000,59400");
    EXPECT_EQ(store.GetString(ProfileScope::user, "Option", "Temp Folder", "unset"), "");
    EXPECT_EQ(store.GetString(ProfileScope::user, "Option", "Add Plot Headder", ""), " IN; ");
    EXPECT_EQ(store.GetString(ProfileScope::user, "Option", "Add Plot Futter", ""), "\"PG;\"");
    // The user's values are not the machine's.
    EXPECT_EQ(store.GetInt(ProfileScope::machine, "Option", "Plotter Model", 0), 0);
}

// The whole text must be a number that fits an int: 30abc gives the default 7 and not 30, a
// leading blank spoils " 5", and 2147483648 is one above the largest int. A stored empty text also
// gives the default here, unlike in GetString.
TYPED_TEST(ProfileStoreContract, IntReadGivesTheDefaultForTextThatIsNoWholeInteger) {
    CProfileStore& store = this->Store();
    const struct {
        const char* text;
        int expected;
    } cases[] = {
        {"42", 42}, {"-9999", -9999}, {"2147483647", 2147483647}, {"30abc", 7},
        {"abc", 7}, {"", 7},          {"2147483648", 7},          {" 5", 7},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(store.WriteString("Option", "Value", c.text));
        EXPECT_EQ(store.GetInt(ProfileScope::user, "Option", "Value", 7), c.expected) << '"' << c.text << '"';
    }
}

TYPED_TEST(ProfileStoreContract, MachineValuesReadOnlyInTheMachineScope) {
    this->m_subject.PlantMachineValue("Setup", "PlotterType", "Type Letter");
    CProfileStore& store = this->Store();
    EXPECT_EQ(store.GetString(ProfileScope::machine, "SETUP", "plottertype", ""), "Type Letter");
    EXPECT_EQ(store.GetString(ProfileScope::user, "Setup", "PlotterType", ""), "");
}

TEST_F(IniProfileStoreLocation, UserFileIsMadeUnderTheConfigHomeInPrivateFolders) {
    m_configHome.Set(Folder("config"));
    const std::unique_ptr<CIniProfileStore> store = CIniProfileStore::ForProgram("Quorvane", "Voltari");

    ASSERT_TRUE(store->WriteInt("Option", "Plotter Model", 101));
    ASSERT_TRUE(store->WriteString("Option", "Cut Folder", "/home/a/cuts"));
    // The exact text fixes the key order as the order of writing, with no blanks around the equals
    // sign.
    EXPECT_EQ(ReadText(Folder("config/Quorvane/Voltari.ini")),
              "[Option]\nPlotter Model=101\nCut Folder=/home/a/cuts\n");
    for (const char* folder : {"config", "config/Quorvane"}) {
        struct stat st {};
        ASSERT_EQ(::stat(Folder(folder).c_str(), &st), 0);
        // Only the owner's bits may be set, on the config home as well as on the program's folder,
        // since neither existed before the first write.
        EXPECT_EQ(st.st_mode & 0777, 0700u) << folder;
    }
}

TEST_F(IniProfileStoreLocation, ConfigHomeFallsBackToTheHomeFolder) {
    m_home.Set(Folder("home"));
    // A relative XDG_CONFIG_HOME is treated like an unset one, as the XDG base directory rules
    // ask.
    for (const bool bRelative : {false, true}) {
        if (bRelative)
            m_configHome.Set("relative/config");
        else
            m_configHome.Unset();
        ASSERT_TRUE(CIniProfileStore::ForProgram("Quorvane", "Voltari")->WriteInt("Option", "Promote", 1));
        EXPECT_EQ(GetPrivateProfileInt("Option", "Promote", 0, Folder("home/.config/Quorvane/Voltari.ini")),
                  1);
        // Without this the second pass could read the value the first one left.
        std::filesystem::remove_all(Folder("home"));
    }
}

TEST_F(IniProfileStoreLocation, MachineFileIsTheFirstFoundInTheConfigDirs) {
    m_configHome.Set(Folder("config"));
    // The search passes over the relative entry and the first folder, which has no file yet, and
    // finds the one in second.
    m_configDirs.Set("relative/xdg:" + Folder("first") + ":" + Folder("second"));
    PlantMachineFile(Folder("second"), "Type Letter");
    EXPECT_EQ(CIniProfileStore::ForProgram("Quorvane", "Voltari")
                  ->GetString(ProfileScope::machine, "Setup", "PlotterType", ""),
              "Type Letter");

    // Now both folders have a file and the earlier entry wins. Each ForProgram call makes a new
    // store, so the search runs again.
    PlantMachineFile(Folder("first"), "Type A4");
    EXPECT_EQ(CIniProfileStore::ForProgram("Quorvane", "Voltari")
                  ->GetString(ProfileScope::machine, "Setup", "PlotterType", ""),
              "Type A4");
    // The file is named after the program, and no folder holds one for this name.
    EXPECT_EQ(CIniProfileStore::ForProgram("Quorvane", "Zevo Controller")
                  ->GetString(ProfileScope::machine, "Setup", "PlotterType", "none"),
              "none");
}
