#include "View.h"
#include "FakePrompts.h"
#include "Fifo.h"
#include "MainModule.h"
#include "TempDir.h"

#include <QAction>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

// The surface colour of a scene with the default background, and the colour of grid lines until
// another is chosen. Both carry full alpha because QImage::pixel returns it.
constexpr QRgb Grey = 0xFF808080;
constexpr QRgb White = 0xFFFFFFFF;

// Keeps the window together with the state and the fake prompts it was built on, so a test can
// change either one and see the window react.
class SceneWindow : public ::testing::Test {
protected:
    // The folder is set before the window is built; the test for a missing lock picture needs the
    // same order and therefore builds a second window.
    void SetUp() override {
        state.AppFolder = QCoreApplication::applicationDirPath();
        view = std::make_unique<View>(state, prompts);
    }

    // A wrong name is reported but does not stop the test, and the null pointer is still returned,
    // so a caller that dereferences it crashes right after the name is printed.
    template <typename T> T* child(const QString& name) {
        T* w = view->findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    // Control arrays are named with a zero-based suffix, so indexed("Option1", 2) looks up
    // "Option1_2", the button of the third channel.
    QWidget* indexed(const char* name, int i) {
        return child<QWidget>(QLatin1String(name) + u'_' + QString::number(i));
    }
    QString countLabel(int channel) {
        return child<QLabel>(QStringLiteral("Label2_") + QString::number(channel))->text();
    }
    void trigger(const char* item) { child<QAction>(QLatin1String(item))->trigger(); }
    // A press on the surface at a point of the scene (the border is two pixels wide).
    void press(QPoint at, Qt::MouseButton button = Qt::LeftButton,
               Qt::KeyboardModifiers mods = {}) {
        // Mouse positions count from the widget's outer corner, so scene point (40, 50) is pressed
        // at (42, 52).
        QTest::mousePress(child<QWidget>(QStringLiteral("Picture1")), button, mods,
                          at + QPoint(2, 2));
    }
    // Reads the document's own image rather than a screen grab, so the coordinates are scene
    // coordinates without the border and the window need not be visible.
    QRgb pixel(int x, int y) const { return view->document().surface().image().pixel(x, y); }
    QRgb baseColor(int channel) const {
        return toRgb(view->document().scene().channels[channel].BaseColor);
    }
    const Scene& scene() const { return view->document().scene(); }
    // Counts only colour dialogs, since beeps, messages and file dialogs land in the same list.
    // The comparison adds 1 or 0.
    int colorDialogs() const {
        int n = 0;
        for (const FakePrompts::Shown& s : prompts.shown) {
            n += s.kind == QLatin1String("color");
        }
        return n;
    }
    // The picture is 30 by 20, so its last pixel is (29, 19) and (30, 19) already shows what lies
    // beside it. Using a name again replaces the file's content, which the toggle test relies on.
    QString writePicture(const QString& name, QRgb color) {
        QImage picture(30, 20, QImage::Format_RGB32);
        picture.fill(color);
        const QString path = dir.path(name);
        picture.save(path, "BMP");
        return path;
    }

    TempDir dir;
    MainModule state;
    FakePrompts prompts;
    // Declared last so that it is destroyed first, while the prompts and the state it was built on
    // still exist.
    std::unique_ptr<View> view;
};

} // namespace

