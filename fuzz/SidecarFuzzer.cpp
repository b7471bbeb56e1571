// Feeds arbitrary bytes to the project sidecar's reader. A sidecar it accepts must read back the
// same after it is written again, from the same folder, keys it does not know included; one it
// refuses must say why.
#include "ProjectSidecar.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString folder = QStringLiteral("/show/folder");
    QString error;
    const std::optional<ProjectSidecar> sidecar = decodeSidecar(bytes, folder, &error);
    if (!sidecar) {
        if (error.isEmpty()) {
            std::abort();
        }
        return 0;
    }
    QString again;
    const std::optional<ProjectSidecar> reread =
        decodeSidecar(encodeSidecar(*sidecar, folder), folder, &again);
    if (!reread || !(*reread == *sidecar)) {
        std::abort();
    }
    return 0;
}
