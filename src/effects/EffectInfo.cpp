/*
 * Reads each given path in turn and writes its type, channels, gradations and frames to one
 * stream, failures to the other. A failed file does not stop the run; it only turns the returned
 * status to 1, which later good files do not reset.
 */
#include "EffectInfo.h"

#include "NumberText.h"

#include <QTextStream>

QStringList effectParameterLines(int channels, bool controller, int frames) {
    return {QStringLiteral("Каналов:") + signedNumber(channels),
            QStringLiteral("Градаций яркости:") + signedNumber(controller ? 16 : 2),
            QStringLiteral("Кадров:") + signedNumber(frames)};
}

int printEffectInfo(const QStringList& paths, QTextStream& out, QTextStream& err) {
    int status = 0;
    for (const QString& path : paths) {
        QString error;
        const std::optional<Effect> effect = readEffectFile(path, &error);
        if (!effect) {
            // Line breaks inside the reason become spaces, so one refused file stays one line on
            // `err`.
            err << "lumivor: " << QString(error).replace(u'\n', u' ') << "\n";
            status = 1;
            continue;
        }
        if (paths.size() > 1) {
            out << path << ":\n";
        }
        out << QStringLiteral("Тип:") << signedNumber(effect->EffectType()) << "\n";
        for (const QString& line : effectParameterLines(
                 effect->ChannelCount(), effect->IsController(), effect->FrameCount())) {
            out << line << "\n";
        }
    }
    out.flush();
    err.flush();
    return status;
}