TEST_F(SceneWindow, OpensWithItsLayoutAndDefaults) {
    EXPECT_EQ(view->windowTitle(), QStringLiteral("Редактор Сцен"));
    EXPECT_EQ(child<QGroupBox>(QStringLiteral("Frame1"))->title(), QStringLiteral("Рисование"));
    // The drawing area is the widget less two pixels on each side: 457 - 4 = 453 and 377 - 4 =
    // 373.
    EXPECT_EQ(child<QWidget>(QStringLiteral("Picture1"))->contentsRect().size(), QSize(453, 373));
    QWidget* surface = child<QWidget>(QStringLiteral("Picture1"));
    EXPECT_EQ(surface->geometry(), QRect(78, 0, 457, 377));
    // The menu bar sits above the controls without cutting off their bottom.
    view->show();
    // The corner is mapped to window coordinates because the surface's own geometry is relative to
    // its parent. That geometry starts at y = 0, yet in the window the surface must begin below
    // the menu bar and still end inside.
    EXPECT_TRUE(view->rect().contains(surface->mapTo(view.get(), surface->rect().bottomRight())));
    EXPECT_GT(surface->mapTo(view.get(), QPoint(0, 0)).y(), 0);
    EXPECT_EQ(indexed("Label1", 13)->geometry(), QRect(5, 223, 9, 17));
    // Object names count channels from 0 and the captions from 1, so label 15 reads 16.
    EXPECT_EQ(qobject_cast<QLabel*>(indexed("Label1", 15))->text(), QStringLiteral("16"));
    EXPECT_EQ(indexed("Picture2", 0)->toolTip(),
              QStringLiteral("Щелкните дважды для выбора цвета"));
    EXPECT_EQ(indexed("Option1", 0)->toolTip(), QStringLiteral("Нажмите для выбора канала"));
    EXPECT_TRUE(qobject_cast<QRadioButton*>(indexed("Option1", 0))->isChecked());
    auto* slider = child<QSlider>(QStringLiteral("Slider1"));
    EXPECT_EQ(slider->minimum(), 5);
    EXPECT_EQ(slider->maximum(), 30);
    EXPECT_EQ(slider->value(), 15);
    EXPECT_EQ(slider->pageStep(), 5);
    EXPECT_EQ(slider->toolTip(), QStringLiteral("Регулирует размер точек"));
    EXPECT_EQ(child<QPushButton>(QStringLiteral("Command2"))->toolTip(),
              QStringLiteral("Разрешить/запретить рисование"));
    EXPECT_FALSE(child<QAction>(QStringLiteral("mnuGrid"))->isChecked());
    for (int c = 0; c < Scene::Channels; ++c) {
        EXPECT_EQ(countLabel(c), QStringLiteral("0"));
        EXPECT_EQ(indexed("Picture2", c)->palette().color(QPalette::Window).rgb(),
                  toRgb(Scene::DefaultBaseColors[c]));
    }
    EXPECT_EQ(pixel(0, 0), Grey);
}

TEST_F(SceneWindow, AnyButtonPressPlacesAPointOfTheSelectedChannel) {
    indexed("Option1", 2)->setFocus();
    QTest::mouseClick(indexed("Option1", 2), Qt::LeftButton);
    press(QPoint(40, 50));
    press(QPoint(80, 90), Qt::RightButton, Qt::ShiftModifier | Qt::ControlModifier);
    // Moving and releasing the button must add nothing: the count stays at the two presses.
    QTest::mouseMove(child<QWidget>(QStringLiteral("Picture1")), QPoint(100, 100));
    QTest::mouseRelease(child<QWidget>(QStringLiteral("Picture1")), Qt::RightButton, {},
                        QPoint(100, 100));
    const SceneChannel& ch = scene().channels[2];
    ASSERT_EQ(ch.PointCount, 2);
    // Points fill the slots from 1 upwards; slot 0 is not used for a placed point and stays zero.
    EXPECT_EQ(QPoint(ch.PointX[1], ch.PointY[1]), QPoint(40, 50));
    EXPECT_EQ(QPoint(ch.PointX[2], ch.PointY[2]), QPoint(80, 90));
    EXPECT_EQ(ch.PointX[0], 0);
    EXPECT_EQ(countLabel(2), QStringLiteral("2"));
    EXPECT_EQ(pixel(80, 90), baseColor(2));
    // At the default size of 15 a point reaches 7 pixels to the right of its centre, so x = 87 is
    // painted and x = 88 is not.
    EXPECT_EQ(pixel(80 + 7, 90), baseColor(2));
    EXPECT_EQ(pixel(80 + 8, 90), Grey);
}

TEST_F(SceneWindow, FullChannelOnlyBeeps) {
    // A single click on a colour box selects its channel, just as the option button does, and
    // opens no dialog.
    QTest::mouseClick(indexed("Picture2", 2), Qt::LeftButton);
    // The points run down the diagonal to (253, 253), far from (400, 300), so that spot can show
    // whether the refused point was painted.
    for (int i = 0; i < 254; ++i) {
        press(QPoint(i, i % 300));
    }
    EXPECT_EQ(countLabel(2), QStringLiteral("254"));
    // The 254th point still goes in silently; only the press after it beeps.
    EXPECT_TRUE(prompts.shown.empty());
    press(QPoint(400, 300));
    EXPECT_EQ(scene().channels[2].PointCount, 254);
    EXPECT_EQ(countLabel(2), QStringLiteral("254"));
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].kind, QStringLiteral("beep"));
    EXPECT_EQ(pixel(400, 300), Grey);
}

