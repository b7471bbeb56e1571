// Feeds arbitrary bytes to the FSEQ header reader, which `info` runs on any file it is given. A
// header it accepts must agree with the file's length, and a refusal must say why.
#include "FseqFile.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QString error;
    const std::optional<FseqInfo> info = readFseqInfo(bytes, &error);
    if (!info) {
        if (error.isEmpty()) {
            std::abort();
        }
        return 0;
    }
    if (info->compressionType == 0 &&
        static_cast<qint64>(info->channels) * info->frames > bytes.size()) {
        std::abort();
    }
    return 0;
}
