#include "XvfbServer.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fcntl.h>

namespace {
constexpr int StartMilliseconds = 10000;

// The display number that the server writes once it listens, up to its newline.
std::string readNumber(int descriptor) {
    std::string number;
    pollfd pipe{descriptor, POLLIN, 0};
    while (poll(&pipe, 1, StartMilliseconds) > 0) {
        char letter = 0;
        if (read(descriptor, &letter, 1) != 1 || letter == '\n') {
            break;
        }
        number += letter;
    }
    return number;
}
} // namespace

XvfbServer::XvfbServer(const std::string& screen, const std::vector<std::string>& arguments) {
    int ends[2];
    if (pipe(ends) != 0) {
        return;
    }
    std::vector<std::string> words = {"Xvfb",      "-displayfd", std::to_string(ends[1]),
                                      "-screen",   "0",          screen,
                                      "-nolisten", "tcp",        "-noreset"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    process = fork();
    if (process == 0) {
        close(ends[0]);
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
        execvp("Xvfb", argv.data());
        _exit(127);
    }
    close(ends[1]);
    const std::string number = process > 0 ? readNumber(ends[0]) : "";
    close(ends[0]);
    if (!number.empty()) {
        name = ":" + number;
    }
}

XvfbServer::~XvfbServer() {
    if (process > 0) {
        kill(process, SIGTERM);
        waitpid(process, nullptr, 0);
    }
}
