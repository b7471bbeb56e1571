#pragma once

#include "AddFrames.h"
#include "ChannelNamesDialog.h"
#include "EffEditor.h"
#include "EffectMaster.h"
#include "ExportDialog.h"
#include "FakePrompts.h"
#include "MDIForm1.h"
#include "MainModule.h"
#include "Manager.h"
#include "MusicDialog.h"
#include "MusicDocument.h"
#include "PatternDialog.h"
#include "ProjectDocument.h"
#include "RecordingPortIo.h"
#include "RecordingScene.h"
#include "Registry.h"
#include "RigDocument.h"
#include "ScheduleDialog.h"
#include "ScheduleFile.h"
#include "Track.h"
#include "TransformAmount.h"
#include "View.h"
#include "frmAbout.h"
#include "frmHistory.h"
#include "frmNewProject.h"
#include "frmPortSetup.h"
#include "frmProshivka.h"
#include "frmRecovery.h"
#include "frmRigTransmission.h"
#include "frmTransmission.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

// What every window is built over: the shared state, the prompts, the port, the registry and a
// scene for the players. A window built from it must be freed before it.
struct WindowContext {
    // The order of the members counts. They are initialised from top to bottom, so state exists
    // when project is bound to it, and destroyed from the bottom up, so the helper windows go
    // first, while the objects they were built over are still there.
    MainModule state;
    FakePrompts prompts;
    RecordingPortIo port;
    NoRegistry registry;
    RecordingScene scene;
    ProjectDocument project{state};
    // Windows another window is built over (the track's manager).
    std::vector<std::unique_ptr<QWidget>> helpers;
};

// Running make may also add a helper window to the context, so the context grows with use and a
// second run does not replace the first one's helper.
struct WindowMaker {
    const char* name; // the window's object name
    std::function<std::unique_ptr<QWidget>(WindowContext&)> make;
};

// Every window and dialog of the program, in one list: the walks over all windows (the texts
// that must fit, the monkey) take it from here, so that a new window joins them all at once.
inline const std::vector<WindowMaker>& windowMakers() {
    using Made = std::unique_ptr<QWidget>;
    static const std::vector<WindowMaker> makers = {
        {"MDIForm1",
         [](WindowContext& c) -> Made {
             auto window = std::make_unique<MDIForm1>(c.state, c.prompts, c.port, c.registry);
             window->setShowModal([](QDialog&) {});
             return window;
         }},
        {"Manager",
         [](WindowContext& c) -> Made { return std::make_unique<Manager>(c.project, c.prompts); }},
        {"Track",
         [](WindowContext& c) -> Made {
             auto manager = std::make_unique<Manager>(c.project, c.prompts);
             Manager& m = *manager;
             c.helpers.push_back(std::move(manager));
             return std::make_unique<Track>(c.project, c.prompts, m,
                                            [&c]() -> SceneTarget& { return c.scene; });
         }},
        {"EffEditor",
         [](WindowContext& c) -> Made {
             return std::make_unique<EffEditor>(c.state, c.prompts,
                                                [&c]() -> SceneTarget& { return c.scene; });
         }},
        {"EffectMaster",
         [](WindowContext& c) -> Made {
             return std::make_unique<EffectMaster>(c.state, c.prompts, [](uint8_t, int16_t) {});
         }},
        {"AddFrames",
         [](WindowContext& c) -> Made {
             return std::make_unique<AddFrames>([](int16_t) {}, c.prompts);
         }},
        {"PatternDialog",
         [](WindowContext&) -> Made {
             return std::make_unique<PatternDialog>(Effect(3, 100), FrameBlock{1, 16, 1, 100},
                                                    PatternParams(), [](const PatternParams&) {});
         }},
        {"TransformAmount",
         [](WindowContext&) -> Made {
             return std::make_unique<TransformAmount>(QStringLiteral("Изменить длину"),
                                                      QStringLiteral("Число кадров:"), 1, 32000,
                                                      100, [](int) {});
         }},
        {"View",
         [](WindowContext& c) -> Made { return std::make_unique<View>(c.state, c.prompts); }},
        {"frmHistory",
         [](WindowContext& c) -> Made {
             auto history = std::make_unique<frmHistory>();
             history->setDocument(&c.project);
             return history;
         }},
        {"frmNewProject",
         [](WindowContext&) -> Made { return std::make_unique<frmNewProject>([](uint8_t) {}); }},
        {"frmAbout",
         [](WindowContext& c) -> Made {
             return std::make_unique<frmAbout>(c.prompts, c.registry);
         }},
        {"frmPortSetup",
         [](WindowContext& c) -> Made {
             return std::make_unique<frmPortSetup>(c.state, c.prompts, c.port);
         }},
        {"frmTransmission",
         [](WindowContext& c) -> Made {
             auto dialog = std::make_unique<frmTransmission>(c.state, c.prompts, c.port);
             dialog->setShowModal([](QDialog&) {});
             return dialog;
         }},
        {"frmRigTransmission",
         [](WindowContext& c) -> Made {
             return std::make_unique<frmRigTransmission>(std::make_unique<RigDocument>(),
                                                         RigOutputs{}, c.prompts, c.port);
         }},
        {"frmRecovery",
         [](WindowContext& c) -> Made {
             const QDateTime taken = QDateTime::currentDateTime();
             const std::vector<RecoveryCopy> copies = {
                 {QStringLiteral("effect"),
                  QStringLiteral("/home/user/Шоу/Новогодний вечер/Бегущие огни по кругу.eff"),
                  taken,
                  {},
                  {}},
                 {QStringLiteral("project"), {}, taken.addSecs(-90), {}, {}},
             };
             return std::make_unique<frmRecovery>(copies, c.prompts, [](frmRecovery::Choice) {});
         }},
        {"MusicDialog",
         [](WindowContext& c) -> Made {
             return std::make_unique<MusicDialog>(c.project, c.prompts);
         }},
        {"ChannelNamesDialog",
         [](WindowContext& c) -> Made { return std::make_unique<ChannelNamesDialog>(c.project); }},
        {"ScheduleDialog",
         [](WindowContext& c) -> Made {
             return std::make_unique<ScheduleDialog>(c.prompts, defaultSchedulePath());
         }},
        {"frmProshivka",
         [](WindowContext& c) -> Made {
             return std::make_unique<frmProshivka>(c.state, c.prompts);
         }},
        {"ExportDialog",
         [](WindowContext& c) -> Made {
             return std::make_unique<ExportDialog>(c.prompts, 1248, false, true);
         }},
    };
    return makers;
}
