/*
 * Translates between the device's SANE options and the program's plain numbers and strings.
 * Options are found by name on each use, since setting one can switch others on or off. Numbers
 * pass through FromWord and ToWord, so callers never see whether a device stores them as integers
 * or fixed point.
 */
#include "platform/scanner/SaneOptions.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr const char* kAreaNames[4] = {"tl-x", "tl-y", "br-x", "br-y"};
// Offered where a device takes any resolution of a range.
constexpr int32_t kCommonResolutions[] = {50, 75, 100, 150, 200, 300, 400, 600, 1200, 2400};

// Fixed point has 16 fractional bits: the word 98304 is 1.5, while an integer option's word is the
// value itself.
double FromWord(SANE_Word w, SANE_Value_Type type) {
    return type == SANE_TYPE_FIXED ? SANE_UNFIX(w) : double(w);
}

// Integer options get the nearest whole number, so 299.6 is sent as 300.
SANE_Word ToWord(double d, SANE_Value_Type type) {
    return type == SANE_TYPE_FIXED ? SANE_FIX(d) : SANE_Word(std::lround(d));
}

} // namespace

int CSaneOptions::Find(const char* pszName, const SANE_Option_Descriptor** ppDesc) const {
    // Option 0 holds the number of options and has no use here. The walk ends at the first index
    // without a descriptor.
    for (int i = 1;; ++i) {
        const SANE_Option_Descriptor* pDesc = m_calls.getOptionDescriptor(m_hDevice, i);
        if (!pDesc)
            return -1;
        // An inactive option is passed over and so counts as absent.
        if (pDesc->name && std::strcmp(pDesc->name, pszName) == 0 && SANE_OPTION_IS_ACTIVE(pDesc->cap)) {
            if (ppDesc)
                *ppDesc = pDesc;
            return i;
        }
    }
}

bool CSaneOptions::GetNumber(int nOption, const SANE_Option_Descriptor& desc, double& dValue) const {
    if (desc.type != SANE_TYPE_INT && desc.type != SANE_TYPE_FIXED)
        return false;
    // The device writes desc.size bytes, which may be several words for an array option. The
    // buffer holds them all, at least one, and the first is used.
    std::vector<SANE_Word> words(std::max<size_t>(1, size_t(desc.size) / sizeof(SANE_Word)));
    if (m_calls.controlOption(m_hDevice, nOption, SANE_ACTION_GET_VALUE, words.data(), nullptr) !=
        SANE_STATUS_GOOD)
        return false;
    dValue = FromWord(words[0], desc.type);
    return true;
}

bool CSaneOptions::SetNumber(const char* pszName, double dValue) const {
    const SANE_Option_Descriptor* pDesc = nullptr;
    const int nOption = Find(pszName, &pDesc);
    // A missing option counts as success, so settings that a device doesn't offer don't make Apply
    // fail.
    if (nOption < 0)
        return true;
    SANE_Word w = ToWord(dValue, pDesc->type);
    return m_calls.controlOption(m_hDevice, nOption, SANE_ACTION_SET_VALUE, &w, nullptr) == SANE_STATUS_GOOD;
}

std::vector<int32_t> CSaneOptions::WordList(const SANE_Option_Descriptor& desc) const {
    std::vector<int32_t> values;
    if (desc.constraint_type == SANE_CONSTRAINT_WORD_LIST) {
        const SANE_Word* pList = desc.constraint.word_list;
        // The first word is the count, not a value: {3, 75, 150, 300} gives 75, 150 and 300.
        for (SANE_Word i = 1; i <= pList[0]; ++i)
            values.push_back(int32_t(std::lround(FromWord(pList[i], desc.type))));
    } else if (desc.constraint_type == SANE_CONSTRAINT_RANGE) {
        const double dMin = FromWord(desc.constraint.range->min, desc.type);
        const double dMax = FromWord(desc.constraint.range->max, desc.type);
        values.push_back(int32_t(std::lround(dMin)));
        // Strictly inside the limits, since both ends are added on their own: a range of 60 to 600
        // gives 60, 75, 100, 150, 200, 300, 400 and 600.
        for (int32_t n : kCommonResolutions)
            if (n > dMin && n < dMax)
                values.push_back(n);
        values.push_back(int32_t(std::lround(dMax)));
    }
    return values;
}

