#include "FileIo.h"
#include "ProjectFile.h"

#include <QFileInfo>

#include <array>

namespace {

struct KindName {
    const char* suffix;
    const char* noun; // as it follows "файл"
};

// The endings the program writes or takes, by the noun its messages use for them.
constexpr std::array<KindName, 13> Endings{{
    {"prj", "проекта"},
    {"eff", "эффекта"},
    {"scn", "сцены"},
    {"bin", "прошивки"},
    {"lumivor", "дополнений проекта"},
    {"gif", "анимации"},
    {"mp4", "видео"},
    {"png", "картинки"},
    {"jpg", "картинки"},
    {"jpeg", "картинки"},
    {"bmp", "картинки"},
    {"wav", "музыки"},
    {"mp3", "музыки"},
}};

// The kinds whose readers ask: files a user names by hand, where another kind is an easy slip.
bool asked(const QString& kind) {
    return kind == QStringLiteral("проекта") || kind == QStringLiteral("эффекта") ||
           kind == QStringLiteral("сцены") || kind == QStringLiteral("расписания");
}

QString kindByEnding(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    for (const KindName& k : Endings) {
        if (suffix == QLatin1String(k.suffix)) {
            return QString::fromUtf8(k.noun);
        }
    }
    return {};
}

// What the bytes are, told by their shape alone: an effect's header that agrees with its size,
// a scene's fixed size, a project's lines, a picture's signature. Empty when none fits.
QString kindByContents(const QByteArray& bytes) {
    constexpr qsizetype SceneBytes = 16406;
    if (bytes.size() >= 3) {
        const auto type = static_cast<uint8_t>(bytes[0]);
        const int frames = static_cast<uint8_t>(bytes[1]) | (static_cast<uint8_t>(bytes[2]) << 8);
        if (type <= 3 && frames >= 1 && frames <= 32000 && bytes.size() == 3 + 16 * frames) {
            return QStringLiteral("эффекта");
        }
    }
    if (bytes.size() == SceneBytes) {
        return QStringLiteral("сцены");
    }
    for (const char* signature : {"\x89PNG", "\xFF\xD8\xFF", "BM", "GIF8"}) {
        if (bytes.startsWith(signature)) {
            return QStringLiteral("картинки");
        }
    }
    QString ignored;
    if (decodeProject(bytes, &ignored)) {
        return QStringLiteral("проекта");
    }
    return {};
}

} // namespace

QString wrongKindText(const QString& path, const QByteArray* bytes, const QString& kind) {
    if (!asked(kind)) {
        return {};
    }
    const QString is = bytes ? kindByContents(*bytes) : kindByEnding(path);
    if (is.isEmpty() || is == kind) {
        return {};
    }
    return QStringLiteral("%1 — это файл %2, а нужен файл %3").arg(path, is, kind);
}