TEST_F(SceneWindow, LockStopsDrawingAndChannelChangesButNotTheMenus) {
    auto* lock = child<QPushButton>(QStringLiteral("Command2"));
    // The cache key identifies the icon's content, which lets the test see a change of picture
    // without comparing images.
    const qint64 builtIn = lock->icon().cacheKey();
    QTest::mouseClick(indexed("Option1", 6), Qt::LeftButton);
    TempDir files;
    const QString saved = files.path("s.scn");
    // The scene is saved before locking, with channel 6 selected, so there is a file to open while
    // the lock is on.
    prompts.files = {saved};
    trigger("mnuSave");

    QTest::mouseClick(lock, Qt::LeftButton);
    EXPECT_TRUE(view->document().DrawLocked);
    EXPECT_NE(lock->icon().cacheKey(), builtIn);
    const qint64 lockedIcon = lock->icon().cacheKey();
    // Four attempts that would otherwise add a point, select channel 3, select channel 4 and move
    // the slider to 30. Channel 6, its empty count and size 15 must all survive.
    press(QPoint(10, 10));
    QTest::mouseClick(indexed("Option1", 3), Qt::LeftButton);
    QTest::mouseClick(indexed("Picture2", 4), Qt::LeftButton);
    QTest::keyClick(child<QSlider>(QStringLiteral("Slider1")), Qt::Key_End);
    EXPECT_EQ(scene().channels[6].PointCount, 0);
    EXPECT_EQ(view->document().CurrentChanel, 6);
    EXPECT_EQ(scene().PointSize, 15);
    for (int c = 0; c < Scene::Channels; ++c) {
        EXPECT_FALSE(indexed("Option1", c)->isEnabled());
        EXPECT_FALSE(indexed("Picture2", c)->isEnabled());
    }
    EXPECT_FALSE(child<QSlider>(QStringLiteral("Slider1"))->isEnabled());

    // The save used up the queued path, so it is queued again for the open dialog. Opening works
    // under the lock and moves the selection from channel 6 to channel 0, even though the option
    // buttons are disabled for the user.
    prompts.files = {saved};
    trigger("mnuOpen");
    EXPECT_EQ(view->windowTitle(), QStringLiteral("Редактор Сцен:") + saved);
    EXPECT_EQ(view->document().CurrentChanel, 0);
    EXPECT_TRUE(qobject_cast<QRadioButton*>(indexed("Option1", 0))->isChecked());

    QTest::mouseClick(lock, Qt::LeftButton);
    EXPECT_FALSE(view->document().DrawLocked);
    EXPECT_NE(lock->icon().cacheKey(), lockedIcon);
    EXPECT_TRUE(indexed("Option1", 5)->isEnabled());
    EXPECT_TRUE(child<QSlider>(QStringLiteral("Slider1"))->isEnabled());
    // The first press after unlocking goes to channel 0, the one selected by opening the file.
    press(QPoint(10, 10));
    EXPECT_EQ(scene().channels[0].PointCount, 1);
}

TEST_F(SceneWindow, MissingLockPictureKeepsTheButtonsPicture) {
    state.AppFolder = dir.path("nowhere");
    // A new window is needed because the fixture's one was built with the real program folder. The
    // lock itself must work without the picture; only the icon stays as it was.
    view = std::make_unique<View>(state, prompts);
    auto* lock = child<QPushButton>(QStringLiteral("Command2"));
    const qint64 builtIn = lock->icon().cacheKey();
    QTest::mouseClick(lock, Qt::LeftButton);
    EXPECT_TRUE(view->document().DrawLocked);
    EXPECT_EQ(lock->icon().cacheKey(), builtIn);
}

