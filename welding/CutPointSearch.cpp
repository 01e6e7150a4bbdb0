#include "welding/CutPointSearch.h"

#include "welding/CellIndex.h"
#include "welding/CutPointOrder.h"
#include "welding/KindDispatch.h"
#include "welding/SegmentBoxes.h"
#include "welding/SegmentClasses.h"
#include "welding/SegmentTests.h"

#include <algorithm>
#include <optional>
#include <span>
#include <unordered_map>
#include <utility>

namespace {

constexpr double kSearchMargin = 2.0 * kWeldTolerance;
// A segment whose cells hold more entries is mostly crowded: its contacts are not all gathered first, but
// taken in array order up to the cap.
constexpr size_t kMostEntriesInAnyOrder = 8 * kMaxCutPoints;

// The contacts that every copy of one class's value gives the segment searched.
struct ClassContacts {
    int32_t nClass;
    CSegmentContacts contacts;
};

// The search of one weld: a grid of the segments' values, each value once whatever its copies.
class CCutPointSearch {
public:
    explicit CCutPointSearch(const CopiedSegments& input);

    // Appends the cut points of entry i, ordered and thinned, to the runs of the entries before it: the
    // same array on every call, as a later entry of a value may take an earlier one's run.
    void AppendCutPoints(size_t i, std::vector<WeldPoint>& points);

private:
    // What the entries of one value share, kept from the first for the later ones.
    struct SharedSearch {
        // The contacts of the value with the others, in the order of their classes.
        std::vector<ClassContacts> contacts;
        // The points last ordered and thinned for one of the entries, and where their run stands in the
        // runs: an entry whose points come the same way takes the same run.
        std::vector<WeldPoint> lastPoints;
        std::optional<std::pair<size_t, size_t>> lastRun;
        // Whether the run does not depend on the order of the contacts, and so serves every entry.
        bool bAnyOrder = false;
    };

    CellBox BoxOf(size_t i) const { return BoxOfSegment(m_segments[i], kSearchMargin); }
    const WeldSegment& ValueOf(int32_t nClass) const { return m_segments[FirstOf(nClass)]; }
    const std::optional<LineEquationD>& EquationOf(int32_t nClass) const {
        return m_equations[FirstOf(nClass)];
    }
    size_t FirstOf(int32_t nClass) const {
        return static_cast<size_t>(m_firstOf[static_cast<size_t>(nClass)]);
    }
    // The copies of a class other than the one searched, the first copy of entry i.
    uint64_t OtherCopies(int32_t nClass, int32_t nOwnClass) const {
        return m_classes.CopyCount(nClass) - (nClass == nOwnClass ? 1 : 0);
    }
    // The cut points when they do not depend on the order of the contacts; says whether it appended them.
    // Without copies anywhere, which most welds have, classes are entries and count once.
    template <bool bCopies> bool CutPointsInAnyOrder(size_t i, std::vector<WeldPoint>& points);
    bool AnyOrderCutPoints(size_t i, std::vector<WeldPoint>& points) {
        return m_bCopies ? CutPointsInAnyOrder<true>(i, points) : CutPointsInAnyOrder<false>(i, points);
    }
    std::vector<ClassContacts> ContactsInOrder(size_t i);
    // The cut points from the contacts taken as the copies come in the array, up to the cap.
    void MergedCutPoints(size_t i, std::span<const ClassContacts> contacts,
                         std::vector<WeldPoint>& points) const;
    // The points MergedCutPoints orders and thins: the contacts and the segment's own ends, up to the cap.
    void MergedContacts(size_t i, std::span<const ClassContacts> contacts,
                        std::vector<WeldPoint>& points) const;
    // The same for an entry of a value with several, through what its entries share.
    void SharedCutPoints(size_t i, SharedSearch& shared, std::vector<WeldPoint>& points) const;
    // The lowest entries of the classes, in the buffer of the last call.
    const std::vector<int32_t>& FirstsOf(const std::vector<int32_t>& classes);
    // Without copies anywhere: the candidates in ascending order up to the one with which the contacts reach
    // the cap, beyond which none is kept, in the buffer of FirstsOf.
    const std::vector<int32_t>& CandidatesUpToTheCap(size_t i);
    void AppendSharedRun(std::pair<size_t, size_t> run, std::vector<WeldPoint>& points) const;

