/*
 * Keeps a process-wide table of weak references to decoded music, keyed by path and stamped with
 * the file's size and modification time: a caller gets the living samples while both still match,
 * and otherwise a fresh decode replaces the entry.
 */
#include "SharedAudio.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHash>

#include <mutex>

namespace {

struct Held {
    std::weak_ptr<const DecodedAudio> audio;
    qint64 size = -1;
    QDateTime modified;
};

std::mutex heldMutex;
QHash<QString, Held> held;

} // namespace

std::shared_ptr<const DecodedAudio> decodeShared(const QString& path,
                                                 const std::atomic<bool>* cancel, QString* error) {
    // The stamp is taken before decoding, so samples of a file that changes meanwhile are stored
    // under the old stamp and miss next time.
    const QFileInfo info(path);
    const qint64 size = info.size();
    const QDateTime modified = info.lastModified();
    {
        const std::lock_guard lock(heldMutex);
        const auto found = held.constFind(path);
        if (found != held.cend() && found->size == size && found->modified == modified) {
            if (std::shared_ptr<const DecodedAudio> audio = found->audio.lock()) {
                return audio;
            }
        }
    }
    // Two callers asking at once may both decode; the later one's samples are kept, which is
    // harmless and keeps the lock off the long decode.
    std::optional<DecodedAudio> decoded = decodeAudio(path, cancel, error);
    if (!decoded) {
        return nullptr;
    }
    auto audio = std::make_shared<const DecodedAudio>(std::move(*decoded));
    const std::lock_guard lock(heldMutex);
    // Entries whose samples are gone are dropped before each insertion; erase() already returns
    // the next iterator.
    for (auto it = held.begin(); it != held.end();) {
        it = it->audio.expired() ? held.erase(it) : std::next(it);
    }
    held.insert(path, Held{audio, size, modified});
    return audio;
}
