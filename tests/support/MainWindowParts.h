#pragma once

#include "FakePrompts.h"
#include "MDIForm1.h"
#include "MainModule.h"
#include "RecordingPortIo.h"
#include "Registry.h"
#include "TempDir.h"

#include <QAction>
#include <gtest/gtest.h>

// The main window as the window tests build it: fresh shared state, the scripted prompts, a
// recording port, no registry, and a scratch folder for the files a test writes.
struct MainWindowParts {
    // Runs a menu item by its object name.
    void trigger(const char* name) {
        QAction* a = window.findChild<QAction*>(QLatin1String(name));
        ASSERT_NE(a, nullptr) << name;
        a->trigger();
    }

    MainModule state;
    FakePrompts prompts;
    RecordingPortIo port;
    NoRegistry registry;
    MDIForm1 window{state, prompts, port, registry};
    TempDir dir;
};
