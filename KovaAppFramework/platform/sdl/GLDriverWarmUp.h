#pragma once
// The OpenGL driver loaded ahead of the first window. Loading the driver is
// the longest step of making the window (a software driver brings a whole
// compiler with it, whose libraries must be mapped and relocated). A thread
// loads it through an X connection of its own while SDL starts and the
// program reads its data; the window's own load then finds the libraries in
// memory.

#include <thread>

namespace Kova {

class GLDriverWarmUp {
public:
    /// Starts the thread (on the main thread, before any other use of X);
    /// throws std::system_error when no thread can start.
    GLDriverWarmUp();
    /// Waits for the thread and closes its connection. The driver stays in
    /// memory as long as the window's own connection uses it.
    ~GLDriverWarmUp();
    GLDriverWarmUp(const GLDriverWarmUp&) = delete;
    GLDriverWarmUp& operator=(const GLDriverWarmUp&) = delete;

private:
    void* mDisplay = nullptr; ///< the thread's X connection (set by the thread)
    std::thread mThread;
};

} // namespace Kova
