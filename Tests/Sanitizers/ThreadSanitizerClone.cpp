// Linked into every program of a build with the thread sanitizer, and only there.
//
// GCC 12's thread sanitizer takes every call of `clone` for a fork: before it, it has the calling thread's calls into
// the C library ignored, and after it, it undoes that in the child and again in the parent. Qt starts each QProcess
// with a clone whose child runs in the parent's memory until it starts the program, as after vfork, so both undo it on
// the same thread, and that thread's calls into the C library are ignored from then on: the sanitizer no longer sees
// its locks or the threads it starts, and holds back each signal that arrives on it until something else ends its wait
// for events, up to half a minute later. So a clone whose child shares the memory goes straight to the C library, as
// the C library's own posix_spawn does. Every other clone is a fork, which the sanitizer handles.

#include <cstdarg>
#include <dlfcn.h>
#include <sched.h>
#include <sys/types.h>

namespace {

using Clone = int (*)(int (*)(void*), void*, int, void*, ...);

Clone libraryClone(void* library)
{
    return reinterpret_cast<Clone>(::dlsym(library, "clone"));
}

} // namespace

extern "C" int clone(int (*function)(void*), void* stack, int flags, void* argument, ...)
{
    // What follows depends on the flags; the sanitizer reads all three as well.
    va_list rest;
    va_start(rest, argument);
    auto* parentThread = va_arg(rest, pid_t*);
    void* threadStorage = va_arg(rest, void*);
    auto* childThread = va_arg(rest, pid_t*);
    va_end(rest);

    static const Clone sanitizers = libraryClone(RTLD_NEXT);
    static const Clone original = libraryClone(::dlopen("libc.so.6", RTLD_NOW | RTLD_NOLOAD));
    const Clone chosen = (flags & CLONE_VM) != 0 ? original : sanitizers;
    return chosen(function, stack, flags, argument, parentThread, threadStorage, childThread);
}
