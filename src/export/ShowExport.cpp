/*
 * Plays a track through a renderer into an encoder, one frame per step, as a small state machine.
 * Once start() has succeeded, step() or runFor() is called until the state is no longer Running;
 * each step pulls values from the stepper, draws them onto the shared surface and hands that image
 * to the encoder. Failure, completion and cancelling are final, and later steps just return the
 * state.
 */
#include "ShowExport.h"

#include "MainModule.h"

#include <algorithm>
#include <limits>

// The renderer is given this object's own scene and surface, which are declared before it and so
// are already constructed. An open end becomes the largest int, so that the position check in
// step() does not end the export first.
ShowExport::ShowExport(const MainModule& state, const Scene& scene, const QImage& picture,
                       const ExportSettings& settings, FrameEncoder& encoder)
    : m_settings(settings), m_trackFrames(state.TrackFrames),
      m_last(settings.to == 0 ? std::numeric_limits<int>::max() : settings.to), m_stepper(state),
      m_scene(scene),
      m_surface(QSize(SceneRenderer::Width, SceneRenderer::Height), toRgb(scene.BackgroundColor)),
      m_renderer(m_scene, m_surface), m_encoder(encoder) {
    if (!picture.isNull()) {
        m_surface.setPicture(picture);
    }
    m_renderer.GridOn = settings.grid;
    m_renderer.GridColor = settings.gridColor;
}

QString ShowExport::checkSettings(const ExportSettings& settings, int trackFrames) {
    if (trackFrames <= 0) {
        return QStringLiteral("Трек пуст и выводить нечего!");
    }
    if (settings.interval < ExportSettings::MinInterval ||
        settings.interval > ExportSettings::MaxInterval ||
        settings.interval % ExportSettings::IntervalStep != 0) {
        return QStringLiteral("Время кадра должно быть от 50 до 1000 мс с шагом 50 мс.");
    }
    // An end of 0 is resolved before the range check: with 40 track frames it becomes 40, so a
    // start of 41 is refused as lying past the end.
    const int to = settings.to == 0 ? trackFrames : settings.to;
    if (settings.from < 1 || to < settings.from || to > trackFrames) {
        return QStringLiteral("Кадры для экспорта должны лежать в пределах трека, с 1 по %1, и "
                              "первый не может быть больше последнего.")
            .arg(trackFrames);
    }
    return {};
}

bool ShowExport::start() {
    const QString problem = checkSettings(m_settings, m_trackFrames);
    if (!problem.isEmpty()) {
        fail(problem);
        return false;
    }
    // The scene starts as a full repaint shows it; every frame then redraws all points over it.
    m_renderer.Redraw();
    if (!m_encoder.open(m_surface.size(), m_settings.interval)) {
        m_state = State::Failed;
        m_error = m_encoder.errorText();
        return false;
    }
    return true;
}

// For errors that arise outside the encoder, which has to be told to drop its output. When the
// encoder itself reports the failure, its text is taken without this call.
ShowExport::State ShowExport::fail(const QString& why) {
    m_encoder.cancel();
    m_error = why;
    m_state = State::Failed;
    return m_state;
}

ShowExport::State ShowExport::complete() {
    if (!m_encoder.finish()) {
        m_error = m_encoder.errorText();
        m_state = State::Failed;
        return m_state;
    }
    m_state = State::Done;
    return m_state;
}

ShowExport::State ShowExport::step() {
    if (m_state != State::Running) {
        return m_state;
    }
    for (;;) {
        const TrackStepper::Step next = m_stepper.next();
        if (next.status == TrackStepper::Status::Error) {
            return fail(m_stepper.errorText());
        }
        if (next.status == TrackStepper::Status::End) {
            // The whole track asked for, or effects that have become shorter since the track was
            // added up: what there is makes the file.
            return complete();
        }
        // Frames before the start are still taken from the stepper, since it only moves forward,
        // but they are neither drawn nor encoded. With a start of 3, positions 1 and 2 are passed
        // over within the same call.
        if (++m_position < m_settings.from) {
            continue;
        }
        m_renderer.Rendering(next.values);
        std::vector<QRgb> lamps;
        // The colours passed as exact are those the renderer gives for this frame's levels, one
        // for each channel that has points.
        for (int c = 0; c < Scene::Channels; ++c) {
            if (m_scene.channels[c].PointCount > 0) {
                lamps.push_back(m_renderer.frameColor(c, next.values[c]));
            }
        }
        if (!m_encoder.addFrame(m_surface.image(), lamps)) {
            m_error = m_encoder.errorText();
            m_state = State::Failed;
            return m_state;
        }
        ++m_done;
        // A fixed end finishes the file in the same call as its last frame: from 3 to 5, the third
        // call returns Done. With an open end, a further call meets the end of the track and
        // finishes there.
        return m_position >= m_last ? complete() : m_state;
    }
}

int ShowExport::frameCount() const {
    const int last = m_settings.to == 0 ? m_trackFrames : m_settings.to;
    // From 3 to 5 gives 5 - 3 + 1 = 3. The count done takes over if an open-ended track yields
    // more frames than were added up.
    return std::max(last - m_settings.from + 1, m_done);
}

ShowExport::State ShowExport::runFor(std::chrono::milliseconds budget) {
    const auto end = std::chrono::steady_clock::now() + budget;
    // The step comes before the clock check, so even a zero budget makes progress, and a slow
    // frame can overrun the budget.
    while (step() == State::Running && std::chrono::steady_clock::now() < end) {
    }
    return m_state;
}

void ShowExport::cancel() {
    // A finished or failed export keeps its state and its encoder is left alone.
    if (m_state == State::Running) {
        m_encoder.cancel();
        m_state = State::Cancelled;
    }
}
