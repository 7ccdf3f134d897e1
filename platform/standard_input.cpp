/*
 * Thin wrappers over POSIX calls on the standard descriptors, keeping no state.
 */
#include "platform/standard_input.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

size_t readStandardInput(char* buffer, size_t size) {
    for (;;) {
        const ssize_t n = ::read(STDIN_FILENO, buffer, size);
        if (n >= 0) return static_cast<size_t>(n);
        // A signal that interrupts the wait restarts the read instead of passing for end of input.
        if (errno != EINTR) return 0;
    }
}

bool standardErrorIsTerminal() { return ::isatty(STDERR_FILENO) == 1; }

void widenStandardOutputPipe() {
#if defined(F_SETPIPE_SZ)
    struct stat st;
    // The result is ignored: if the resize is refused, output goes on through the pipe as it was.
    if (::fstat(STDOUT_FILENO, &st) == 0 && S_ISFIFO(st.st_mode)) ::fcntl(STDOUT_FILENO, F_SETPIPE_SZ, 1 << 20);
#endif
}

}  // namespace platform
