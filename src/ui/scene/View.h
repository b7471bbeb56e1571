#pragma once

#include "SceneDocument.h"
#include "SceneSurface.h"
#include "SceneTarget.h"

#include <QColor>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

struct ExportSettings;
struct MainModule;
class Prompts;
class MusicDocument;
class QAction;
class QGroupBox;
class QLabel;
class QMenuBar;
class QPushButton;
class QRadioButton;
class QSlider;
class Swatch;
class SurfaceBox;

// The scene editor: a picture of the installation with each channel's lamps marked as points.
class View : public QWidget, public SceneTarget {
    Q_OBJECT
public:
    View(const MainModule& state, Prompts& prompts, QWidget* parent = nullptr);

    // Draws one frame on the scene, shown or hidden.
    void Rendering(const Frame& values) override;
    // The scene as drawn, without a frame: after a channel test, for one.
    void showPoints();
    // The project's channel names changed: the channel buttons' tooltips name them.
    void channelNamesChanged();
    // The channel whose point lies under `at` (surface pixels), 1..16; 0 for none.
    int channelAt(QPoint at) const;

    static inline const QString SceneFilter = QStringLiteral("*.scn|*.scn");
    // Every picture format this system's Qt reads, then any file at all.
    static QString pictureFilter();
    static inline const QString SaveQuestion = QStringLiteral("Сохранить изменения сцены?");

    const SceneDocument& document() const { return m_document; }
    // The project's music, which a video export carries.
    void setMusic(const MusicDocument& music) { m_music = &music; }
    SceneDocument& document() { return m_document; }
    // Opens a scene file and its background picture (when one is named) without the dialogs.
    void openSceneFiles(const QString& scene, const QString& picture);

    // Before the changes would be lost: asks whether to save them. Gives whether to go on (saved,
    // or not wanted); a cancelled or failed save stops like Отмена.
    bool settleChanges();
    // "Файл" menu. A new or another scene asks first about unsaved changes.
    void newScene();
    // Gives whether the scene was written.
    bool saveScene();
    void openScene();
    void loadBackground();
    // "Вид" menu.
    void chooseBackgroundColor();
    void chooseGridColor();
    void togglePicture();

signals:
    // «Правка» → «История»: the list of steps should come up.
    void historyWanted();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildChannelColumn();
    QMenuBar* buildMenus();
    // A menu item that runs a command of this window, then shows its outcome.
    QAction* addItem(QMenu* menu, const char* name, const QString& caption,
                     const std::function<void()>& command);
    void selectChannel(int channel);
    void chooseChannelColor(int channel);
    void placePoint(QPoint at);
    void toggleLock();
    void pointSizeMoved(int size);
    // «Экспорт анимации»: the project's track played onto this scene into a file.
    void exportAnimation();
    void startExport(const QString& path, const ExportSettings& settings);

    void drawPreview();
    // Shows what the editor holds: title, counts, colours, selection, slider, preview, lock and
    // surface.
    void refresh();

    // A scene just opened or saved joins the recent scenes of «Файл».
    void listSceneFile(const QString& titleBefore);
    // Opens `path`, telling what is wrong with a file that cannot be read.
    bool openSceneFile(const QString& path);
    bool loadBackgroundFile(const QString& path);
    // The colour dialog opens at the colour it last gave; nothing is applied when it is cancelled.
    std::optional<uint32_t> askColor();

    const MusicDocument* m_music = nullptr;
    const MainModule& m_state;
    Prompts& m_prompts;
    SceneDocument m_document;
    QColor m_dialogColor = Qt::black;
    QString m_appFolder;
    SceneSurface m_preview;

    QGroupBox* Frame1; // «Рисование»: the channels and the tools
    std::array<QLabel*, Scene::Channels> Label1{}; // the channel numbers
    std::array<Swatch*, Scene::Channels>
        Picture2{}; // each channel's colour; a click selects, a double click chooses
    std::array<QRadioButton*, Scene::Channels> Option1{}; // the channel the points go to
    std::array<QLabel*, Scene::Channels> Label2{};        // each channel's point count
    QSlider* Slider1;                                     // the point size
    SurfaceBox* Picture3;                                 // the point size, drawn
    QPushButton* Command2;                                // lock or unlock drawing
    SurfaceBox* Picture1; // the scene: the picture with the channels' points
    QAction* m_gridItem = nullptr;
};
