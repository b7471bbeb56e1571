/*
 * Carries the scene editor's commands from the question to the redrawn surface: it asks and
 * reports through m_prompts, changes one scene, draws it and emits changed. Changes to stored data
 * go onto m_undo, and pushing a step runs it at once, so the put functions serve the first run,
 * the redo and, given the old value, the undo; a placed point is undone by takePoint instead.
 * Grid, picture, lock and channel selection bypass the stack. The commands newScene and openScene
 * settle unsaved changes before they replace anything.
 */
#include "SceneEditor.h"

#include "FileIo.h"
#include "Prompts.h"
#include "SceneSteps.h"

#include <QImageReader>

#include <algorithm>

SceneEditor::SceneEditor(Prompts& prompts, QObject* parent)
    : QObject(parent), m_prompts(prompts),
      m_surface(QSize(SceneRenderer::Width, SceneRenderer::Height), toRgb(m_scene.BackgroundColor)),
      m_renderer(m_scene, m_surface) {
    // The limit is set while the stack is still empty, because QUndoStack does not accept a new
    // limit once it holds commands.
    m_undo.setUndoLimit(UndoLimit);
    connect(&m_undo, &QUndoStack::cleanChanged, this, &SceneEditor::changed);
}

// The body is the last moment for this: m_undo is destroyed after it but before the QObject base,
// which would otherwise be the one to drop the connection.
SceneEditor::~SceneEditor() {
    // The stack empties itself on the way out; that is no change for a window to show.
    disconnect(&m_undo, nullptr, this, nullptr);
}

// True lets the caller go on and replace the scene. With nothing modified no question is asked;
// otherwise the prompt receives saveScene as its way to save, so a cancelled file choice or a
// failed write comes back to it as false.
bool SceneEditor::settleChanges() {
    return !isModified() ||
           m_prompts.settleChanges(SaveQuestion, Title, [this] { return saveScene(); });
}

namespace {
// Qt words its reasons in English; ours comes first, Qt's detail after it.
QString readFailure(QImageReader::ImageReaderError error) {
    switch (error) {
    case QImageReader::FileNotFoundError:
        return QStringLiteral("такого файла нет");
    case QImageReader::DeviceError:
        return QStringLiteral("файл не открывается");
    case QImageReader::UnsupportedFormatError:
        return QStringLiteral("файл не похож ни на одну картинку, которую умеет читать программа");
    case QImageReader::InvalidDataError:
        return QStringLiteral("данные картинки повреждены");
    case QImageReader::UnknownError:
        break;
    }
    return QStringLiteral("файл не читается как картинка");
}
} // namespace

// With png and jpg supported the result is "Картинки|*.png;*.jpg|Все файлы|*": labels and patterns
// alternate, and the patterns of one label are joined by semicolons.
QString SceneEditor::pictureFilter() {
    QStringList patterns;
    for (const QByteArray& format : QImageReader::supportedImageFormats()) {
        patterns << QStringLiteral("*.") + QString::fromLatin1(format);
    }
    return QStringLiteral("Картинки|") + patterns.join(u';') + QStringLiteral("|Все файлы|*");
}

void SceneEditor::newScene() {
    if (!settleChanges()) {
        return;
    }
    m_undo.clear();
    // The grid goes with the drawing and comes back with the next full repaint.
    m_surface.clear();
    m_scene.clearPoints();
    m_title = Title;
    emit changed();
}

// Asks for a path every time, even when the scene already has one. The title and the clean mark
// change only after the write has succeeded.
bool SceneEditor::saveScene() {
    const QString path = m_prompts.saveFile(SceneFilter);
    if (path.isEmpty()) {
        return false;
    }
    QString error;
    if (!writeSceneFile(path, m_scene, &error)) {
        m_prompts.error(error);
        return false;
    }
    m_title = Title + u':' + path;
    m_undo.setClean();
    emit changed();
    return true;
}

void SceneEditor::openScene() {
    if (!settleChanges()) {
        return;
    }
    const QString path = m_prompts.openFile(SceneFilter);
    if (!path.isEmpty()) {
        openSceneFile(path);
    }
}

