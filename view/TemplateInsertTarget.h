#pragma once
// What the design view offers for a template handed to the program: the path that its Insert My
// Library command then places.

#include <cstdint>
#include <string>

inline constexpr uint32_t ID_INSERT_MY_LIBRARY = 40826;

class CTemplateInsertTarget {
public:
    virtual ~CTemplateInsertTarget() = default;
    virtual void SetPendingTemplatePath(std::string strPath) = 0;
};
