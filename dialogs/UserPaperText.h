#pragma once
// User paper lengths (hundredths of a millimetre) as the Specify User Size dialog shows and reads
// them, and the limits of the plotter models.

#include <optional>
#include <string>

inline constexpr int kMinUserPaperLength = 5080;

struct CUserPaperLimits {
    int m_nMaxWidth;
    int m_nMaxLength;
};

CUserPaperLimits UserPaperLimits(int nModel, bool bLetterType, bool bCarrier);

// Two decimals with the user's separator, in millimetres (nUnit 0) or inches (1).
std::string FormatPaperLength(int nHundredths, int nUnit);
// The limits as the range message names them.
std::string FormatPaperLimit(int nHundredths, int nUnit, bool bMinimum);
// The typed text in hundredths of a millimetre; nothing for a text that is no number.
std::optional<int> ParsePaperLength(const std::string& strText, int nUnit);