// Does not ask about unsaved changes: openScene has done so by now, and a direct caller has to
// settle them first.
bool SceneEditor::openSceneFile(const QString& path) {
    QString error;
    std::optional<Scene> loaded = readSceneFile(path, &error);
    if (!loaded) {
        m_prompts.error(error);
        return false;
    }
    m_undo.clear();
    show(*loaded, Title + u':' + path);
    return true;
}

bool SceneEditor::restore(const QByteArray& bytes, const QString& original, QString* error) {
    std::optional<Scene> read = decodeScene(bytes, error);
    if (!read) {
        return false;
    }
    // Clearing a filled stack marks it clean, so resetClean has to follow; in the other order the
    // changed mark would be lost.
    m_undo.clear();
    // No state of the stack matches what the file holds.
    m_undo.resetClean();
    show(*read, original.isEmpty() ? Title : Title + u':' + original);
    return true;
}

QString SceneEditor::fileName() const {
    const QString named = Title + u':';
    return m_title.startsWith(named) ? m_title.mid(named.size()) : QString();
}

void SceneEditor::show(const Scene& scene, const QString& title) {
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

bool SceneEditor::showPicture() {
    if (const QString kind = notRegularFile(BackPicturePath); !kind.isEmpty()) {
        m_prompts.error(
            QStringLiteral("Не удалось загрузить картинку %1: %2.").arg(BackPicturePath, kind));
        return false;
    }
    QImageReader reader(BackPicturePath);
    // The reader's error() and errorString() describe an attempt already made, so they are asked
    // only after read has run.
    const QImage picture = reader.read();
    if (picture.isNull()) {
        m_prompts.error(
            QStringLiteral("Не удалось загрузить картинку %1: %2. %3")
                .arg(BackPicturePath, readFailure(reader.error()), reader.errorString()));
        return false;
    }
    m_surface.setPicture(picture);
    return true;
}

void SceneEditor::loadBackground() {
    const QString path = m_prompts.openFile(pictureFilter());
    if (!path.isEmpty()) {
        loadBackgroundFile(path);
    }
}

bool SceneEditor::loadBackgroundFile(const QString& path) {
    // A picture that cannot be read does not become the one to show again later.
    const QString previous = BackPicturePath;
    BackPicturePath = path;
    if (!showPicture()) {
        BackPicturePath = previous;
        return false;
    }
    m_renderer.Redraw();
    emit changed();
    return true;
}

void SceneEditor::togglePicture() {
    if (PictureShown) {
        PictureShown = false;
        m_surface.removePicture();
        m_renderer.Redraw();
        emit changed();
        return;
    }
    PictureShown = true;
    if (BackPicturePath.isEmpty()) {
        m_prompts.message(QStringLiteral("Картинка не выбрана!"), QStringLiteral("Ошибка!"),
                          Prompts::Icon::Critical);
        return;
    }
    if (showPicture()) {
        m_renderer.Redraw();
        emit changed();
    }
}

// Gives no value when nothing was chosen or the colour is invalid, and m_dialogColor then stays as
// it was. A valid choice is remembered, so the next colour dialog starts from it, whichever
// command opens it. Red 255, green 64, blue 0 comes back as 0x0040FF.
std::optional<uint32_t> SceneEditor::askColor() {
    const std::optional<QColor> chosen = m_prompts.chooseColor(m_dialogColor);
    if (!chosen || !chosen->isValid()) {
        return std::nullopt;
    }
    m_dialogColor = *chosen;
    return toColorValue(*chosen);
}

void SceneEditor::chooseBackgroundColor() {
    if (const std::optional<uint32_t> color = askColor();
        color && *color != m_scene.BackgroundColor) {
        const uint32_t before = m_scene.BackgroundColor;
        const uint32_t after = *color;
        // The first function takes the change back and the second makes it. Both capture copies of
        // the colours, as the locals are gone by the time of an undo.
        m_undo.push(new SceneStep(
            QStringLiteral("Цвет фона"), [this, before] { putBackgroundColor(before); },
            [this, after] { putBackgroundColor(after); }));
    }
}

void SceneEditor::putBackgroundColor(uint32_t color) {
    m_scene.BackgroundColor = color;
    m_surface.setFillColor(toRgb(color));
    m_renderer.Redraw();
    emit changed();
}

void SceneEditor::chooseGridColor() {
    if (const std::optional<uint32_t> color = askColor()) {
        m_renderer.GridColor = *color;
        m_renderer.Redraw();
        emit changed();
    }
}

void SceneEditor::toggleGrid() {
    m_renderer.GridOn = !m_renderer.GridOn;
    m_renderer.Redraw();
    emit changed();
}

void SceneEditor::selectChannel(int channel) {
    CurrentChanel = static_cast<uint8_t>(channel);
    emit changed();
}

// The index must be 0..15, as it goes unchecked into the channel array; the step's text adds one,
// so index 0 reads as channel 1.
void SceneEditor::chooseChannelColor(int channel) {
    const std::optional<uint32_t> color = askColor();
    if (!color) {
        return;
    }
    const uint32_t before = m_scene.channels[channel].BaseColor;
    const uint32_t after = *color;
    if (after == before) {
        // Nothing to undo, but the points are shown in their colours again all the same.
        putChannelColor(channel, after);
        return;
    }
    m_undo.push(new SceneStep(
        QStringLiteral("Цвет канала %1").arg(channel + 1),
        [this, channel, before] { putChannelColor(channel, before); },
        [this, channel, after] { putChannelColor(channel, after); }));
}

void SceneEditor::putChannelColor(int channel, uint32_t color) {
    m_scene.channels[channel].BaseColor = color;
    // Over whatever a player left on the surface, without clearing it or the grid.
    m_renderer.pointPasses();
    m_renderer.ColorDetect();
    emit changed();
}

void SceneEditor::placePoint(QPoint at) {
    if (DrawLocked) {
        return;
    }
    const int channel = CurrentChanel;
    const SceneChannel& c = m_scene.channels[channel];
    if (c.PointCount >= SceneChannel::MaxPoints) {
        m_prompts.beep();
        return;
    }
    // The slot may hold what a loaded file left above the count: undo puts that back.
    const int slot = c.PointCount + 1;
    const QPoint old(c.PointX[slot], c.PointY[slot]);
    m_undo.push(new SceneStep(
        QStringLiteral("Точка канала %1").arg(channel + 1),
        [this, channel, slot, old] { takePoint(channel, slot, old); },
        [this, channel, slot, at] { putPoint(channel, slot, at); }));
}

// addPoint writes to the slot after the count, so the count is first set to slot - 1. No full
// redraw is needed, because the new dot goes on top of what is drawn.
void SceneEditor::putPoint(int channel, int slot, QPoint at) {
    SceneChannel& c = m_scene.channels[channel];
    c.PointCount = static_cast<uint8_t>(slot - 1);
    m_scene.addPoint(channel, at);
    m_surface.dot(at, m_scene.PointSize, toRgb(c.BaseColor));
    emit changed();
}

// Puts back the slot's former content as well as the count: undoing slot 1 leaves a count of 0.
// Later points of the channel must be gone already, which the stack's reverse order ensures.
void SceneEditor::takePoint(int channel, int slot, QPoint old) {
    SceneChannel& c = m_scene.channels[channel];
    c.PointX[slot] = static_cast<int16_t>(old.x());
    c.PointY[slot] = static_cast<int16_t>(old.y());
    c.PointCount = static_cast<uint8_t>(slot - 1);
    // A dot drawn over others cannot be lifted off them: the whole scene is drawn again.
    m_renderer.Redraw();
    emit changed();
}

void SceneEditor::toggleLock() {
    DrawLocked = !DrawLocked;
    emit changed();
}

void SceneEditor::startPointSizeDrag() {
    ++m_sizeDrag;
}

void SceneEditor::setPointSize(int size, bool dragging) {
    const auto after =
        static_cast<int16_t>(std::clamp<int>(size, Scene::MinPointSize, Scene::MaxPointSize));
    if (after == m_scene.PointSize) {
        return;
    }
    // A change without a held thumb gets a number of its own: from 4, two key presses give 5 and
    // 6, so their steps do not share one.
    if (!dragging) {
        ++m_sizeDrag;
    }
    m_undo.push(new PointSizeStep(m_scene.PointSize, after, m_sizeDrag,
                                  [this](int16_t value) { putPointSize(value); }));
}

void SceneEditor::putPointSize(int16_t size) {
    m_scene.PointSize = size;
    m_renderer.Redraw();
    emit changed();
}
