#include "AudioFile.h"
#include "SndfileLibrary.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <mutex>
#include <vector>

namespace {

// An open file keeps the library loaded until it is closed.
struct SndfileCloser {
    // Empty in the null handles openAudio() returns on failure; unique_ptr does not call its
    // deleter for a null pointer, so the empty library is not touched.
    std::shared_ptr<const SndfileLibrary> library;
    void operator()(SNDFILE* file) const { library->close(file); }
};
using SndfileHandle = std::unique_ptr<SNDFILE, SndfileCloser>;

// libmpg123, which decodes MP3 for libsndfile, writes notes of its own in English on a damaged
// file straight to the standard error ("Warning: Xing stream size off by more than 1%…"), and
// neither library can be told not to. While one of their calls runs, the standard error goes
// nowhere: the program says what is wrong in its own words. Each call is short (a block of
// samples), so that the program's own messages, written between them, still get through.
class QuietLibraries {
public:
    QuietLibraries() {
        const std::lock_guard lock(s_mutex);
        if (s_depth++ == 0) {
            s_saved = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
            const int nowhere = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
            if (s_saved >= 0 && nowhere >= 0) {
                ::dup2(nowhere, STDERR_FILENO);
            }
            if (nowhere >= 0) {
                ::close(nowhere);
            }
        }
    }
    ~QuietLibraries() {
        const std::lock_guard lock(s_mutex);
        if (--s_depth == 0 && s_saved >= 0) {
            ::dup2(s_saved, STDERR_FILENO);
            ::close(s_saved);
            s_saved = -1;
        }
    }
    QuietLibraries(const QuietLibraries&) = delete;
    QuietLibraries& operator=(const QuietLibraries&) = delete;

private:
    static inline std::mutex s_mutex;
    static inline int s_depth = 0;
    static inline int s_saved = -1;
};

constexpr sf_count_t BlockFrames = 16384;

// Up to `frames` frames into `into`; what the decoder gave (0 at the end or on an error).
sf_count_t readBlock(const SndfileLibrary& sndfile, SNDFILE* file, float* into, sf_count_t frames) {
    const QuietLibraries quiet;
    return sndfile.readFloat(file, into, frames);
}

QString failure(const QString& path, const QString& reason) {
    return QStringLiteral("Не удалось прочитать музыку %1: %2").arg(path, reason);
}

QString reasonOf(int sfError) {
    switch (sfError) {
    case SF_ERR_UNRECOGNISED_FORMAT:
        return QStringLiteral("это не звуковой файл известного вида");
    case SF_ERR_MALFORMED_FILE:
        return QStringLiteral("файл повреждён");
    case SF_ERR_UNSUPPORTED_ENCODING:
        return QStringLiteral("такой способ записи звука не поддерживается");
    default:
        return QStringLiteral("файл не читается");
    }
}

// Opens the file for libsndfile after making sure it is a regular file: a named pipe or a device
// would hold the reader up or do something on being opened, so neither is ever opened.
SndfileHandle openAudio(const QString& path, SF_INFO* info, QString* error) {
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    if (::stat(name.constData(), &st) != 0) {
        *error = failure(path, QStringLiteral("файла нет"));
        return nullptr;
    }
    if (!S_ISREG(st.st_mode)) {
        *error = failure(path, QStringLiteral("не обычный файл"));
        return nullptr;
    }
    // Non-blocking, and looked at once more after opening, in case the name was replaced by
    // something else in between.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        *error = failure(path, QStringLiteral("файл не открывается"));
        return nullptr;
    }
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        *error = failure(path, QStringLiteral("не обычный файл"));
        return nullptr;
    }
    QString problem;
    std::shared_ptr<const SndfileLibrary> library = SndfileLibrary::load(&problem);
    if (!library) {
        ::close(fd);
        *error = failure(path, problem);
        return nullptr;
    }
    *info = SF_INFO{};
    SndfileHandle file(nullptr, SndfileCloser{library});
    {
        const QuietLibraries quiet;
        file.reset(library->openFd(fd, SFM_READ, info, SF_TRUE));
    }
    if (!file) {
        *error = failure(path, reasonOf(library->error(nullptr)));
        return nullptr;
    }
    if (info->samplerate <= 0 || info->channels <= 0) {
        *error = failure(path, QStringLiteral("файл повреждён"));
        return nullptr;
    }
    return file;
}

} // namespace

std::vector<float> mixedDown(const float* samples, std::size_t frames, int channels) {
    if (channels <= 1) {
        return std::vector<float>(samples, samples + frames);
    }
    std::vector<float> out(frames, 0.0f);
    const float share = 1.0f / float(channels);
    for (std::size_t k = 0; k < frames; ++k) {
        float sum = 0.0f;
        for (int c = 0; c < channels; ++c) {
            sum += samples[k * size_t(channels) + size_t(c)];
        }
        out[k] = sum * share;
    }
    return out;
}

