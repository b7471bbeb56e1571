#pragma once

#include <QString>

#include <memory>

#include <sndfile.h>

// libsndfile and the codecs behind it (FLAC, Vorbis, Opus, MP3: some 1 MB of libraries) are
// loaded only while a music file is open, and let go when the last one is closed: a start that
// finds its waveform and beats in the cache never loads them, and decoded music keeps none.
class SndfileLibrary {
public:
    // The library, loaded now or shared with the files open already; none, with `problem` saying
    // why, when it cannot be loaded.
    static std::shared_ptr<const SndfileLibrary> load(QString* problem);
    ~SndfileLibrary();
    SndfileLibrary(const SndfileLibrary&) = delete;
    SndfileLibrary& operator=(const SndfileLibrary&) = delete;

    decltype(&sf_open_fd) openFd = nullptr;
    decltype(&sf_close) close = nullptr;
    decltype(&sf_readf_float) readFloat = nullptr;
    decltype(&sf_seek) seek = nullptr;
    decltype(&sf_error) error = nullptr;

private:
    explicit SndfileLibrary(void* handle) : m_handle(handle) {}
    void* m_handle;
};
