#pragma once
// Qt hands a runnable to its pool's threads under locks of its own, which the thread checker does
// not see in a Qt built without it. These mark the hand-over for the checker; elsewhere they are
// nothing.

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
