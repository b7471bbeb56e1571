#include "FseqFile.h"

#include <zstd.h>

#include <algorithm>

namespace {

constexpr int HeaderSize = 32;
constexpr int BlockEntrySize = 8;
// A version 2.0 header counts its compression blocks in one byte.
constexpr uint32_t MostBlocks = 255;
constexpr uint32_t BlockSeconds = 2;

void putU16(QByteArray& bytes, int at, uint32_t value) {
    bytes[at] = static_cast<char>(value & 0xFF);
    bytes[at + 1] = static_cast<char>((value >> 8) & 0xFF);
}

void putU32(QByteArray& bytes, int at, uint32_t value) {
    putU16(bytes, at, value & 0xFFFF);
    putU16(bytes, at + 2, value >> 16);
}

void putU64(QByteArray& bytes, int at, uint64_t value) {
    putU32(bytes, at, static_cast<uint32_t>(value & 0xFFFFFFFFU));
    putU32(bytes, at + 4, static_cast<uint32_t>(value >> 32));
}

uint32_t u16At(const QByteArray& bytes, qsizetype at) {
    return static_cast<uint8_t>(bytes[at]) |
           static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 1])) << 8;
}

uint32_t u32At(const QByteArray& bytes, qsizetype at) {
    return u16At(bytes, at) | u16At(bytes, at + 2) << 16;
}

// A variable header: its length (with these four bytes), its two-letter code and its value,
// which players read as a C string.
QByteArray variable(const char* code, const QString& value) {
    const QByteArray text = value.toUtf8() + '\0';
    QByteArray bytes(4, '\0');
    putU16(bytes, 0, static_cast<uint32_t>(text.size() + 4));
    bytes[2] = code[0];
    bytes[3] = code[1];
    return bytes + text;
}

} // namespace

uint32_t fseqChannelsFor(int slotsUsed) {
    return (static_cast<uint32_t>(std::max(slotsUsed, 0)) + 3U) & ~3U;
}

uint32_t fseqFramesPerBlock(uint32_t frameCount, uint8_t stepMs) {
    const uint32_t fewSeconds =
        std::max<uint32_t>(1, BlockSeconds * 1000 / std::max<uint8_t>(stepMs, 1));
    const uint32_t fitting = (frameCount + MostBlocks - 1) / MostBlocks;
    return std::max(fewSeconds, fitting);
}

QByteArray fseqFileBytes(const FseqSequence& sequence, FseqCompression compression,
                         uint64_t uniqueId, QString* error) {
    const uint32_t frames = sequence.frameCount();
    const size_t frameBytes = sequence.channels;
    std::vector<QByteArray> blocks;
    std::vector<uint32_t> firstFrames;
    if (compression == FseqCompression::Zstd) {
        const uint32_t perBlock = fseqFramesPerBlock(frames, sequence.stepMs);
        for (uint32_t first = 0; first < frames; first += perBlock) {
            const size_t count = std::min(perBlock, frames - first);
            const uint8_t* source = sequence.data.data() + first * frameBytes;
            QByteArray block(static_cast<qsizetype>(ZSTD_compressBound(count * frameBytes)), '\0');
            const size_t size = ZSTD_compress(block.data(), static_cast<size_t>(block.size()),
                                              source, count * frameBytes, ZSTD_CLEVEL_DEFAULT);
            if (ZSTD_isError(size)) {
                *error = QStringLiteral("Не удалось сжать кадры: %1.")
                             .arg(QString::fromUtf8(ZSTD_getErrorName(size)));
                return {};
            }
            block.truncate(static_cast<qsizetype>(size));
            blocks.push_back(block);
            firstFrames.push_back(first);
        }
    }

    QByteArray variables;
    if (!sequence.media.isEmpty()) {
        variables += variable("mf", sequence.media);
    }
    variables += variable("sp", QStringLiteral("Lumivor"));
    const int headerLength = HeaderSize + static_cast<int>(blocks.size()) * BlockEntrySize;
    // Players take the channel data from a 4-byte boundary.
    const int dataOffset = (headerLength + static_cast<int>(variables.size()) + 3) & ~3;

    QByteArray bytes(headerLength, '\0');
    bytes.replace(0, 4, QByteArrayView("PSEQ", 4));
    putU16(bytes, 4, static_cast<uint32_t>(dataOffset));
    bytes[6] = 0; // minor version
    bytes[7] = 2; // major version
    putU16(bytes, 8, static_cast<uint32_t>(headerLength));
    putU32(bytes, 10, sequence.channels);
    putU32(bytes, 14, frames);
    bytes[18] = static_cast<char>(sequence.stepMs);
    bytes[19] = 0; // flags
    bytes[20] = static_cast<char>(compression == FseqCompression::Zstd ? 1 : 0);
    bytes[21] = static_cast<char>(blocks.size());
    bytes[22] = 0; // sparse ranges: the frame is the whole of the channels
    bytes[23] = 0;
    putU64(bytes, 24, uniqueId);
    for (size_t k = 0; k < blocks.size(); ++k) {
        const int at = HeaderSize + static_cast<int>(k) * BlockEntrySize;
        putU32(bytes, at, firstFrames[k]);
        putU32(bytes, at + 4, static_cast<uint32_t>(blocks[k].size()));
    }
    bytes += variables;
    bytes.append(dataOffset - bytes.size(), '\0');
    if (compression == FseqCompression::Zstd) {
        for (const QByteArray& block : blocks) {
            bytes += block;
        }
    } else {
        bytes.append(reinterpret_cast<const char*>(sequence.data.data()),
                     static_cast<qsizetype>(frames * frameBytes));
    }
    return bytes;
}

