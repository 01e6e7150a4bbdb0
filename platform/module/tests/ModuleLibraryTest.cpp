/*
 * Loads the probe module at MODULE_PROBE_PATH through CModuleLibrary and checks opening, lookup,
 * closing, moving and the folder lookup. IsLoaded is static and asks by path, so its false results
 * hold only while no other object in the process keeps the probe open.
 */
#include "platform/module/ModuleLibrary.h"

#include <gtest/gtest.h>
#include <utility>

namespace {

using AnswerFunction = int (*)();

TEST(ModuleLibrary, OpensByAbsolutePathAndFindsItsFunction) {
    CModuleLibrary module;
    // ASSERT ends the test here, because the lookups below need an open module.
    ASSERT_TRUE(module.Open(MODULE_PROBE_PATH)) << module.GetError();
    const auto answer = module.FindFunction<AnswerFunction>("ModuleProbeAnswer");
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer(), 42);
    EXPECT_EQ(module.FindSymbol("NoSuchName"), nullptr);
    EXPECT_TRUE(CModuleLibrary::IsLoaded(MODULE_PROBE_PATH));
    module.Close();
    EXPECT_FALSE(module.IsOpen());
    EXPECT_FALSE(CModuleLibrary::IsLoaded(MODULE_PROBE_PATH));
}

TEST(ModuleLibrary, RefusesBareNamesAndMissingFiles) {
    CModuleLibrary module;
    EXPECT_FALSE(module.Open("module_probe.so"));
    EXPECT_FALSE(module.GetError().empty());
    EXPECT_FALSE(module.Open("/nonexistent/module_probe.so"));
    EXPECT_FALSE(module.IsOpen());
    EXPECT_EQ(module.FindSymbol("ModuleProbeAnswer"), nullptr);
}

TEST(ModuleLibrary, MovingKeepsOneOwner) {
    CModuleLibrary first;
    ASSERT_TRUE(first.Open(MODULE_PROBE_PATH));
    CModuleLibrary second = std::move(first);
    EXPECT_FALSE(first.IsOpen());
    EXPECT_TRUE(second.IsOpen());
    // Assigning an empty object must release the module that second held, which the IsLoaded check
    // then confirms.
    second = CModuleLibrary();
    EXPECT_FALSE(CModuleLibrary::IsLoaded(MODULE_PROBE_PATH));
}

TEST(ModuleLibrary, FolderOfCodeAtNamesTheModulesFolder) {
    CModuleLibrary module;
    ASSERT_TRUE(module.Open(MODULE_PROBE_PATH));
    const auto answer = module.FindFunction<AnswerFunction>("ModuleProbeAnswer");
    // The expected folder is canonical, so FolderOfCodeAt must give a path with symbolic links
    // resolved.
    const std::filesystem::path expected = std::filesystem::canonical(MODULE_PROBE_PATH).parent_path();
    EXPECT_EQ(FolderOfCodeAt(reinterpret_cast<const void*>(answer)), expected);
    EXPECT_TRUE(FolderOfCodeAt(nullptr).empty());
}

} // namespace
