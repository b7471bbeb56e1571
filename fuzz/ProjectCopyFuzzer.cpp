// Feeds arbitrary bytes to the reader of a project's recovery copy. A copy it accepts must read
// back the same after it is written again, its sidecar whole; one it refuses must say why.
#include "ProjectCopy.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QString error;
    const std::optional<ProjectCopy> copy = decodeProjectCopy(bytes, &error);
    if (!copy) {
        if (error.isEmpty()) {
            std::abort();
        }
        return 0;
    }
    QString again;
    const std::optional<ProjectCopy> reread = decodeProjectCopy(encodeProjectCopy(*copy), &again);
    if (!reread || encodeProject(reread->project) != encodeProject(copy->project) ||
        !(reread->sidecar == copy->sidecar)) {
        std::abort();
    }
    return 0;
}
