#include "AnimationCommand.h"

#include "AnimationFormats.h"
#include "CliSupport.h"
#include "MainModule.h"
#include "ProjectDocument.h"
#include "ShowExport.h"
#include "StopSignals.h"

#include <QEventLoop>
#include <QTextStream>
#include <QTimer>

#include <unistd.h>

namespace {

// Between two slices of the export the loop takes Ctrl+C and the progress line is rewritten.
constexpr std::chrono::milliseconds Slice{50};

int usage(const QString& why) {
    return cli::usageError(QStringLiteral("render"), why);
}

int refuse(QTextStream& err, const QString& why) {
    err << "lumivor: " << QString(why).replace(u'\n', u' ') << "\n";
    return cli::Refused;
}

// A whole number typed for an option, or `fallback` when the option was not given.
std::optional<int> wholeNumber(const QString& text, int fallback) {
    if (text.isEmpty()) {
        return fallback;
    }
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

// The frame count on one line of a terminal, rewritten in place; nothing when stderr is a file
// or a pipe, where a script reads it.
class Progress {
public:
    Progress() : m_shown(::isatty(STDERR_FILENO) == 1) {}
    void show(int done, int total) {
        if (m_shown) {
            m_err << QStringLiteral("\rкадр %1 из %2").arg(done).arg(total);
            m_err.flush();
        }
    }
    // Ends the line, so that what follows starts on a line of its own.
    void end() {
        if (m_shown) {
            m_err << "\n";
            m_err.flush();
        }
    }

private:
    bool m_shown;
    QTextStream m_err{stderr};
};

} // namespace

int runAnimationRender(const AnimationRequest& request, QTextStream& out, QTextStream& err) {
    if (!animationFormatOf(request.output)) {
        return usage(QStringLiteral("с проектом имя файла после -o должно оканчиваться на .gif "
                                    "или .mp4"));
    }
    ExportSettings settings;
    const std::optional<int> interval = wholeNumber(request.interval, settings.interval);
    const std::optional<int> from = wholeNumber(request.from, 1);
    const std::optional<int> to = wholeNumber(request.to, 0);
    if (!interval || *interval < ExportSettings::MinInterval ||
        *interval > ExportSettings::MaxInterval || *interval % ExportSettings::IntervalStep != 0) {
        return usage(QStringLiteral("--interval: время кадра должно быть от 50 до 1000 мс с "
                                    "шагом 50 мс"));
    }
    if (!from || *from < 1 || !to || (!request.to.isEmpty() && *to < 1)) {
        return usage(QStringLiteral("--from и --to: нужен номер кадра от 1"));
    }
    if (!request.to.isEmpty() && *from > *to) {
        return usage(QStringLiteral("--from и --to: первый кадр не может быть больше последнего"));
    }
    settings.interval = *interval;
    settings.from = *from;
    settings.to = *to;
    settings.grid = request.grid;

    MainModule state;
    ProjectDocument project(state);
    QString error;
    QString notice;
    if (!project.open(request.project, &error, &notice)) {
        return refuse(err, error);
    }
    const std::optional<Scene> scene = readSceneFile(request.scene, &error);
    if (!scene) {
        return refuse(err, error);
    }
    const std::optional<QImage> picture = cli::scenePicture(request.picture, request.scene, &error);
    if (!picture) {
        return refuse(err, error);
    }
    const QString problem = ShowExport::checkSettings(settings, state.TrackFrames);
    if (!problem.isEmpty()) {
        return refuse(err, problem);
    }
    // The project's music goes into a video; a damaged sidecar or missing music is told and the
    // video made without it, as the project itself opens without it.
    if (!notice.isEmpty()) {
        err << "lumivor: " << notice.replace(u'\n', u' ') << "\n";
    }
    // Music the encoder cannot read leaves the video silent, and is told.
    QString silent;
    const std::unique_ptr<FrameEncoder> encoder = makeAnimationEncoder(
        request.output, &error, project.music().music(), settings.from, &silent);
    if (!encoder) {
        return refuse(err, error);
    }
    if (!silent.isEmpty()) {
        err << "lumivor: " << silent.replace(u'\n', u' ') << "\n";
    }

    ShowExport show(state, *scene, *picture, settings, *encoder);
    if (!show.start()) {
        return refuse(err, show.errorText());
    }
    StopSignals stopSignals;
    QEventLoop loop;
    QTimer slices;
    Progress progress;
    QObject::connect(&slices, &QTimer::timeout, &loop, [&] {
        if (show.runFor(Slice) != ShowExport::State::Running) {
            loop.quit();
        }
        progress.show(show.framesDone(), show.frameCount());
    });
    QObject::connect(&stopSignals, &StopSignals::stopRequested, &loop, [&] {
        show.cancel();
        loop.quit();
    });
    slices.start(0);
    loop.exec();
    progress.end();
    switch (show.state()) {
    case ShowExport::State::Done:
        out << request.output << "\n";
        return 0;
    case ShowExport::State::Cancelled:
        return refuse(err, QStringLiteral("экспорт прерван, файл не записан"));
    default:
        return refuse(err, show.errorText());
    }
}