CScanOptionSet CSaneOptions::Read() const {
    CScanOptionSet options;
    const SANE_Option_Descriptor* pDesc = nullptr;
    if (int n = Find(SANE_NAME_SCAN_MODE, &pDesc); n >= 0 && pDesc->type == SANE_TYPE_STRING) {
        if (pDesc->constraint_type == SANE_CONSTRAINT_STRING_LIST)
            for (const SANE_String_Const* p = pDesc->constraint.string_list; *p; ++p)
                options.m_modes.emplace_back(*p);
        // One byte more than the option's size, so the text ends in a zero even if the device
        // fills its whole buffer.
        std::vector<char> value(size_t(pDesc->size) + 1, '\0');
        if (m_calls.controlOption(m_hDevice, n, SANE_ACTION_GET_VALUE, value.data(), nullptr) ==
            SANE_STATUS_GOOD)
            options.m_strMode = value.data();
    }
    double d = 0.0;
    if (int n = Find(SANE_NAME_BIT_DEPTH, &pDesc); n >= 0 && GetNumber(n, *pDesc, d)) {
        options.m_depths = WordList(*pDesc);
        options.m_nDepth = int32_t(std::lround(d));
    }
    if (int n = Find(SANE_NAME_SCAN_RESOLUTION, &pDesc); n >= 0 && GetNumber(n, *pDesc, d)) {
        options.m_resolutions = WordList(*pDesc);
        options.m_nResolution = int32_t(std::lround(d));
        // The current resolution must be among the choices. With 200 and 300 listed and 240 set,
        // 240 is added and sorted in between.
        if (std::find(options.m_resolutions.begin(), options.m_resolutions.end(), options.m_nResolution) ==
            options.m_resolutions.end()) {
            options.m_resolutions.push_back(options.m_nResolution);
            std::sort(options.m_resolutions.begin(), options.m_resolutions.end());
        }
    }
    // Holds only if the four edges are all active, have a range and can be read; one that fails
    // withdraws the area, though edges read before it stay filled in.
    options.m_bHasArea = true;
    for (int i = 0; i < 4; ++i) {
        const int n = Find(kAreaNames[i], &pDesc);
        if (n < 0 || pDesc->constraint_type != SANE_CONSTRAINT_RANGE || !GetNumber(n, *pDesc, d)) {
            options.m_bHasArea = false;
            break;
        }
        options.m_dArea[i] = d;
        options.m_dAreaMin[i] = FromWord(pDesc->constraint.range->min, pDesc->type);
        options.m_dAreaMax[i] = FromWord(pDesc->constraint.range->max, pDesc->type);
    }
    return options;
}

bool CSaneOptions::Apply(const CScanSettings& settings) const {
    // The mode first: it decides which of the others are active.
    if (!settings.m_strMode.empty()) {
        const SANE_Option_Descriptor* pDesc = nullptr;
        const int n = Find(SANE_NAME_SCAN_MODE, &pDesc);
        if (n >= 0) {
            // Long enough for the option's size, which the device may read in full, and for the
            // text with its final zero: size 8 with "Gray" takes 8 bytes, size 4 with "Color"
            // takes 6.
            std::vector<char> value(std::max(size_t(pDesc->size), settings.m_strMode.size() + 1), '\0');
            std::memcpy(value.data(), settings.m_strMode.data(), settings.m_strMode.size());
            if (m_calls.controlOption(m_hDevice, n, SANE_ACTION_SET_VALUE, value.data(), nullptr) !=
                SANE_STATUS_GOOD)
                return false;
        }
    }
    // Zero or less leaves the device's value alone. A refusal ends the run here, and what was set
    // before it stays set.
    if (settings.m_nDepth > 0 && !SetNumber(SANE_NAME_BIT_DEPTH, settings.m_nDepth))
        return false;
    if (settings.m_nResolution > 0 && !SetNumber(SANE_NAME_SCAN_RESOLUTION, settings.m_nResolution))
        return false;
    if (settings.m_bSetArea)
        for (int i = 0; i < 4; ++i)
            if (!SetNumber(kAreaNames[i], settings.m_dArea[i]))
                return false;
    return true;
}

int32_t CSaneOptions::Resolution() const {
    const SANE_Option_Descriptor* pDesc = nullptr;
    double d = 0.0;
    const int n = Find(SANE_NAME_SCAN_RESOLUTION, &pDesc);
    // Zero also stands for an option that is there but can't be read as a number.
    return n >= 0 && GetNumber(n, *pDesc, d) ? int32_t(std::lround(d)) : 0;
}
