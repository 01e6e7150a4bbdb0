#include "view/WeldingRun.h"

#include "common/SettingsContext.h"
#include "model/PolylineObject.h"
#include "platform/ProgramFolders.h"
#include "platform/module/ModuleLibrary.h"
#include "view/WeldRecords.h"

#include <cstdlib>

std::filesystem::path WeldingModulePath() {
    return LibraryFolderOf(GetSettingsContext().m_programFolder) / "HALVERN.so";
}

int32_t RunWelding(const std::vector<CDrawObject*>& objects, const CWeldArguments& arguments,
                   std::vector<std::unique_ptr<CPolylineObject>>& newObjects) {
    // Only the program folder's module: a same-named library elsewhere on the search path must
    // never run in its place.
    CModuleLibrary module;
    if (!module.Open(WeldingModulePath()))
        return 0;
    const auto pfnExec = module.FindFunction<GetWeldingExecFunction>(kGetWeldingExecName);
    if (pfnExec == nullptr)
        return 0;
    CWeldRecordBlock block;
    const int32_t nRecords = BuildWeldRecords(block, objects);
    if (nRecords < 1)
        return 0;
    void* pResult = nullptr;
    int32_t nResultCount = 0;
    int32_t nResult = pfnExec(block.Data(), nRecords, &pResult, &nResultCount, arguments.m_dDistance,
                              arguments.m_nJoin, arguments.m_dMiterLimit, arguments.m_dJoinParameter);
    if (nResult > 0) {
        newObjects = WeldRecordsToObjects(nResultCount, pResult);
        nResult = static_cast<int32_t>(newObjects.size());
    }
    // The module leaves its block to us whether it succeeded or not.
    std::free(pResult);
    return nResult;
}
