#include "SceneDocument.h"

#include "FileIo.h"
#include "PictureFile.h"
#include "SceneSteps.h"

#include <algorithm>

// Members initialise in declaration order: m_scene must stay ahead of m_surface, which takes its
// first fill colour from it, and both ahead of m_renderer, which is built over them.
SceneDocument::SceneDocument(QObject* parent)
    : Document(UndoLimit, parent),
      m_surface(QSize(SceneRenderer::Width, SceneRenderer::Height), toRgb(m_scene.BackgroundColor)),
      m_renderer(m_scene, m_surface) {
    connect(this, &Document::cleanChanged, this, &SceneDocument::changed);
}

void SceneDocument::newScene() {
    clearSteps();
    // An empty history keeps its clean state through a clear: a restored copy's changed mark
    // would stick to the next new or opened scene.
    setClean();
    // The grid goes with the drawing and comes back with the next full repaint.
    m_surface.clear();
    // Only the points go: channel colours, point size and background colour carry over into the
    // new scene.
    m_scene.clearPoints();
    m_title = Title;
    emit changed();
}

bool SceneDocument::save(const QString& path, QString* error) {
    if (!writeSceneFile(path, m_scene, error)) {
        return false;
    }
    // The title is set before setClean, because cleanChanged is forwarded as changed and a
    // listener should then find the new path.
    m_title = Title + u':' + path;
    setClean();
    emit changed();
    return true;
}

bool SceneDocument::open(const QString& path, QString* error) {
    std::optional<Scene> loaded = readSceneFile(path, error);
    if (!loaded) {
        return false;
    }
    clearSteps();
    setClean();
    show(*loaded, Title + u':' + path);
    return true;
}

bool SceneDocument::restore(const QByteArray& bytes, const QString& original, QString* error) {
    std::optional<Scene> read = decodeScene(bytes, error);
    if (!read) {
        return false;
    }
    clearSteps();
    // No state of the history matches what the file holds.
    forgetClean();
    show(*read, original.isEmpty() ? Title : Title + u':' + original);
    return true;
}

// The path is kept only inside the title: with ":dir/a" after Title this returns "dir/a", and a
// bare Title gives an empty string.
QString SceneDocument::fileName() const {
    const QString named = Title + u':';
    return m_title.startsWith(named) ? m_title.mid(named.size()) : QString();
}

void SceneDocument::show(const Scene& scene, const QString& title) {
    m_title = title;
    m_scene = scene;
    m_surface.setFillColor(toRgb(m_scene.BackgroundColor));
    if (m_renderer.GridOn) {
        m_renderer.DrawGrid();
    }
    m_renderer.pointPasses();
    CurrentChanel = 0;
    m_renderer.ColorDetect();
    emit changed();
}

bool SceneDocument::showPicture(QString* error) {
    if (const QString kind = notRegularFile(BackPicturePath); !kind.isEmpty()) {
        *error = QStringLiteral("Не удалось загрузить картинку %1: %2.").arg(BackPicturePath, kind);
        return false;
    }
    const PictureReading reading = readPictureFile(BackPicturePath);
    if (reading.picture.isNull()) {
        *error = QStringLiteral("Не удалось загрузить картинку %1: %2.")
                     .arg(BackPicturePath, reading.detail);
        return false;
    }
    m_surface.setPicture(reading.picture);
    return true;
}

bool SceneDocument::loadBackgroundFile(const QString& path, QString* error) {
    // A picture that cannot be read does not become the one to show again later.
    const QString previous = BackPicturePath;
    // showPicture takes its path from this member, so the new one must be in place before the
    // call.
    BackPicturePath = path;
    if (!showPicture(error)) {
        BackPicturePath = previous;
        return false;
    }
    m_renderer.Redraw();
    emit changed();
    return true;
}

SceneDocument::PictureToggle SceneDocument::togglePicture(QString* error) {
    if (PictureShown) {
        PictureShown = false;
        m_surface.removePicture();
        m_renderer.Redraw();
        emit changed();
        return PictureToggle::Done;
    }
    // The flag turns true before the path is tried and stays so on NotChosen and Unreadable, so
    // the next call takes the hiding branch.
    PictureShown = true;
    if (BackPicturePath.isEmpty()) {
        return PictureToggle::NotChosen;
    }
    if (!showPicture(error)) {
        return PictureToggle::Unreadable;
    }
    m_renderer.Redraw();
    emit changed();
    return PictureToggle::Done;
}