TEST_F(SceneWindow, SliderRedrawsEveryPointAndThePreviewAtTheNewSize) {
    trigger("mnuGrid");
    press(QPoint(100, 100));
    QTest::mouseClick(indexed("Option1", 9), Qt::LeftButton);
    press(QPoint(300, 200));
    QWidget* preview = child<QWidget>(QStringLiteral("Picture3"));
    // Measures the sample point by counting the pixels of row 16 that have the preview's text
    // colour. The colour is read from the palette, so the test does not depend on a particular
    // theme.
    const auto previewWidth = [&] {
        const QImage shot = preview->grab().toImage();
        const QRgb ink = preview->palette().color(QPalette::WindowText).rgb();
        int n = 0;
        for (int x = 0; x < shot.width(); ++x) {
            n += shot.pixel(x, 16) == ink;
        }
        return n;
    };
    EXPECT_EQ(previewWidth(), 15);
    // End moves the slider to its maximum of 30.
    QTest::keyClick(child<QSlider>(QStringLiteral("Slider1")), Qt::Key_End);
    EXPECT_EQ(scene().PointSize, 30);
    EXPECT_EQ(previewWidth(), 30);
    // The size belongs to the scene and not to a channel, so the point of the unselected channel 0
    // must grow too. An even size sits one pixel to the left: at 30 the point at x = 100 covers 85
    // to 114, and 84 is background.
    for (const auto& [at, channel] : {std::pair{QPoint(100, 100), 0}, {QPoint(300, 200), 9}}) {
        EXPECT_EQ(pixel(at.x() - 15, at.y()), baseColor(channel));
        EXPECT_EQ(pixel(at.x() + 14, at.y()), baseColor(channel));
        EXPECT_EQ(pixel(at.x() - 16, at.y() + 3), Grey);
    }
    // Grid lines stay one pixel wide.
    EXPECT_EQ(pixel(21, 30), White);
    EXPECT_EQ(pixel(20, 30), Grey);
    EXPECT_EQ(pixel(22, 30), Grey);
}

TEST_F(SceneWindow, CancelledColourDialogChangesNothing) {
    press(QPoint(50, 50));
    trigger("mnuGrid");
    // One colour for four dialogs: the first gets red, and the later ones find the queue empty,
    // which the fake treats as a cancel.
    prompts.colors = {QColor(255, 0, 0)};
    trigger("mnuGridColor");
    // For a colour dialog the recorded text is the colour it opened with, black before any choice
    // was made.
    EXPECT_EQ(prompts.shown.back().text, QStringLiteral("#000000"));
    EXPECT_EQ(pixel(21, 5), qRgb(255, 0, 0));

    // The dialog opens at the colour it last gave; cancelling it keeps the channel's colour.
    QTest::mouseDClick(indexed("Picture2", 4), Qt::LeftButton);
    // The double click selects the channel even though its dialog is cancelled.
    EXPECT_EQ(view->document().CurrentChanel, 4);
    EXPECT_EQ(prompts.shown.back().kind, QStringLiteral("color"));
    EXPECT_EQ(prompts.shown.back().text, QStringLiteral("#ff0000"));
    EXPECT_EQ(scene().channels[4].BaseColor, Scene::DefaultBaseColors[4]);
    trigger("mnuPictColor");
    trigger("mnuGridColor");
    EXPECT_EQ(scene().BackgroundColor, Scene::DefaultBackground);
    // Red is 0x0000FF here because the scene's colour layout has red in the low byte.
    EXPECT_EQ(view->document().renderer().GridColor, 0x0000FFu);
    EXPECT_EQ(pixel(21, 5), qRgb(255, 0, 0));
    EXPECT_EQ(pixel(50, 50), baseColor(0));
    // The grid colour was asked for twice, the channel and the background once each.
    EXPECT_EQ(colorDialogs(), 4);
}

