#include "SceneEditor.h"

#include "Prompts.h"

#include <QImageReader>

#include <algorithm>

SceneEditor::SceneEditor(Prompts& prompts)
    : m_prompts(prompts),
      m_surface(QSize(SceneRenderer::Width, SceneRenderer::Height), toRgb(m_scene.BackgroundColor)),
      m_renderer(m_scene, m_surface) {}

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

QString SceneEditor::pictureFilter() {
    QStringList patterns;
    for (const QByteArray& format : QImageReader::supportedImageFormats()) {
        patterns << QStringLiteral("*.") + QString::fromLatin1(format);
    }
    return QStringLiteral("Картинки|") + patterns.join(u';') + QStringLiteral("|Все файлы|*");
}

void SceneEditor::newScene() {
    // The grid goes with the drawing and comes back with the next full repaint.
    m_surface.clear();
    m_scene.clearPoints();
    m_title = Title;
}

void SceneEditor::saveScene() {
    const QString path = m_prompts.saveFile(SceneFilter);
    if (path.isEmpty()) {
        return;
    }
    QString error;
    if (!writeSceneFile(path, m_scene, &error)) {
        m_prompts.error(error);
        return;
    }
    m_title = Title + u':' + path;
}

void SceneEditor::openScene() {
    const QString path = m_prompts.openFile(SceneFilter);
    if (!path.isEmpty()) {
        openSceneFile(path);
    }
}

bool SceneEditor::openSceneFile(const QString& path) {
    QString error;
    std::optional<Scene> loaded = readSceneFile(path, &error);
    if (!loaded) {
        m_prompts.error(error);
        return false;
    }
    m_title = Title + u':' + path;
    m_scene = *loaded;
    m_surface.setFillColor(toRgb(m_scene.BackgroundColor));
    if (m_renderer.GridOn) {
        m_renderer.DrawGrid();
    }
    m_renderer.pointPasses();
    CurrentChanel = 0;
    m_renderer.ColorDetect();
    return true;
}

bool SceneEditor::showPicture() {
    QImageReader reader(BackPicturePath);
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
    return true;
}

void SceneEditor::togglePicture() {
    if (PictureShown) {
        PictureShown = false;
        m_surface.removePicture();
        m_renderer.Redraw();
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
    }
}

std::optional<uint32_t> SceneEditor::askColor() {
    const std::optional<QColor> chosen = m_prompts.chooseColor(m_dialogColor);
    if (!chosen || !chosen->isValid()) {
        return std::nullopt;
    }
    m_dialogColor = *chosen;
    return toColorValue(*chosen);
}

void SceneEditor::chooseBackgroundColor() {
    if (const std::optional<uint32_t> color = askColor()) {
        m_scene.BackgroundColor = *color;
        m_surface.setFillColor(toRgb(*color));
        m_renderer.Redraw();
    }
}

void SceneEditor::chooseGridColor() {
    if (const std::optional<uint32_t> color = askColor()) {
        m_renderer.GridColor = *color;
        m_renderer.Redraw();
    }
}

void SceneEditor::toggleGrid() {
    m_renderer.GridOn = !m_renderer.GridOn;
    m_renderer.Redraw();
}

void SceneEditor::selectChannel(int channel) {
    CurrentChanel = static_cast<uint8_t>(channel);
}

void SceneEditor::chooseChannelColor(int channel) {
    if (const std::optional<uint32_t> color = askColor()) {
        m_scene.channels[channel].BaseColor = *color;
        // Over whatever a player left on the surface, without clearing it or the grid.
        m_renderer.pointPasses();
        m_renderer.ColorDetect();
    }
}

void SceneEditor::placePoint(QPoint at) {
    if (DrawLocked) {
        return;
    }
    if (!m_scene.addPoint(CurrentChanel, at)) {
        m_prompts.beep();
        return;
    }
    m_surface.dot(at, m_scene.PointSize, toRgb(m_scene.channels[CurrentChanel].BaseColor));
}

void SceneEditor::toggleLock() {
    DrawLocked = !DrawLocked;
}

void SceneEditor::setPointSize(int size) {
    m_scene.PointSize =
        static_cast<int16_t>(std::clamp<int>(size, Scene::MinPointSize, Scene::MaxPointSize));
    m_renderer.Redraw();
}
