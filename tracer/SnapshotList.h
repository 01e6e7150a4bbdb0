#pragma once
// Undo and redo of one kind of edit by whole copies: the state before each step is kept, the oldest
// copies going beyond the depth. Image edits and outline edits each have a pair of these lists.

#include <cstddef>
#include <deque>
#include <new>
#include <utility>

template <class T> class CSnapshotList {
public:
    // Appends a copy, then drops the oldest while more than the depth are kept; a copy that cannot
    // be made is not kept.
    void Push(const T& state, int nDepth) {
        try {
            m_items.push_back(state);
        } catch (const std::bad_alloc&) {
        }
        while (!m_items.empty() && static_cast<int>(m_items.size()) > nDepth)
            m_items.pop_front();
    }
    // The newest copy, off the list; the list must not be empty.
    T Pop() {
        T state = std::move(m_items.back());
        m_items.pop_back();
        return state;
    }
    bool IsEmpty() const { return m_items.empty(); }
    std::size_t Size() const { return m_items.size(); }
    void Clear() { m_items.clear(); }

private:
    std::deque<T> m_items;
};

template <class T> class CUndoHistory {
public:
    // Before an edit of the current state.
    void Snapshot(const T& current, int nDepth) { m_undo.Push(current, nDepth); }
    // The newest state before an edit comes back; the current one can then be redone. False when
    // there is nothing to undo.
    bool Undo(T& current, int nDepth) { return Step(m_undo, m_redo, current, nDepth); }
    bool Redo(T& current, int nDepth) { return Step(m_redo, m_undo, current, nDepth); }
    bool CanUndo() const { return !m_undo.IsEmpty(); }
    bool CanRedo() const { return !m_redo.IsEmpty(); }
    const CSnapshotList<T>& UndoList() const { return m_undo; }
    const CSnapshotList<T>& RedoList() const { return m_redo; }
    void Clear() {
        m_undo.Clear();
        m_redo.Clear();
    }

private:
    static bool Step(CSnapshotList<T>& from, CSnapshotList<T>& to, T& current, int nDepth) {
        if (from.IsEmpty())
            return false;
        to.Push(current, nDepth);
        current = from.Pop();
        return true;
    }

    CSnapshotList<T> m_undo;
    CSnapshotList<T> m_redo;
};
