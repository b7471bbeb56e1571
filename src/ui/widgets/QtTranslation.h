#pragma once

class QCoreApplication;

// Qt's own dialogs and buttons (file and colour dialogs, Yes / No / OK / Cancel) speak Russian
// like the rest of the program, whatever the user's locale: Qt's Russian catalogue is loaded from
// the system's Qt translations folder and installed on `app`, which keeps it for the whole run.
// Returns false when the catalogue is missing; the program then goes on with Qt's English texts.
bool installQtRussian(QCoreApplication& app);
