// Feeds arbitrary bytes to the effect reader. Whatever it accepts must be a valid effect that
// writes back to the same leading bytes.
#include "Effect.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QString error;
    const std::optional<Effect> effect = decodeEffect(bytes, &error);
    if (!effect) {
        if (error.isEmpty()) {
            std::abort(); // a refusal must say why
        }
        return 0;
    }
    const QByteArray written = encodeEffect(*effect);
    if (!bytes.startsWith(written)) {
        std::abort();
    }
    return 0;
}