    const std::vector<WeldSegment>& m_segments;
    const std::vector<uint64_t>& m_copies;
    CSegmentClasses m_classes;
    bool m_bCopies;
    std::vector<int32_t> m_firstOf;
    CCellIndex m_grid;
    LineEquations m_equations;
    std::unordered_map<int32_t, SharedSearch> m_shared;
    std::vector<int32_t> m_firsts;
};

CCellIndex GridOfClasses(const std::vector<WeldSegment>& segments, const std::vector<int32_t>& firstOf) {
    std::vector<CCellIndex::Entry> entries;
    entries.reserve(firstOf.size());
    for (size_t c = 0; c < firstOf.size(); ++c) {
        entries.push_back({static_cast<int32_t>(c),
                           BoxOfSegment(segments[static_cast<size_t>(firstOf[c])], kSearchMargin)});
    }
    // Cells of a third of a segment's mean extent: a query then spans a few cells, each holding few
    // segments.
    const double cellSize = MeanExtentCellSize(firstOf.size(), [&](size_t c) {
        const WeldSegment& s = segments[static_cast<size_t>(firstOf[c])];
        return std::pair{s.Start(), s.End()};
    });
    return CCellIndex(entries, static_cast<int32_t>(firstOf.size()), cellSize / 3);
}

std::vector<int32_t> FirstEntries(const CSegmentClasses& classes) {
    std::vector<int32_t> firstOf(classes.ClassCount());
    for (size_t c = 0; c < firstOf.size(); ++c) {
        firstOf[c] = classes.FirstOf(static_cast<int32_t>(c));
    }
    return firstOf;
}

CCutPointSearch::CCutPointSearch(const CopiedSegments& input)
    : m_segments(input.segments), m_copies(input.copies), m_classes(input),
      m_bCopies(m_classes.ClassCount() < input.size() ||
                std::any_of(input.copies.begin(), input.copies.end(), [](uint64_t n) { return n > 1; })),
      m_firstOf(FirstEntries(m_classes)), m_grid(GridOfClasses(m_segments, m_firstOf)),
      m_equations(LineEquationsOf(m_segments)) {}

template <bool bCopies> bool CCutPointSearch::CutPointsInAnyOrder(size_t i, std::vector<WeldPoint>& points) {
    const WeldSegment& s = m_segments[i];
    const std::optional<LineEquationD>& equation = m_equations[i];
    const int32_t nOwnClass = m_classes.ClassOf(i);
    // Without copies every class is its entry.
    const auto entryOf = [&](int32_t c) { return bCopies ? FirstOf(c) : static_cast<size_t>(c); };
    // The candidates are gathered first, and their segments and equations asked of the memory all at once,
    // rather than each waited for in turn; only for a segment whose cells hold few entries.
    const std::optional<std::span<const int32_t>> gathered =
        m_grid.QueryInAnyOrder(BoxOf(i), kMostEntriesInAnyOrder);
    if (!gathered) {
        return false;
    }
    const std::span<const int32_t> candidates = *gathered;
    for (const int32_t c : candidates) {
        __builtin_prefetch(&m_segments[entryOf(c)]);
        __builtin_prefetch(&m_equations[entryOf(c)]);
    }
    const size_t first = points.size();
    // With room for the segment's own ends, every contact is kept, whichever order they come in. Each value
    // gives its contacts once, but counts them for every copy.
    const uint64_t mostContacts = kMaxCutPoints - 2;
    uint64_t contactCount = 0;
    const bool bCrowded = std::any_of(candidates.begin(), candidates.end(), [&](int32_t c) {
        const uint64_t copies = bCopies ? OtherCopies(c, nOwnClass) : c != nOwnClass ? 1 : 0;
        if (copies == 0) {
            return false;
        }
        const size_t before = points.size();
        AppendContacts(s, equation, m_segments[entryOf(c)], m_equations[entryOf(c)], points);
        contactCount += bCopies ? (points.size() - before) * copies : points.size() - before;
        return contactCount > mostContacts;
    });
    if (!bCrowded) {
        points.push_back(s.Start());
        points.push_back(s.End());
        if (const std::optional<size_t> count =
                OrderAndThinWhateverTheOrder(std::span(points).subspan(first))) {
            points.resize(first + *count);
            return true;
        }
    }
    points.resize(first);
    return false;
}

std::vector<ClassContacts> CCutPointSearch::ContactsInOrder(size_t i) {
    const WeldSegment& s = m_segments[i];
    const int32_t nOwnClass = m_classes.ClassOf(i);
    std::vector<ClassContacts> contacts;
    // The classes come in the order of their first entries, so once those alone give the cap's worth of
    // contacts, no class after them comes among the first; this holds for every entry of the value.
    uint64_t firstEntriesContacts = 0;
    m_grid.AnyOf(BoxOf(i), [&](int32_t c) {
        if (OtherCopies(c, nOwnClass) == 0) {
            return false;
        }
        const CSegmentContacts found = ContactsWith(s, m_equations[i], ValueOf(c), EquationOf(c));
        if (!found.empty()) {
            contacts.push_back({c, found});
            const size_t first = FirstOf(c);
            firstEntriesContacts += found.size() * (m_copies[first] - (first == i ? 1 : 0));
        }
        return firstEntriesContacts >= kMaxCutPoints;
    });
    return contacts;
}

const std::vector<int32_t>& CCutPointSearch::CandidatesUpToTheCap(size_t i) {
    const WeldSegment& s = m_segments[i];
    m_firsts.clear();
    size_t contactCount = 0;
    m_grid.AnyOf(BoxOf(i), [&](int32_t j) {
        m_firsts.push_back(j);
        if (static_cast<size_t>(j) != i) {
            const auto other = static_cast<size_t>(j);
            contactCount += ContactsWith(s, m_equations[i], m_segments[other], m_equations[other]).size();
        }
        return contactCount >= kMaxCutPoints;
    });
    return m_firsts;
}

void CCutPointSearch::SharedCutPoints(size_t i, SharedSearch& shared, std::vector<WeldPoint>& points) const {
    // Each entry misses the contacts of its own first copy where it stands in the array, so only entries
    // among the first contacts see points of their own; the later ones all see the same. The points are
    // ordered, which for a crowded segment takes long, once for each way they come.
    const size_t first = points.size();
    MergedContacts(i, shared.contacts, points);
    const std::span<const WeldPoint> gathered = std::span(points).subspan(first);
    if (shared.lastRun && std::equal(gathered.begin(), gathered.end(), shared.lastPoints.begin(),
                                     shared.lastPoints.end(), SameBits)) {
        points.resize(first);
        AppendSharedRun(*shared.lastRun, points);
        return;
    }
    shared.lastPoints.assign(gathered.begin(), gathered.end());
    points.resize(first + OrderAndThin(std::span(points).subspan(first)));
    shared.lastRun = std::pair{first, points.size()};
}

void CCutPointSearch::MergedCutPoints(size_t i, std::span<const ClassContacts> contacts,
                                      std::vector<WeldPoint>& points) const {
    const size_t first = points.size();
    MergedContacts(i, contacts, points);
    points.resize(first + OrderAndThin(std::span(points).subspan(first)));
}

void CCutPointSearch::MergedContacts(size_t i, std::span<const ClassContacts> contacts,
                                     std::vector<WeldPoint>& points) const {
    // The contacts come as the copies do in the array, each class's entries ascending: the lowest entry
    // left of all classes is taken next, until the cap is reached.
    struct Cursor {
        int32_t nEntry;
        uint32_t nSlot;
        uint32_t nMember;
    };
    const auto later = [](const Cursor& a, const Cursor& b) { return a.nEntry > b.nEntry; };
    std::vector<Cursor> heap;
    heap.reserve(contacts.size());
    for (size_t k = 0; k < contacts.size(); ++k) {
        heap.push_back({m_classes.Members(contacts[k].nClass)[0], static_cast<uint32_t>(k), 0});
    }
    std::make_heap(heap.begin(), heap.end(), later);
    const size_t first = points.size();
    const auto room = [&] { return points.size() - first < kMaxCutPoints; };
    while (!heap.empty() && room()) {
        std::pop_heap(heap.begin(), heap.end(), later);
        Cursor& cursor = heap.back();
        const auto entry = static_cast<size_t>(cursor.nEntry);
        // The first copy of entry i is the segment searched; its other copies follow it.
        const uint64_t copies = m_copies[entry] - (entry == i ? 1 : 0);
        const CSegmentContacts& found = contacts[cursor.nSlot].contacts;
        for (uint64_t n = 0; n < copies && room(); ++n) {
            for (size_t k = 0; k < found.size() && room(); ++k) {
                points.push_back(found[k]);
            }
        }
        const std::span<const int32_t> members = m_classes.Members(contacts[cursor.nSlot].nClass);
        if (++cursor.nMember < members.size()) {
            cursor.nEntry = members[cursor.nMember];
            std::push_heap(heap.begin(), heap.end(), later);
        } else {
            heap.pop_back();
        }
    }
    for (const WeldPoint end : {m_segments[i].Start(), m_segments[i].End()}) {
        if (room()) {
            points.push_back(end);
        }
    }
}

const std::vector<int32_t>& CCutPointSearch::FirstsOf(const std::vector<int32_t>& classes) {
    m_firsts.clear();
    for (const int32_t c : classes) {
        m_firsts.push_back(static_cast<int32_t>(FirstOf(c)));
    }
    return m_firsts;
}

void CCutPointSearch::AppendSharedRun(std::pair<size_t, size_t> run, std::vector<WeldPoint>& points) const {
    points.reserve(points.size() + run.second - run.first);
    for (size_t k = run.first; k < run.second; ++k) {
        const WeldPoint p = points[k];
        points.push_back(p);
    }
}

void CCutPointSearch::AppendCutPoints(size_t i, std::vector<WeldPoint>& points) {
    const int32_t nClass = m_classes.ClassOf(i);
    if (nClass == CSegmentClasses::kNoClass) {
        // Only lines meet anything; the other kinds take the split of their kind.
        SplitByKind(m_segments, i, FirstsOf(m_grid.Query(BoxOf(i))), points, &m_equations);
        return;
    }
    // A segment without length cuts others, but all its own cut points are one point: it bounds no piece.
    if (!m_equations[i] || m_equations[i]->bZeroLength) {
        return;
    }
    const std::span<const int32_t> members = m_classes.Members(nClass);
    if (members.size() == 1) {
        if (AnyOrderCutPoints(i, points)) {
            return;
        }
        // Without copies, the line entry of the split takes the candidates in ascending order.
        if (!m_bCopies) {
            SplitByKind(m_segments, i, CandidatesUpToTheCap(i), points, &m_equations);
            return;
        }
        MergedCutPoints(i, ContactsInOrder(i), points);
        return;
    }
    // The entries of one value search once: the first keeps what the later ones share.
    auto [at, bFirst] = m_shared.try_emplace(nClass);
    SharedSearch& shared = at->second;
    if (bFirst) {
        const size_t first = points.size();
        if (AnyOrderCutPoints(i, points)) {
            shared.bAnyOrder = true;
            shared.lastRun = std::pair{first, points.size()};
        } else {
            shared.contacts = ContactsInOrder(i);
            SharedCutPoints(i, shared, points);
        }
    } else if (shared.bAnyOrder) {
        AppendSharedRun(*shared.lastRun, points);
    } else {
        SharedCutPoints(i, shared, points);
    }
    if (static_cast<int32_t>(i) == members.back()) {
        m_shared.erase(at);
    }
}

} // namespace

CutPointRuns GatherCutPoints(const CopiedSegments& input) {
    // The search, with its grid and line equations, is given back before the pieces are made, which keeps
    // the weld's memory at its peak smaller.
    CCutPointSearch search(input);
    CutPointRuns runs;
    // Room for the ends and two contacts a segment, which most inputs stay within, and for the last
    // segment's points before they are thinned.
    runs.points.reserve(4 * input.size() + kMaxCutPoints);
    runs.ends.resize(input.size());
    for (size_t i = 0; i < input.size(); ++i) {
        const size_t first = runs.points.size();
        search.AppendCutPoints(i, runs.points);
        runs.ends[i] = runs.points.size();
        runs.pieceCount += runs.ends[i] > first ? runs.ends[i] - first - 1 : 0;
    }
    return runs;
}