TEST_F(SceneWindow, ChannelColourRepaintsPointsOverAFrameWithoutClearing) {
    trigger("mnuGrid");
    press(QPoint(40, 40));
    // A new scene wipes the surface without drawing the grid lines again, though the grid stays
    // switched on. That leaves (21, 5) grey, and a later full redraw would show up there as a
    // line.
    trigger("mnuNew");
    EXPECT_EQ(pixel(21, 5), Grey);
    press(QPoint(60, 60));
    QTest::mouseClick(indexed("Option1", 1), Qt::LeftButton);
    press(QPoint(120, 60));
    // An all-zero frame paints the points black without touching their stored colours.
    view->Rendering(SceneTarget::Frame{});
    EXPECT_EQ(pixel(60, 60), qRgb(0, 0, 0));
    prompts.colors = {QColor(10, 20, 30)};
    QTest::mouseDClick(indexed("Picture2", 0), Qt::LeftButton);
    // 10, 20 and 30 are 0x0A, 0x14 and 0x1E, stored with blue on top and red at the bottom.
    EXPECT_EQ(scene().channels[0].BaseColor, 0x1E140Au);
    EXPECT_EQ(indexed("Picture2", 0)->palette().color(QPalette::Window), QColor(10, 20, 30));
    EXPECT_EQ(pixel(60, 60), qRgb(10, 20, 30));
    // Channel 1 was black as well after the frame, so recolouring channel 0 repaints the other
    // channel's points in their base colour too. The spot at (21, 5) shows that the background and
    // grid were not redrawn.
    EXPECT_EQ(pixel(120, 60), baseColor(1));
    EXPECT_EQ(pixel(21, 5), Grey);
    // The renderer keeps the colour split into components, and these must follow the scene or
    // later frames would use the old colour.
    EXPECT_EQ(view->document().renderer().BaseBlue[0], 30);
}

TEST_F(SceneWindow, BackgroundColourAndGridRepaintTheSurface) {
    press(QPoint(200, 200));
    prompts.colors = {QColor(0, 0, 64)};
    trigger("mnuPictColor");
    // Blue 64 is 0x40 and sits in the top byte of the scene's colour.
    EXPECT_EQ(scene().BackgroundColor, 0x400000u);
    EXPECT_EQ(pixel(5, 5), qRgb(0, 0, 64));
    // Changing the background or the grid repaints the whole surface, so the points have to be
    // drawn again on top.
    EXPECT_EQ(pixel(200, 200), baseColor(0));
    trigger("mnuGrid");
    EXPECT_TRUE(child<QAction>(QStringLiteral("mnuGrid"))->isChecked());
    EXPECT_EQ(pixel(21, 5), White);
    EXPECT_EQ(pixel(200, 200), baseColor(0));
    trigger("mnuGrid");
    EXPECT_FALSE(child<QAction>(QStringLiteral("mnuGrid"))->isChecked());
    EXPECT_EQ(pixel(21, 5), qRgb(0, 0, 64));
}

TEST_F(SceneWindow, PictureToggleHidesAndBringsBackTheSameFile) {
    // With no picture chosen the first use only repaints, the second says so.
    trigger("mnuShowPicture");
    EXPECT_TRUE(prompts.messages().empty());
    trigger("mnuShowPicture");
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_EQ(prompts.messages()[0].text, QStringLiteral("Картинка не выбрана!"));
    EXPECT_EQ(prompts.messages()[0].title, QStringLiteral("Ошибка!"));
    EXPECT_EQ(prompts.messages()[0].icon, Prompts::Icon::Critical);

    const QString picture = writePicture(QStringLiteral("back.bmp"), qRgb(0, 200, 0));
    press(QPoint(10, 10));
    prompts.files = {picture};
    trigger("mnuLoadBack");
    EXPECT_EQ(prompts.shown.back().text, View::pictureFilter());
    // The picture is drawn unscaled from the top left corner, beneath the points.
    EXPECT_EQ(pixel(29, 19), qRgb(0, 200, 0));
    EXPECT_EQ(pixel(30, 19), Grey);
    EXPECT_EQ(pixel(10, 10), baseColor(0));
    trigger("mnuShowPicture");
    EXPECT_EQ(pixel(29, 19), Grey);
    EXPECT_EQ(pixel(10, 10), baseColor(0));
    // The file is swapped for a blue one while the picture is hidden. Showing it again must give
    // blue, which proves the picture is read from disk by its path and not kept from the first
    // load.
    QFile::remove(picture);
    writePicture(QStringLiteral("back.bmp"), qRgb(0, 0, 200));
    trigger("mnuShowPicture");
    EXPECT_EQ(pixel(29, 19), qRgb(0, 0, 200));
    EXPECT_EQ(pixel(10, 10), baseColor(0));
    EXPECT_EQ(prompts.messages().size(), 1u);
}

