// Feeds arbitrary bytes to the project reader. A project it accepts must fit the shared state's
// 8-bit counts and read back the same after it is written again.
#include "ProjectFile.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QString error;
    const std::optional<ProjectData> project = decodeProject(bytes, &error);
    if (!project) {
        if (error.isEmpty()) {
            std::abort();
        }
        return 0;
    }
    if (project->managerPaths.size() > 255 || project->trackPaths.size() > 255) {
        std::abort();
    }
    QString again;
    const std::optional<ProjectData> reread = decodeProject(encodeProject(*project), &again);
    if (!reread || !(*reread == *project)) {
        std::abort();
    }
    return 0;
}
