/*
 * Gives tests a scratch directory, file helpers and two ways to run things: runShell starts a
 * command in a child process, while run calls the program in this process on a headless back end.
 */
#include "tests/support/harness.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>

namespace testing_support {

namespace {

// Games save their statistics after every hand, flushed to the disk: in
// memory (/dev/shm) that costs nothing, so tests go there unless TMPDIR says
// otherwise.
std::filesystem::path testBase() {
    if (!std::getenv("TMPDIR") && ::access("/dev/shm", W_OK | X_OK) == 0 && std::filesystem::is_directory("/dev/shm"))
        return "/dev/shm";
    return std::filesystem::temp_directory_path();
}

}  // namespace

TempDir::TempDir() {
    previous_ = std::filesystem::current_path();
    std::random_device rd;
    // The process id and a random number keep tests running side by side out of each other's
    // directory.
    dir_ = testBase() / ("gemdraw-test-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
    std::filesystem::create_directories(dir_);
    std::filesystem::current_path(dir_);
}

TempDir::~TempDir() {
    std::error_code ec;
    // Leaves the directory before removing it. The error code overloads keep a file system failure
    // from throwing out of the destructor.
    std::filesystem::current_path(previous_, ec);
    std::filesystem::remove_all(dir_, ec);
}

std::string fileText(const std::filesystem::path& file) {
    std::ifstream f(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
}

void writeRulesFile(const rules::TableRules& r, const std::filesystem::path& file) {
    const auto record = rules::encodeRecord(r);
    // The temporary stream closes at the end of the statement, so the data is handed over before
    // the function returns.
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(record.data()), static_cast<std::streamsize>(record.size()));
}

CommandOutcome runShell(const std::string& command) {
    FILE* p = popen(command.c_str(), "r");
    if (!p) return {"", -1};
    std::string out;
    char buf[512];
    while (size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    const int status = pclose(p);
    return {out, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

int run(platform::Headless& h, const std::vector<std::string>& args) {
    platform::setBackend(&h);
    int rc = shell::runProgram(args);
    // h belongs to the caller, so the pointer to it is cleared once the program returns.
    platform::setBackend(nullptr);
    return rc;
}

}  // namespace testing_support
