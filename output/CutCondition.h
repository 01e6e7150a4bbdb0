#pragma once
// How the plotter cuts one medium: the condition (tool) number, speed, force and quality. Kept in
// condition files, never in the document file.

#include <cstdint>

class CCutCondition {
public:
    static constexpr int GetMinNumber() { return 1; }
    static constexpr int GetMaxNumber() { return 8; }
    static constexpr int GetMinLevel() { return 0; }
    static constexpr int GetMaxLevel() { return 100; } // speed and force
    static constexpr int GetMaxQuality() { return 10; }

    CCutCondition& Assign(const CCutCondition& other);
    // Brings every value into its range; values from files must be, because the number indexes
    // the writer's tables.
    void ClampToLimits();

    int32_t m_nNumber = 1; // -1 marks a row that is not cut, in a condition table
    int32_t m_nSpeed = 0;
    int32_t m_nForce = 0;
    int32_t m_nQuality = 0;
};
