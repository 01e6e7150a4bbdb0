#pragma once
// Qt hands a runnable to its pool's threads, and tells a waiter that the pool is done, under locks
// of its own, which the thread checker does not see in a Qt built without it. These mark the
// hand-overs for the checker (what one thread did before MarkHandOver on an address, the thread that
// calls TakeHandOver on it after that sees done); elsewhere they are nothing.

#if defined(__SANITIZE_THREAD__)
#include <sanitizer/tsan_interface.h>

inline void MarkHandOver(const void* pWork) {
    __tsan_release(const_cast<void*>(pWork));
}
inline void TakeHandOver(const void* pWork) {
    __tsan_acquire(const_cast<void*>(pWork));
}
#else
inline void MarkHandOver(const void*) {}
inline void TakeHandOver(const void*) {}
#endif
