#pragma once

#include "Document.h"
#include "Scene.h"
#include "SceneRenderer.h"
#include "SceneSurface.h"

#include <QColor>
#include <QPoint>
#include <QString>

#include <cstdint>

class Prompts;

// The scene editor without its window: one scene, its surface, the settings that live only while
// the editor is open, and the commands of the editor's menus and tools. It is the only place that
// changes the scene and announces every change, so the window shows what this holds.
//
// Every change of what the scene file holds (a point, a channel's colour, the background colour,
// the point size) is a step of its history; a new or opened scene starts a fresh one, and
// saving marks the state the file holds. The grid, the picture, the lock and the selected channel
// belong to the open window only and are not undone.
class SceneEditor : public Document {
    Q_OBJECT
public:
    static inline const QString Title = QStringLiteral("Редактор Сцен");
    static inline const QString SceneFilter = QStringLiteral("*.scn|*.scn");
    // Every picture format this system's Qt reads, then any file at all.
    static QString pictureFilter();

    static inline const QString SaveQuestion = QStringLiteral("Сохранить изменения сцены?");
    // The most steps kept for undo.
    static constexpr int UndoLimit = 100;

    explicit SceneEditor(Prompts& prompts, QObject* parent = nullptr);

    const Scene& scene() const { return m_scene; }
    const SceneSurface& surface() const { return m_surface; }
    SceneRenderer& renderer() { return m_renderer; }
    const SceneRenderer& renderer() const { return m_renderer; }
    const QString& title() const { return m_title; }

    // Before the changes would be lost: asks whether to save them. Gives whether to go on (saved,
    // or not wanted); a cancelled or failed save stops like Отмена.
    bool settleChanges();

    bool DrawLocked = false;
    bool PictureShown = true;
    QString BackPicturePath;
    uint8_t CurrentChanel = 0;

    // "Файл" menu. A new or another scene asks first about unsaved changes.
    void newScene();
    // Gives whether the scene was written.
    bool saveScene();
    void openScene();
    void loadBackground();
    // The same commands for a file named without the dialog (the program's command line).
    bool openSceneFile(const QString& path);
    // Unsaved work brought back from a copy: the scene in `bytes` as a changed scene that belongs
    // to `original`. A damaged copy leaves everything as it was and gives the reason in `error`.
    bool restore(const QByteArray& bytes, const QString& original, QString* error);
    // The file last opened or saved; empty before either and after «Новая сцена».
    QString fileName() const;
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
    // The slider's thumb is taken: its moves until the next press make one step.
    void startPointSizeDrag();
    // `dragging` while the thumb is held; a move of its own (a key, a click beside the thumb) is a
    // step of its own.
    void setPointSize(int size, bool dragging = false);

signals:
    // The scene, its surface or its changed mark changed: the window shows it again.
    void changed();

private:
    // The scene read or restored replaces the one held and is drawn afresh under `title`.
    void show(const Scene& scene, const QString& title);
    // What the steps run; each announces the change.
    void putPoint(int channel, int slot, QPoint at);
    void takePoint(int channel, int slot, QPoint old);
    void putChannelColor(int channel, uint32_t color);
    void putBackgroundColor(uint32_t color);
    void putPointSize(int16_t size);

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
    int m_sizeDrag = 0;
};
