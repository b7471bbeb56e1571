#pragma once

#include "Scene.h"
#include "SceneRenderer.h"
#include "SceneSurface.h"

#include <QColor>
#include <QPoint>
#include <QString>

#include <cstdint>

class Prompts;

// The scene editor without its window: one scene, its surface, the settings that live only while
// the editor is open, and the commands of the editor's menus and tools. The window shows what this
// holds after each command.
class SceneEditor {
public:
    static inline const QString Title = QStringLiteral("Редактор Сцен");
    static inline const QString SceneFilter = QStringLiteral("*.scn|*.scn");
    // Every picture format this system's Qt reads, then any file at all.
    static QString pictureFilter();

    explicit SceneEditor(Prompts& prompts);
    SceneEditor(const SceneEditor&) = delete;
    SceneEditor& operator=(const SceneEditor&) = delete;

    const Scene& scene() const { return m_scene; }
    const SceneSurface& surface() const { return m_surface; }
    SceneRenderer& renderer() { return m_renderer; }
    const SceneRenderer& renderer() const { return m_renderer; }
    const QString& title() const { return m_title; }

    bool DrawLocked = false;
    bool PictureShown = true;
    QString BackPicturePath;
    uint8_t CurrentChanel = 0;

    // "Файл" menu.
    void newScene();
    void saveScene();
    void openScene();
    void loadBackground();
    // The same commands for a file named without the dialog (the program's command line).
    bool openSceneFile(const QString& path);
    bool loadBackgroundFile(const QString& path);

    // "Вид" menu.
    void chooseBackgroundColor();
    void chooseGridColor();
    void togglePicture();
    void toggleGrid();

    // Tools.
    void selectChannel(int channel);
    void chooseChannelColor(int channel);
    // A press on the surface at a pixel position: a point of the selected channel.
    void placePoint(QPoint at);
    void toggleLock();
    void setPointSize(int size);

private:
    // The colour dialog opens at the colour it last gave; nothing is applied when it is cancelled.
    std::optional<uint32_t> askColor();
    // Loads the background picture from BackPicturePath; a picture that cannot be read is
    // reported and the surface keeps what it showed.
    bool showPicture();

    Prompts& m_prompts;
    Scene m_scene;
    SceneSurface m_surface;
    SceneRenderer m_renderer;
    QString m_title = Title;
    QColor m_dialogColor = Qt::black;
};