TEST_F(SceneWindow, UnreadablePictureIsReportedAndTheOldOneStays) {
    const QString good = writePicture(QStringLiteral("good.bmp"), qRgb(0, 200, 0));
    // The first load succeeds and the second gets a file that exists but holds no image, so the
    // failure has a shown picture to leave in place.
    prompts.files = {good, dir.write("bad.bmp", "not a picture")};
    trigger("mnuLoadBack");
    trigger("mnuLoadBack");
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_EQ(prompts.messages()[0].title, QStringLiteral("Ошибка"));
    EXPECT_TRUE(prompts.messages()[0].text.startsWith(
        QStringLiteral("Не удалось загрузить картинку ") + dir.path("bad.bmp") +
        QStringLiteral(": файл не похож ни на одну картинку")))
        << prompts.messages()[0].text.toStdString();
    EXPECT_EQ(pixel(0, 0), qRgb(0, 200, 0));
    EXPECT_EQ(view->document().BackPicturePath, good);
}

TEST_F(SceneWindow, APictureThatIsNoRegularFileIsRefusedWithoutWaitingOnIt) {
    // Opening a pipe for reading can block until something writes to it, which would freeze the
    // window. The load therefore runs under a time limit and must refuse the path by its kind,
    // before trying to read it.
    const Fifo pipe(dir.path("pipe.bmp"));
    prompts.files = {pipe.path()};
    EXPECT_TRUE(pipe.returnsWithin([this] { trigger("mnuLoadBack"); }));
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_EQ(
        prompts.messages()[0].text,
        QStringLiteral("Не удалось загрузить картинку %1: не обычный файл.").arg(pipe.path()));
    EXPECT_TRUE(view->document().BackPicturePath.isEmpty());
}

TEST_F(SceneWindow, SaveNewOpenRestoresTheSceneAndKeepsGridAndPicture) {
    // The first, a middle and the last channel get two points each, at x = 30, 150 and 330.
    for (int c : {0, 6, 15}) {
        QTest::mouseClick(indexed("Option1", c), Qt::LeftButton);
        press(QPoint(30 + 20 * c, 40));
        press(QPoint(30 + 20 * c, 300));
    }
    // The double click takes the first colour for channel 6 and the menu takes the second for the
    // background.
    prompts.colors = {QColor(1, 2, 3), QColor(4, 5, 6)};
    QTest::mouseDClick(indexed("Picture2", 6), Qt::LeftButton);
    trigger("mnuPictColor");
    // One page is 5, so the size goes from 15 to 20.
    QTest::keyClick(child<QSlider>(QStringLiteral("Slider1")), Qt::Key_PageUp);
    // A copy, not a reference: the scene behind scene() goes on changing, and this is what the
    // reopened file is compared with.
    const Scene before = scene();
    const QString path = dir.path("round.scn");
    prompts.files = {path};
    trigger("mnuSave");
    EXPECT_EQ(view->windowTitle(), QStringLiteral("Редактор Сцен:") + path);
    EXPECT_EQ(TempDir::read(path), encodeScene(before));

    const QString picture = writePicture(QStringLiteral("back.bmp"), qRgb(0, 200, 0));
    prompts.files = {picture};
    trigger("mnuLoadBack");
    trigger("mnuGrid");
    trigger("mnuNew");
    // A new scene forgets the path in the caption but keeps colours and point size; only the
    // points go.
    EXPECT_EQ(view->windowTitle(), QStringLiteral("Редактор Сцен"));
    EXPECT_EQ(countLabel(6), QStringLiteral("0"));
    EXPECT_EQ(scene().channels[6].BaseColor, 0x030201u);
    EXPECT_EQ(scene().PointSize, 20);
    EXPECT_EQ(pixel(150, 40), qRgb(4, 5, 6));
    // Everything the file holds is changed again before it is read back.
    prompts.colors = {QColor(9, 9, 9), QColor(7, 8, 9)};
    QTest::mouseDClick(indexed("Picture2", 6), Qt::LeftButton);
    trigger("mnuPictColor");
    QTest::keyClick(child<QSlider>(QStringLiteral("Slider1")), Qt::Key_End);
    // Channel 6 is selected by the double click above, so this extra point lands there and must be
    // gone after opening.
    press(QPoint(400, 300));

    prompts.files = {path};
    trigger("mnuOpen");
    EXPECT_EQ(encodeScene(scene()), encodeScene(before));
    EXPECT_EQ(countLabel(15), QStringLiteral("2"));
    EXPECT_EQ(child<QSlider>(QStringLiteral("Slider1"))->value(), 20);
    // The grid and the back picture are not part of the scene file, so opening one leaves both as
    // they were before.
    EXPECT_TRUE(view->document().renderer().GridOn);
    EXPECT_EQ(pixel(21, 100), White);
    EXPECT_EQ(pixel(29, 19), qRgb(0, 200, 0));
    EXPECT_EQ(pixel(150, 40), qRgb(1, 2, 3));
    EXPECT_EQ(pixel(30 + 20 * 15, 300), baseColor(15));
    EXPECT_EQ(pixel(400, 300), qRgb(4, 5, 6));
    EXPECT_EQ(indexed("Picture2", 6)->palette().color(QPalette::Window), QColor(1, 2, 3));
    EXPECT_EQ(view->document().renderer().BaseRed[6], 1);
}

