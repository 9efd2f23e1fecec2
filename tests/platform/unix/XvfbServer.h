#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

// An X server of a test's own, on a display number that the server picks itself, for as long as
// the object lives: what a test sets on it, such as the root's properties and the monitors, is
// seen by nobody else.
class XvfbServer {
public:
    // Starts Xvfb with one screen of the given size and depth ("1280x1024x24") and any further
    // arguments, and waits until it takes connections.
    explicit XvfbServer(const std::string& screen, const std::vector<std::string>& arguments = {});
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    // ":N", or empty where the server could not start.
    std::string name;
    pid_t process = -1;
};
