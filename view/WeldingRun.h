#pragma once
// One call of the welding module: loaded from the program folder by its absolute path, called once
// with the records of the objects, and let go again.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

class CDrawObject;
class CPolylineObject;

struct CWeldArguments {
    double m_dDistance = 0.0; // millimetres, positive outward; 0 welds only
    int32_t m_nJoin = 0;      // 0 miter, 1 bevel, 2 round
    double m_dMiterLimit = 5.0;
    double m_dJoinParameter = 2.0;
};

// The module's file in the program folder.
std::filesystem::path WeldingModulePath();

// The number of outlines made into newObjects; 0 or less when the module is missing or failed,
// or nothing could be passed to it or made of its answer.
int32_t RunWelding(const std::vector<CDrawObject*>& objects, const CWeldArguments& arguments,
                   std::vector<std::unique_ptr<CPolylineObject>>& newObjects);
