#include "welding/RepeatedPieces.h"

std::vector<WeldSegment> DropRepeatedPieces(std::vector<WeldSegment> pieces) {
    const std::vector<uint8_t> kept = KeptPieces(
        pieces.size(), [&](size_t k) -> const WeldSegment& { return pieces[k]; }, ClassesOfPieceEnds(pieces));
    // Moved together only once every piece is judged, as the judging reads the pieces kept before.
    size_t keptCount = 0;
    for (size_t k = 0; k < pieces.size(); ++k) {
        if (kept[k]) {
            pieces[keptCount++] = pieces[k];
        }
    }
    pieces.resize(keptCount);
    return pieces;
}