TEST_F(SceneWindow, CancelledDialogsAndDamagedFilesChangeNothing) {
    const QString path = dir.path("first.scn");
    prompts.files = {path};
    press(QPoint(70, 70));
    trigger("mnuSave");
    const QString title = view->windowTitle();
    const QImage surface = view->document().surface().image();
    QByteArray overfull = encodeScene(Scene());
    overfull[1020] = '\xFF';
    const QString blocker = dir.write("plain", "x");
    prompts.files = {QString(),
                     QString(),
                     dir.path("missing.scn"),
                     dir.write("short.scn", QByteArray(100, '\0')),
                     dir.write("full.scn", overfull),
                     dir.write("long.scn", encodeScene(Scene()) + "x"),
                     blocker + QStringLiteral("/a.scn")};
    trigger("mnuSave");
    trigger("mnuOpen");
    trigger("mnuOpen");
    trigger("mnuOpen");
    trigger("mnuOpen");
    trigger("mnuOpen");
    trigger("mnuSave");
    EXPECT_EQ(view->windowTitle(), title);
    EXPECT_EQ(view->document().surface().image(), surface);
    EXPECT_EQ(scene().channels[0].PointCount, 1);
    EXPECT_EQ(countLabel(0), QStringLiteral("1"));
    const QStringList texts = prompts.messageTexts();
    ASSERT_EQ(texts.size(), 5);
    EXPECT_TRUE(texts[0].startsWith(QStringLiteral("Не удалось открыть файл сцены")));
    EXPECT_TRUE(texts[1].contains(QStringLiteral("в нём 100 байт")));
    EXPECT_TRUE(texts[2].contains(QStringLiteral("в канале 1 указано 255 точек")));
    EXPECT_TRUE(texts[3].endsWith(QStringLiteral("в нём 16407 байт, а должно быть 16406.")));
    EXPECT_TRUE(texts[4].startsWith(QStringLiteral("Не удалось сохранить сцену")));
    for (const FakePrompts::Shown& s : prompts.messages()) {
        EXPECT_EQ(s.title, QStringLiteral("Ошибка"));
    }
    EXPECT_EQ(prompts.shown[0].text, QStringLiteral("*.scn|*.scn"));
}

TEST_F(SceneWindow, ExitAndCloseBoxHideWhileFramesStillArrive) {
    press(QPoint(90, 90));
    view->show();
    trigger("mnuExit");
    EXPECT_FALSE(view->isVisible());
    view->show();
    // close() returns false because the window refuses to close and only hides itself, so it keeps
    // its scene and can be shown again.
    EXPECT_FALSE(view->close());
    EXPECT_FALSE(view->isVisible());
    SceneTarget::Frame frame{};
    // Entry 0 of the frame drives channel 0. The hidden window still paints the level, and the
    // scene's points are untouched by it.
    frame[0] = 8;
    view->Rendering(frame);
    EXPECT_EQ(pixel(90, 90), qRgb(125, 22, 0));
    EXPECT_EQ(scene().channels[0].PointCount, 1);
}