void SceneDocument::setBackgroundColor(uint32_t color) {
    if (color != m_scene.BackgroundColor) {
        const uint32_t before = m_scene.BackgroundColor;
        const uint32_t after = color;
        push(new BackgroundColorStep(*this, before, after));
    }
}

// The scene keeps 0x00BBGGRR for the file while the surface takes a QRgb: 0x002CF9 becomes
// 0xFFF92C00.
void SceneDocument::putBackgroundColor(uint32_t color) {
    m_scene.BackgroundColor = color;
    m_surface.setFillColor(toRgb(color));
    m_renderer.Redraw();
    emit changed();
}

void SceneDocument::setGridColor(uint32_t color) {
    m_renderer.GridColor = color;
    m_renderer.Redraw();
    emit changed();
}

void SceneDocument::toggleGrid() {
    m_renderer.GridOn = !m_renderer.GridOn;
    m_renderer.Redraw();
    emit changed();
}

// The index must be 0..15: placePoint later uses it on the channel array without a check.
void SceneDocument::selectChannel(int channel) {
    CurrentChanel = static_cast<uint8_t>(channel);
    emit changed();
}

void SceneDocument::setChannelColor(int channel, uint32_t color) {
    const uint32_t before = m_scene.channels[channel].BaseColor;
    const uint32_t after = color;
    if (after == before) {
        // Nothing to undo, but the points are shown in their colours again all the same.
        putChannelColor(channel, after);
        return;
    }
    push(new ChannelColorStep(*this, channel, before, after));
}

void SceneDocument::putChannelColor(int channel, uint32_t color) {
    m_scene.channels[channel].BaseColor = color;
    // Over whatever a player left on the surface, without clearing it or the grid.
    m_renderer.pointPasses();
    m_renderer.ColorDetect();
    emit changed();
}

bool SceneDocument::placePoint(QPoint at) {
    if (DrawLocked) {
        return true;
    }
    const int channel = CurrentChanel;
    const SceneChannel& c = m_scene.channels[channel];
    if (c.PointCount >= SceneChannel::MaxPoints) {
        return false;
    }
    // The slot may hold what a loaded file left above the count: undo puts that back.
    const int slot = c.PointCount + 1;
    // With 3 points held the next slot is 4; the check above keeps it at 254 or less, inside the
    // arrays.
    const QPoint old(c.PointX[slot], c.PointY[slot]);
    push(new PointStep(*this, channel, slot, old, at));
    return true;
}

// The count is set back to slot - 1 so that addPoint lands on exactly this slot: for slot 4 it
// becomes 3, and addPoint raises it to 4. A first run and a redo thus end alike.
void SceneDocument::putPoint(int channel, int slot, QPoint at) {
    SceneChannel& c = m_scene.channels[channel];
    c.PointCount = static_cast<uint8_t>(slot - 1);
    m_scene.addPoint(channel, at);
    m_surface.dot(at, m_scene.PointSize, toRgb(c.BaseColor));
    emit changed();
}

// Fits only the channel's newest point, as the count drops to slot - 1 and later points would fall
// out of it; undoing in reverse order keeps to that.
void SceneDocument::takePoint(int channel, int slot, QPoint old) {
    SceneChannel& c = m_scene.channels[channel];
    c.PointX[slot] = static_cast<int16_t>(old.x());
    c.PointY[slot] = static_cast<int16_t>(old.y());
    c.PointCount = static_cast<uint8_t>(slot - 1);
    // A dot drawn over others cannot be lifted off them: the whole scene is drawn again.
    m_renderer.Redraw();
    emit changed();
}

void SceneDocument::toggleLock() {
    DrawLocked = !DrawLocked;
    emit changed();
}

void SceneDocument::startPointSizeDrag() {
    ++m_sizeDrag;
}

void SceneDocument::setPointSize(int size, bool dragging) {
    // A size of 40 becomes 30, and when 30 is already held no step follows. After the clamp the
    // cast to 16 bits loses nothing.
    const auto after =
        static_cast<int16_t>(std::clamp<int>(size, Scene::MinPointSize, Scene::MaxPointSize));
    if (after == m_scene.PointSize) {
        return;
    }
    if (!dragging) {
        ++m_sizeDrag;
    }
    push(new PointSizeStep(*this, m_scene.PointSize, after, m_sizeDrag));
}

void SceneDocument::putPointSize(int16_t size) {
    m_scene.PointSize = size;
    m_renderer.Redraw();
    emit changed();
}
