#include "filters/vexload/CcittCodes.h"

#include "filters/bilevel/CcittCodes.h"

#include <array>
#include <cstddef>
#include <vector>

namespace {

// The end-of-line code, eleven zeros and a one.
constexpr uint32_t kEndOfLineBits = 1;
constexpr int kEndOfLineLength = 12;

// Per colour and code length, the run of every code value, from the codecs' one set of code tables.
class CTables {
public:
    CTables() {
        for (int c = 0; c < 2; ++c) {
            for (int n = 1; n <= CcittCodes::kMaxLength; ++n)
                m_runs[c][n].assign(size_t{1} << n, static_cast<int16_t>(CcittCodes::kNoCode));
            for (const CcittCode& code : CcittRunCodes(c == 1))
                Add(c, code.nLength, code.nCode, code.nRun);
            Add(c, kEndOfLineLength, kEndOfLineBits, CcittCodes::kEndOfLine);
        }
    }
    int Lookup(bool bBlack, int nLength, uint32_t nCode) const {
        if (nLength < 1 || nLength > CcittCodes::kMaxLength || nCode >= (1u << nLength))
            return CcittCodes::kNoCode;
        return m_runs[bBlack ? 1 : 0][static_cast<size_t>(nLength)][nCode];
    }

private:
    void Add(int nColour, int nLength, uint32_t nCode, int nRun) {
        m_runs[nColour][static_cast<size_t>(nLength)][nCode] = static_cast<int16_t>(nRun);
    }

    std::array<std::array<std::vector<int16_t>, CcittCodes::kMaxLength + 1>, 2> m_runs;
};

} // namespace

int CcittCodes::Lookup(bool bBlack, int nLength, uint32_t nCode) {
    static const CTables tables;
    return tables.Lookup(bBlack, nLength, nCode);
}
