/*
 * Traces one closed outline through a group of touching pieces. Walk picks a starting piece at the
 * group's leftmost end, then Follow repeatedly takes the piece with the greatest turn value at the
 * end just reached, until it is back at the first piece. A Step pairs a piece with the end arrived
 * at, and that end selects the list of touching pieces for the next choice. The flags in m_inPath
 * mark the pieces of the current path and are cleared again before Walk returns.
 */
#include "welding/OutlineWalk.h"

#include "welding/KindDispatch.h"

COutlineWalker::COutlineWalker(const std::vector<WeldSegment>& pieces, const CPieceRelations& relations)
    : m_pieces(pieces), m_relations(relations), m_inPath(pieces.size(), false) {}

std::optional<COutlineWalker::Step> COutlineWalker::FirstStep(const std::vector<int32_t>& members) const {
    std::optional<int32_t> leftmost;
    EndMeasure leftmostEnd;
    for (const int32_t nPiece : members) {
        if (!TakesPart(nPiece)) {
            continue;
        }
        const EndMeasure end = LeftmostByKind(m_pieces[static_cast<size_t>(nPiece)]);
        if (!leftmost || end.value < leftmostEnd.value) {
            leftmost = nPiece;
            leftmostEnd = end;
        }
    }
    if (!leftmost) {
        return std::nullopt;
    }
    // The leftmost piece itself comes first, and the comparison below is strict, so it wins a tie
    // against the pieces touching it there.
    std::vector<int32_t> candidates{*leftmost};
    for (const int32_t nPiece : m_relations.ListAt(*leftmost, leftmostEnd.end)) {
        if (TakesPart(nPiece)) {
            candidates.push_back(nPiece);
        }
    }
    std::optional<Step> best;
    double bestValue = 0.0;
    for (const int32_t nPiece : candidates) {
        const EndMeasure value = StartValueByKind(leftmostEnd.point, m_pieces[static_cast<size_t>(nPiece)]);
        // Testing best as well lets the first candidate in whatever its value, even 0 or less.
        if (!best || value.value > bestValue) {
            best = Step{nPiece, value.end};
            bestValue = value.value;
        }
    }
    return best;
}

std::optional<COutlineWalker::Step> COutlineWalker::NextStep(const Step& current) const {
    const WeldSegment& piece = m_pieces[static_cast<size_t>(current.nPiece)];
    std::optional<Step> best;
    double bestValue = 0.0;
    for (const int32_t nPiece : m_relations.ListAt(current.nPiece, current.arrival)) {
        if (!TakesPart(nPiece)) {
            continue;
        }
        const EndMeasure turn =
            TurnValueAtByKind(piece, current.arrival, m_pieces[static_cast<size_t>(nPiece)]);
        if (!best || turn.value > bestValue) {
            best = Step{nPiece, turn.end};
            bestValue = turn.value;
        }
    }
    // Empty when no piece that may take part touches the arrival end, which Follow treats as a
    // dead end.
    return best;
}

std::optional<std::vector<int32_t>> COutlineWalker::Walk(const std::vector<int32_t>& members) {
    const auto first = FirstStep(members);
    if (!first) {
        return std::nullopt;
    }
    std::vector<int32_t> path;
    const bool bClosed = Follow(*first, path);
    // Done for failed walks as well, so the next one starts with no piece marked.
    for (const int32_t nPiece : path) {
        m_inPath[static_cast<size_t>(nPiece)] = false;
    }
    if (!bClosed) {
        return std::nullopt;
    }
    return path;
}

bool COutlineWalker::Follow(Step current, std::vector<int32_t>& path) {
    const size_t pieceCount = m_pieces.size();
    for (size_t step = 0; step < pieceCount; ++step) {
        path.push_back(current.nPiece);
        m_inPath[static_cast<size_t>(current.nPiece)] = true;
        const auto next = NextStep(current);
        if (!next) {
            return false;
        }
        current = *next;
        // Meeting a piece from the middle of the path would circle without reaching the start.
        // After 4, 7, 2, a next piece of 7 fails, while 4 closes the path with three entries, the
        // first not repeated.
        if (current.nPiece != path.front() && m_inPath[static_cast<size_t>(current.nPiece)]) {
            return false;
        }
        if (path.size() > pieceCount) {
            return false;
        }
        if (current.nPiece == path.front()) {
            return true;
        }
    }
    return false;
}
