/*
 * Copies a condition and forces its four values into their ranges; clamping also turns a number of
 * -1, the mark for "not cut", into 1.
 */
#include "output/CutCondition.h"

#include <algorithm>

CCutCondition& CCutCondition::Assign(const CCutCondition& other) {
    if (&other != this) {
        *this = other;
    }
    return *this;
}

void CCutCondition::ClampToLimits() {
    m_nNumber = std::clamp(m_nNumber, GetMinNumber(), GetMaxNumber());
    m_nSpeed = std::clamp(m_nSpeed, GetMinLevel(), GetMaxLevel());
    m_nForce = std::clamp(m_nForce, GetMinLevel(), GetMaxLevel());
    m_nQuality = std::clamp(m_nQuality, GetMinLevel(), GetMaxQuality());
}