TEST_F(SceneWindow, NewSceneEmptiesEverySlotAndKeepsColoursAndSizes) {
    // A file may carry coordinates in slot 0 and above the counts; loading keeps them.
    Scene stored;
    stored.addPoint(3, QPoint(5, 6));
    // Channel 3 has one point in slot 1, so slot 0 lies outside its points; channel 8 has none, so
    // its slot 254 is beyond the count.
    stored.channels[3].PointX[0] = 77;
    stored.channels[8].PointY[254] = -9;
    stored.channels[8].BaseColor = 0x00AA00;
    stored.PointSize = 9;
    const QString path = dir.write("junk.scn", encodeScene(stored));
    prompts.files = {path};
    trigger("mnuOpen");
    ASSERT_EQ(encodeScene(scene()), encodeScene(stored));

    trigger("mnuNew");
    Scene expected = stored;
    expected.clearPoints();
    EXPECT_EQ(encodeScene(scene()), encodeScene(expected));
    // The expected scene comes from clearPoints as well, so the comparison alone would miss a slot
    // that clearPoints leaves behind. These two slots are checked directly.
    EXPECT_EQ(scene().channels[3].PointX[0], 0);
    EXPECT_EQ(scene().channels[8].PointY[254], 0);
    EXPECT_EQ(countLabel(3), QStringLiteral("0"));
    EXPECT_EQ(view->windowTitle(), QStringLiteral("Редактор Сцен"));
    EXPECT_EQ(child<QSlider>(QStringLiteral("Slider1"))->value(), 9);
    EXPECT_EQ(pixel(5, 6), Grey);
}

// «Правка» names the step it would take, the caption marks unsaved changes, and a drag of the
// slider's thumb is one step however many sizes it passes.
TEST_F(SceneWindow, EditMenuUndoesWhatTheWindowShows) {
    view->show();
    auto* undo = child<QAction>(QStringLiteral("mnuUndo"));
    auto* redo = child<QAction>(QStringLiteral("mnuRedo"));
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_EQ(undo->text(), QStringLiteral("Отменить"));
    QTest::mouseClick(indexed("Option1", 3), Qt::LeftButton);
    press(QPoint(60, 60));
    // Channel index 3 is called channel 4 in texts for the user.
    EXPECT_EQ(undo->text(), QStringLiteral("Отменить: Точка канала 4"));
    EXPECT_EQ(view->windowTitle(), QStringLiteral("Редактор Сцен*"));
    EXPECT_EQ(pixel(60, 60), baseColor(3));

    auto* slider = child<QSlider>(QStringLiteral("Slider1"));
    const QRect groove = slider->rect();
    // Estimates the thumb's place from the value: 15 is 10 steps above the minimum of 5 in a range
    // of 25, so it lies at 40% of the width.
    const QPoint thumb(groove.left() + (15 - 5) * groove.width() / 25, groove.center().y());
    QTest::mousePress(slider, Qt::LeftButton, {}, thumb);
    // Small moves make the slider pass through many sizes, which would give many undo steps if
    // each change counted.
    for (int x = thumb.x(); x < groove.right(); x += 3) {
        QTest::mouseMove(slider, QPoint(x, thumb.y()));
    }
    QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(groove.right(), thumb.y()));
    // Only a lower bound, because the exact end value depends on how the style places the thumb.
    ASSERT_GT(scene().PointSize, 20);
    EXPECT_EQ(undo->text(), QStringLiteral("Отменить: Размер точек"));
    undo->trigger();
    // A single undo goes from the end of the drag straight back to 15, and the step before it is
    // the point again.
    EXPECT_EQ(scene().PointSize, 15);
    EXPECT_EQ(slider->value(), 15);
    EXPECT_EQ(undo->text(), QStringLiteral("Отменить: Точка канала 4"));
    undo->trigger();
    EXPECT_EQ(countLabel(3), QStringLiteral("0"));
    EXPECT_EQ(pixel(60, 60), Grey);
    // Undoing back to the starting state also removes the star from the caption.
    EXPECT_EQ(view->windowTitle(), QStringLiteral("Редактор Сцен"));
    EXPECT_EQ(redo->text(), QStringLiteral("Повторить: Точка канала 4"));
    redo->trigger();
    EXPECT_EQ(countLabel(3), QStringLiteral("1"));
    EXPECT_EQ(pixel(60, 60), baseColor(3));
}
