// For the tests built to run under node without threads: a thread runs to
// its end as it is started, and joining it only hands back its result. The
// game itself never starts a thread there (one thread is the calling one);
// this lets the tests that start threads of their own check the same
// results one thread after another.
#include <pthread.h>

#include <cerrno>
#include <map>

namespace {
std::map<pthread_t, void*>& results() {
    static std::map<pthread_t, void*> r;
    return r;
}
pthread_t lastThread = 0x1000;
}  // namespace

extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t*, void* (*start)(void*), void* arg) {
    const pthread_t id = ++lastThread;
    *thread = id;
    results()[id] = start(arg);
    return 0;
}

extern "C" int pthread_join(pthread_t thread, void** result) {
    const auto it = results().find(thread);
    if (it == results().end()) return ESRCH;
    if (result) *result = it->second;
    results().erase(it);
    return 0;
}

extern "C" int pthread_detach(pthread_t thread) { return results().erase(thread) ? 0 : ESRCH; }
