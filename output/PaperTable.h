#pragma once
// The built-in table of standard paper sizes. Under the Japanese interface the five ARCH rows are
// left out; the choice is made on every call.

#include <cstdint>

struct PaperTableRow {
    int32_t nNameId;
    int32_t nWidth;  // 1/100 mm
    int32_t nHeight; // 1/100 mm
    int32_t nModelMask;
};

class CPaperTable {
public:
    static constexpr int32_t kCarrierSheetNameId = 966;

    int GetCount() const;
    // Fields of row i of the current table; std::out_of_range when i is not below the count.
    int32_t GetNameId(int i) const { return GetRow(i).nNameId; }
    int32_t GetWidth(int i) const { return GetRow(i).nWidth; }
    int32_t GetHeight(int i) const { return GetRow(i).nHeight; }
    int32_t GetModelMask(int i) const { return GetRow(i).nModelMask; }

    // The mask bit of a plotter model, with the letter-type flag of the settings context.
    static int32_t GetModelBit(int nModel);
    // True when the document settings list row i for the model; the carrier-sheet rows only when
    // the document uses the carrier sheet.
    bool IsListed(int i, int nModel, bool bCarrierSheet) const;

private:
    const PaperTableRow& GetRow(int i) const;
};
