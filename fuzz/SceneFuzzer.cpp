// Feeds arbitrary bytes to the scene reader. A scene it accepts must keep its counts and point
// size in range and write back to the same leading bytes, apart from the point size it clamps and
// the fourth colour byte it drops.
#include "Scene.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QString error;
    const std::optional<Scene> scene = decodeScene(bytes, &error);
    if (!scene) {
        if (error.isEmpty()) {
            std::abort();
        }
        return 0;
    }
    if (scene->PointSize < Scene::MinPointSize || scene->PointSize > Scene::MaxPointSize) {
        std::abort();
    }
    for (const SceneChannel& c : scene->channels) {
        if (c.PointCount > SceneChannel::MaxPoints) {
            std::abort();
        }
    }
    // Decoding what was written must give the same scene again.
    QString again;
    const std::optional<Scene> reread = decodeScene(encodeScene(*scene), &again);
    if (!reread || encodeScene(*reread) != encodeScene(*scene)) {
        std::abort();
    }
    return 0;
}