namespace {

// The header's length holds when the decoder, set a little before it, gives exactly the frames
// up to it. A file cut short promises more than it holds, and some containers know no length.
bool endsWhereItsHeaderSays(const SndfileLibrary& sndfile, SNDFILE* file, const SF_INFO& info) {
    constexpr sf_count_t Tail = 1024;
    if (!info.seekable || info.frames <= Tail || info.frames == SF_COUNT_MAX) {
        return false;
    }
    {
        const QuietLibraries quiet;
        if (sndfile.seek(file, info.frames - Tail, SEEK_SET) != info.frames - Tail) {
            return false;
        }
    }
    std::vector<float> block(size_t(Tail + 1) * size_t(info.channels));
    sf_count_t got = 0;
    while (got <= Tail) {
        const sf_count_t more =
            readBlock(sndfile, file, block.data() + got * info.channels, Tail + 1 - got);
        if (more <= 0) {
            break;
        }
        got += more;
    }
    return got == Tail;
}

// The frames the decoder gives from the start, as decodeAudio() reads them.
sf_count_t decodableFrames(const SndfileLibrary& sndfile, SNDFILE* file, int channels) {
    std::vector<float> block(size_t(BlockFrames) * size_t(channels));
    sf_count_t frames = 0;
    for (sf_count_t got; (got = readBlock(sndfile, file, block.data(), BlockFrames)) > 0;) {
        frames += got;
    }
    return frames;
}

} // namespace

std::vector<float> DecodedAudio::mono() const {
    return mixedDown(samples.data(), size_t(frames()), channels);
}

std::optional<AudioInfo> readAudioInfo(const QString& path, QString* error) {
    SF_INFO info;
    SndfileHandle file = openAudio(path, &info, error);
    if (!file) {
        return std::nullopt;
    }
    sf_count_t frames = info.frames;
    if (!endsWhereItsHeaderSays(*file.get_deleter().library, file.get(), info)) {
        // Counted from the start, as the windows decode it, on a file opened afresh: a decoder
        // that was set past the end of a cut file may not come back.
        file = openAudio(path, &info, error);
        if (!file) {
            return std::nullopt;
        }
        frames = decodableFrames(*file.get_deleter().library, file.get(), info.channels);
    }
    if (frames <= 0) {
        *error = failure(path, QStringLiteral("в нём нет звука"));
        return std::nullopt;
    }
    return AudioInfo{frames * 1000 / info.samplerate, info.samplerate, info.channels};
}

bool decodeAudioInto(const QString& path, AudioBlockSink& sink, const std::atomic<bool>* cancel,
                     QString* error) {
    SF_INFO info;
    const SndfileHandle file = openAudio(path, &info, error);
    if (!file) {
        return false;
    }
    const SndfileLibrary& sndfile = *file.get_deleter().library;
    // The header's length is a hint only (some containers do not know it, a cut file is
    // shorter): the samples are read until the decoder has no more.
    constexpr sf_count_t MaxHintFrames = sf_count_t(48000) * 60 * 60;
    sink.begin(info.samplerate, info.channels,
               info.frames > 0 && info.frames <= MaxHintFrames ? qint64(info.frames) : 0);
    std::vector<float> block(size_t(BlockFrames) * size_t(info.channels));
    qint64 decoded = 0;
    for (;;) {
        if (cancel && cancel->load(std::memory_order_relaxed)) {
            error->clear();
            return false;
        }
        const sf_count_t got = readBlock(sndfile, file.get(), block.data(), BlockFrames);
        if (got <= 0) {
            break;
        }
        sink.take(block.data(), qint64(got));
        decoded += qint64(got);
    }
    const int sfError = sndfile.error(file.get());
    if (sfError != SF_ERR_NO_ERROR && decoded == 0) {
        *error = failure(path, reasonOf(sfError));
        return false;
    }
    if (decoded == 0) {
        *error = failure(path, QStringLiteral("в нём нет звука"));
        return false;
    }
    return true;
}

std::optional<DecodedAudio> decodeAudio(const QString& path, const std::atomic<bool>* cancel,
                                        QString* error) {
    struct Whole final : AudioBlockSink {
        DecodedAudio audio;
        void begin(int sampleRate, int channels, qint64 framesHint) override {
            audio.sampleRate = sampleRate;
            audio.channels = channels;
            audio.samples.reserve(size_t(framesHint) * size_t(channels));
        }
        void take(const float* samples, qint64 frames) override {
            audio.samples.insert(audio.samples.end(), samples, samples + frames * audio.channels);
        }
    } whole;
    if (!decodeAudioInto(path, whole, cancel, error)) {
        return std::nullopt;
    }
    return std::move(whole.audio);
}
