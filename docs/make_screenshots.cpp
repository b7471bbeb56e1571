// Takes the README's screenshots from the demo show: the main window with the demo project as a
// newcomer first sees it, the effects editor with an effect, the lit scene editor, the
// transmission dialog, the channels' names, the channel test and the file dialog in Russian.
#include "Artwork.h"
#include "EffEditor.h"
#include "Fonts.h"
#include "MDIForm1.h"
#include "MainModule.h"
#include "MusicDocument.h"
#include "PatternDialog.h"
#include "Patterns.h"
#include "Prompts.h"
#include "QtPrompts.h"
#include "QtTranslation.h"
#include "RecordingPortIo.h"
#include "Registry.h"
#include "View.h"
#include "frmTransmission.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QEventLoop>
#include <QFileDialog>
#include <QIcon>
#include <QPixmap>
#include <QPushButton>
#include <QTextStream>
#include <QTimer>

#include <deque>

namespace {

// Answers the file dialogs from a list and shows no message boxes: the tool runs unattended.
class ScriptedPrompts : public Prompts {
public:
    Answer message(const QString& text, const QString&, Icon, Buttons) override {
        QTextStream(stderr) << "make_screenshots: message: " << text << "\n";
        return Answer::No;
    }
    QString chooseFile(const QString&, FileDialogMode mode, const DialogMemory::Start&) override {
        if (mode != FileDialogMode::Open || files.empty()) {
            return {};
        }
        QString f = files.front();
        files.pop_front();
        return f;
    }
    std::optional<QColor> chooseColor(const QColor&) override { return std::nullopt; }
    void beep() override {}

    std::deque<QString> files;
};

void settle() {
    for (int i = 0; i < 5; ++i) {
        QApplication::processEvents();
    }
}

bool save(QWidget& window, const QString& path) {
    settle();
    const bool ok = window.grab().save(path);
    if (!ok) {
        QTextStream(stderr) << "make_screenshots: cannot write " << path << "\n";
    }
    return ok;
}

// The pattern dialog over the first 60 frames of the effect, showing a wave, and a picture of
// each pattern's cells as the dialog's preview draws them, for the README.
bool savePatterns(EffEditor& editor, const QString& out) {
    editor.grid()->setSelection(1, 1, 16, 60);
    editor.findChild<QAction*>(QStringLiteral("mnuPattern"))->trigger();
    auto* dialog = editor.findChild<PatternDialog*>();
    if (!dialog) {
        return false;
    }
    dialog->findChild<QComboBox*>(QStringLiteral("kindBox"))
        ->setCurrentIndex(patternKindOf<WavePattern>);
    bool ok = save(*dialog, out + QStringLiteral("/pattern-dialog.png"));
    dialog->reject();
    for (int k = 0; k < PatternKindCount; ++k) {
        PatternParams p;
        p.kind = k;
        p.of<ChasePattern>() = {.width = 2, .step = 2, .bounce = true};
        p.of<WavePattern>().period = 16;
        p.of<TwinklePattern>().density = 30;
        p.of<StrobePattern>() = {.on = 2, .off = 2, .alternate = true};
        Effect cells(3, 48);
        writePattern(cells, {1, 16, 1, 48}, p);
        PatternPreview picture;
        picture.setCells(cells, 16);
        picture.resize(picture.sizeHint());
        ok =
            picture.grab().save(out + QStringLiteral("/pattern-%1.png").arg(patternWord(p.kind))) &&
            ok;
    }
    return ok;
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    installQtRussian(app);
    setUpDesignFonts();
    QApplication::setWindowIcon(QIcon(QPixmap::fromImage(Artwork::appIcon(64))));
    if (argc != 3) {
        QTextStream(stderr) << "usage: make_screenshots EXAMPLES_FOLDER OUT_FOLDER\n";
        return 2;
    }
    const QString examples = QString::fromLocal8Bit(argv[1]);
    const QString out = QString::fromLocal8Bit(argv[2]);

    MainModule state;
    ScriptedPrompts prompts;
    RecordingPortIo port;
    NoRegistry registry;
    MDIForm1 window(state, prompts, port, registry);
    QDialog* dialog = nullptr;
    window.setShowModal([&](QDialog& d) { dialog = &d; });
    window.show();
    if (!window.openProjectFile(examples + QStringLiteral("/controller16/demo.prj"))) {
        return 1;
    }
    // The music's waveform is worked out in the background; the shot of the track waits for it.
    if (!window.music().waveform() && window.music().waveformError().isEmpty()) {
        QEventLoop wait;
        QObject::connect(&window.music(), &MusicDocument::waveformReady, &wait, &QEventLoop::quit);
        QTimer::singleShot(10000, &wait, &QEventLoop::quit);
        wait.exec();
    }
    bool ok = save(window, out + QStringLiteral("/main-window.png"));

    window.showEffectsEditor();
    EffEditor& editor = *window.effEditor();
    prompts.files.push_back(examples + QStringLiteral("/controller16/wave.eff"));
    editor.openEffect();
    ok = save(editor, out + QStringLiteral("/effects-editor.png")) && ok;
    ok = savePatterns(editor, out) && ok;

    View& view = window.view();
    view.openSceneFiles(examples + QStringLiteral("/house.scn"),
                        examples + QStringLiteral("/house.png"));
    window.showSceneEditor();
    view.Rendering({15, 15, 15, 15, 15, 12, 9, 6, 15, 15, 10, 5, 15, 15, 15, 15});
    ok = save(view, out + QStringLiteral("/scene-editor.png")) && ok;

    window.findChild<QAction*>(QStringLiteral("mnuTransmission"))->trigger();
    if (dialog) {
        dialog->show();
        ok = save(*dialog, out + QStringLiteral("/transmission.png")) && ok;
    }
    window.findChild<QAction*>(QStringLiteral("mnuChannels"))->trigger();
    if (dialog) {
        ok = save(*dialog, out + QStringLiteral("/channels.png")) && ok;
        dialog->accept();
    }
    // The channel test of the 8-channel board, on the recording port: channel 3 lit.
    if (!window.openProjectFile(examples + QStringLiteral("/lpt8/demo.prj"))) {
        return 1;
    }
    window.findChild<QAction*>(QStringLiteral("mnuTransmission"))->trigger();
    if (auto* transmission = qobject_cast<frmTransmission*>(dialog)) {
        transmission->Combo1->setCurrentIndex(0);
        transmission->cmdTest->click();
        QEventLoop wait;
        QObject::connect(&transmission->liveRun(), &LiveRun::started, &wait, &QEventLoop::quit);
        QTimer::singleShot(5000, &wait, &QEventLoop::quit);
        wait.exec();
        transmission->testChannelClicked(3);
        ok = save(*transmission, out + QStringLiteral("/channel-test.png")) && ok;
        transmission->cmdTest->click();
    }
    // Qt's own dialog as the program opens it for an effect, in Russian.
    QFileDialog open(nullptr, {}, examples + QStringLiteral("/controller16"),
                     QtPrompts::qtFilter(QStringLiteral("Эффекты *.eff|*.eff")));
    open.setOption(QFileDialog::DontUseNativeDialog);
    open.resize(620, 380);
    open.show();
    ok = save(open, out + QStringLiteral("/open-dialog.png")) && ok;
    return ok ? 0 : 1;
}
