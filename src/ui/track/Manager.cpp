#include "Manager.h"

#include "Artwork.h"
#include "ChildWindow.h"
#include "ControlBuilders.h"
#include "Fonts.h"
#include "IndicatorBox.h"
#include "MainModule.h"
#include "ManagerListBox.h"
#include "PlayerWidgets.h"
#include "ProjectDocument.h"
#include "Prompts.h"
#include "Twips.h"

#include <QCloseEvent>
#include <QLabel>
#include <QTimer>
#include <QToolButton>

Manager::Manager(ProjectDocument& project, Prompts& prompts, QWidget* parent)
    : QWidget(parent), m_project(project), m_state(project.state()), m_prompts(prompts) {
    setObjectName(QStringLiteral("Manager"));
    setWindowTitle(QStringLiteral("Менеджер Эффектов"));
    resize(twipsSize(3495, 3990));

    List1 = new ManagerListBox(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setGeometry(twipsRect(0, 0, 3255, 2985));
    connect(List1, &ManagerListBox::armRequested, this, &Manager::arm);
    connect(List1, &ManagerListBox::disarmRequested, this, &Manager::disarm);

    Command1 = pictureButton<QToolButton>(this, "Command1", QStringLiteral("Открыть эффект"),
                                          Artwork::openGlyph(), twipsRect(120, 3000, 615, 615));
    Command2 = pictureButton<QToolButton>(this, "Command2", QStringLiteral("Удалить из списка"),
                                          Artwork::removeGlyph(), twipsRect(840, 3000, 615, 615));
    Command3 = pictureButton<QToolButton>(this, "Command3", QStringLiteral("Воспроизвести"),
                                          Artwork::playGlyph(), twipsRect(1800, 3120, 495, 495));
    for (QToolButton* button : {Command1, Command2, Command3}) {
        button->setIconSize(button->size() * 3 / 4);
    }
    Command2->setEnabled(false);
    Command3->setEnabled(false);
    connect(Command1, &QToolButton::clicked, this, &Manager::openEffect);
    connect(Command2, &QToolButton::clicked, this, &Manager::removeEffect);
    connect(Command3, &QToolButton::clicked, this, &Manager::togglePreview);

    Label1 = placedLabel(this, "Label1", twipsRect(2400, 3240, 855, 255));
    Label1->setFrameStyle(QFrame::Box | QFrame::Plain);
    // A narrow face a size smaller keeps the longest effect's counter whole in the designed box.
    Label1->setFont(arialNarrow(7.5));

    Picture1 = indicatorBoxes(this, 3240, 255, m_state.ChannelNames);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(100);
    connect(Timer1, &QTimer::timeout, this, &Manager::previewTick);

    connect(&m_project, &ProjectDocument::managerAdded, this, &Manager::showAdded);
    connect(&m_project, &ProjectDocument::managerRemoved, this, &Manager::showList);
    connect(&m_project, &ProjectDocument::projectReplaced, this, &Manager::showReplaced);
    showList();
}

// The size repeats the one set in the constructor; change both together.
QRect Manager::designGeometry() {
    return twipsRect(555, 1215, 3495, 3990);
}

// Rebuilds the whole list, so the selected line is lost.
void Manager::showList() {
    List1->clear();
    List1->addItems(m_project.managerNames());
}

void Manager::showAdded(int line) {
    List1->insertItem(line, m_state.ManagerNames[line + 1]);
    Command3->setEnabled(true);
    Command2->setEnabled(true);
}

// The lines are always rebuilt, but the buttons are enabled only when the project was opened;
// otherwise they keep the state they had.
void Manager::showReplaced(bool opened) {
    showList();
    if (opened) {
        Command2->setEnabled(true);
        Command3->setEnabled(true);
    }
}

void Manager::openEffect() {
    const QString path = m_prompts.openFile(QStringLiteral("Эффекты *.eff|*.eff"));
    // An empty path means that no file was chosen.
    if (path.isEmpty()) {
        return;
    }
    // A value here is the reason the file was not taken. On success nothing is left to do, as
    // managerAdded brings the new line to showAdded.
    if (const std::optional<ManagerList::Refusal> refusal = m_project.addToManager(path)) {
        m_prompts.message(refusal->text, QStringLiteral("Ошибка"), refusal->icon);
    }
}

void Manager::removeEffect() {
    // The line leaves the list through managerRemoved, not here.
    m_project.removeFromManager(selectedLine());
}

// The leading :: below picks the free function; without it the name would find this member, which
// takes only one argument.
void Manager::showPlayButton(bool playing) {
    ::showPlayButton(Command3, m_state.AppFolder, playing, QStringLiteral("Воспроизвести"),
                     QStringLiteral("Остановить"));
}

void Manager::togglePreview() {
    // The same button stops a running preview, whatever line is selected by then.
    if (m_preview.playing()) {
        Timer1->stop();
        m_preview.stop();
        showPlayButton(false);
        return;
    }
    const int line = selectedLine();
    if (line < 0) {
        return;
    }
    QString error;
    // The button and timer change only after a successful start, so a failure leaves the window as
    // it was, with the error shown.
    if (!m_preview.start(m_state.ManagerPaths[line + 1], &error)) {
        m_prompts.error(error);
        return;
    }
    showPlayButton(true);
    Timer1->start();
}

void Manager::previewTick() {
    // Does nothing if the preview has already been stopped.
    if (!m_preview.playing()) {
        return;
    }
    // False means that the preview has ended by itself. The timer and button are put back as after
    // a stop by hand, and the last counter and boxes stay on show.
    if (!m_preview.tick()) {
        Timer1->stop();
        showPlayButton(false);
        return;
    }
    Label1->setText(m_preview.counterText());
    paintIndicatorBoxes(Picture1, m_preview.boxColours());
}

void Manager::arm() {
    List1->setArmed(true);
    m_project.armManager(true);
}

void Manager::disarm() {
    List1->setArmed(false);
    m_project.armManager(false);
}

int Manager::selectedLine() const {
    return List1->selectedLine();
}

// The helper decides the fate of the event and is told through AppClosing whether the whole
// program is closing.
void Manager::closeEvent(QCloseEvent* event) {
    hideInsteadOfClose(*this, event, m_state.AppClosing);
}