QString fseqCompressionName(int compressionType) {
    switch (compressionType) {
    case 0:
        return QStringLiteral("none");
    case 1:
        return QStringLiteral("zstd");
    case 2:
        return QStringLiteral("zlib");
    default:
        return QString::number(compressionType);
    }
}

std::optional<FseqInfo> readFseqInfo(const QByteArray& bytes, QString* error) {
    const auto damaged = [error](const QString& why) {
        *error = QStringLiteral("Файл FSEQ повреждён: %1.").arg(why);
        return std::nullopt;
    };
    if (bytes.size() < HeaderSize || !bytes.startsWith("PSEQ")) {
        *error = QStringLiteral("Это не файл FSEQ версии 2.");
        return std::nullopt;
    }
    FseqInfo info;
    info.minorVersion = static_cast<uint8_t>(bytes[6]);
    info.majorVersion = static_cast<uint8_t>(bytes[7]);
    if (info.majorVersion != 2) {
        *error = QStringLiteral("Файл FSEQ версии %1, а читается только версия 2.")
                     .arg(info.majorVersion);
        return std::nullopt;
    }
    const uint32_t dataOffset = u16At(bytes, 4);
    const uint32_t headerLength = u16At(bytes, 8);
    info.channels = u32At(bytes, 10);
    info.frames = u32At(bytes, 14);
    info.stepMs = static_cast<uint8_t>(bytes[18]);
    const auto typeByte = static_cast<uint8_t>(bytes[20]);
    info.compressionType = typeByte & 0x0F;
    info.blocks = info.compressionType == 0
                      ? 0
                      : static_cast<int>((typeByte & 0xF0U) << 4 | static_cast<uint8_t>(bytes[21]));
    const int sparseRanges = static_cast<uint8_t>(bytes[22]);
    if (headerLength <
            static_cast<uint32_t>(HeaderSize + info.blocks * BlockEntrySize + sparseRanges * 6) ||
        dataOffset < headerLength || dataOffset > static_cast<uint32_t>(bytes.size())) {
        return damaged(QStringLiteral("заголовок не сходится с длиной файла"));
    }
    // Two 32-bit counts multiplied, and up to 4095 32-bit lengths added, fit 64 unsigned bits.
    quint64 dataLength = 0;
    if (info.compressionType == 0) {
        dataLength = quint64(info.channels) * quint64(info.frames);
    } else {
        for (int k = 0; k < info.blocks; ++k) {
            dataLength += u32At(bytes, HeaderSize + k * BlockEntrySize + 4);
        }
    }
    if (dataLength > quint64(bytes.size()) - dataOffset) {
        return damaged(QStringLiteral("кадров меньше, чем сказано в заголовке"));
    }
    for (uint32_t at = headerLength; at + 4 <= dataOffset;) {
        const uint32_t length = u16At(bytes, at);
        if (length < 4 || at + length > dataOffset) {
            break;
        }
        if (bytes[at + 2] == 'm' && bytes[at + 3] == 'f') {
            QByteArray value = bytes.mid(at + 4, length - 4);
            info.media = QString::fromUtf8(value.left(value.indexOf('\0')));
        }
        at += length;
    }
    return info;
}
