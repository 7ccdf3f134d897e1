// Standard input read as it arrives, for commands that answer line by line;
// whether standard error is a terminal, for their progress lines.
#pragma once

#include <cstddef>

namespace platform {

// Up to `size` bytes of standard input, waiting only until some arrive (a
// line typed at a terminal comes at once); 0 at its end or on an error.
size_t readStandardInput(char* buffer, size_t size);

// Whether standard error is a terminal (a line rewritten in place shows as
// one there, and as every update in a file or pipe).
bool standardErrorIsTerminal();

// Where standard output is a pipe, a larger one (up to 1 MB, as the system
// allows): long answers then pass in fewer turns with the reader.
void widenStandardOutputPipe();

}  // namespace platform
