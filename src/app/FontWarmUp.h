#pragma once

#include <thread>

// Reads the system's font configuration on a thread of its own while the application connects to
// the display: fontconfig's first use (its XML files parsed, its caches mapped) would otherwise
// cost the window's thread some 10 ms before the first text can be measured. fontconfig is
// thread-safe, and Qt's own first call then finds the configuration loaded.
class FontWarmUp {
public:
    FontWarmUp();
    ~FontWarmUp();
    FontWarmUp(const FontWarmUp&) = delete;
    FontWarmUp& operator=(const FontWarmUp&) = delete;

private:
    std::thread m_thread;
};
