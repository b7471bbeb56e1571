#pragma once

#include "Document.h"
#include "Scene.h"
#include "SceneRenderer.h"
#include "SceneSurface.h"

#include <QPoint>
#include <QString>

#include <cstdint>

// The scene open in the scene editor: one scene, its surface, the settings that live only while
// the editor is open, and the commands of the editor's menus and tools. It is the only place that
// changes the scene and announces every change, so the window shows what this holds; it asks
// nothing itself, the window asks first and hands over the answers.
//
// Every change of what the scene file holds (a point, a channel's colour, the background colour,
// the point size) is a step of its history; a new or opened scene starts a fresh one, and
// saving marks the state the file holds. The grid, the picture, the lock and the selected channel
// belong to the open window only and are not undone.
class SceneDocument : public Document {
    Q_OBJECT
public:
    static inline const QString Title = QStringLiteral("Редактор Сцен");
    // The most steps kept for undo.
    static constexpr int UndoLimit = 100;

    explicit SceneDocument(QObject* parent = nullptr);

    const Scene& scene() const { return m_scene; }
    const SceneSurface& surface() const { return m_surface; }
    SceneRenderer& renderer() { return m_renderer; }
    const SceneRenderer& renderer() const { return m_renderer; }
    const QString& title() const { return m_title; }

    bool DrawLocked = false;
    bool PictureShown = true;
    QString BackPicturePath;
    uint8_t CurrentChanel = 0;

    // "Файл" menu: an empty scene, and the scene file written or read. A file that cannot be
    // written or read gives the reason in `error` and leaves everything as it was.
    void newScene();
    bool save(const QString& path, QString* error);
    bool open(const QString& path, QString* error);
    // Unsaved work brought back from a copy: the scene in `bytes` as a changed scene that belongs
    // to `original`. A damaged copy leaves everything as it was and gives the reason in `error`.
    bool restore(const QByteArray& bytes, const QString& original, QString* error);
    // The file last opened or saved; empty before either and after «Новая сцена».
    QString fileName() const;
    // A picture that cannot be read gives the reason and leaves the one shown before.
    bool loadBackgroundFile(const QString& path, QString* error);

    // "Вид" menu.
    void setBackgroundColor(uint32_t color);
    void setGridColor(uint32_t color);
    enum class PictureToggle { Done, NotChosen, Unreadable };
    // Hides the picture, or shows it again; showing needs a picture chosen and readable
    // (Unreadable gives the reason in `error`).
    PictureToggle togglePicture(QString* error);
    void toggleGrid();

    // Tools.
    void selectChannel(int channel);
    void setChannelColor(int channel, uint32_t color);
    // A press on the surface at a pixel position: a point of the selected channel. False when the
    // channel is full; nothing happens under the lock.
    bool placePoint(QPoint at);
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
    friend class PointStep;
    friend class ChannelColorStep;
    friend class BackgroundColorStep;
    friend class PointSizeStep;

    // The scene read or restored replaces the one held and is drawn afresh under `title`.
    void show(const Scene& scene, const QString& title);
    // What the steps run; each announces the change.
    void putPoint(int channel, int slot, QPoint at);
    void takePoint(int channel, int slot, QPoint old);
    void putChannelColor(int channel, uint32_t color);
    void putBackgroundColor(uint32_t color);
    void putPointSize(int16_t size);

    // Loads the background picture from BackPicturePath; false with the reason when it cannot be
    // read, the surface keeping what it showed.
    bool showPicture(QString* error);

    Scene m_scene;
    SceneSurface m_surface;
    SceneRenderer m_renderer;
    QString m_title = Title;
    int m_sizeDrag = 0;
};
