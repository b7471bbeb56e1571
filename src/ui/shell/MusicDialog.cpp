#include "MusicDialog.h"

#include "AudioFile.h"
#include "BusyGuard.h"
#include "DetachControls.h"
#include "MainModule.h"
#include "MusicDocument.h"
#include "MusicText.h"
#include "Placed.h"
#include "ProjectDocument.h"
#include "Prompts.h"

#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

const QString MusicDialog::AudioFilter =
    QStringLiteral("Музыка *.wav;*.flac;*.ogg;*.mp3|*.wav;*.flac;*.ogg;*.mp3");

MusicDialog::MusicDialog(ProjectDocument& project, Prompts& prompts, QWidget* parent)
    : QDialog(parent), m_project(project), m_music(project.music()), m_state(project.state()),
      m_prompts(prompts) {
    setObjectName(QStringLiteral("MusicDialog"));
    setWindowTitle(QStringLiteral("Музыка"));
    setFixedSize(twipsRect(0, 0, 5400, 2280).size());

    lblFile = placed(new QLabel(this), "lblFile", 240, 240, 3240, 255);
    cmdChoose = placed(new QPushButton(QStringLiteral("Выбрать…"), this), "cmdChoose", 3720, 180,
                       1455, 375);
    cmdRemove =
        placed(new QPushButton(QStringLiteral("Убрать"), this), "cmdRemove", 3720, 660, 1455, 375);
    lblOffset =
        placed(new QLabel(QStringLiteral("Сдвиг, мс:"), this), "lblOffset", 240, 720, 1215, 255);
    txtOffset = placed(new QSpinBox(this), "txtOffset", 1560, 660, 1455, 345);
    // Up to ten minutes either way; a step is one frame at the normal speed.
    txtOffset->setRange(-600000, 600000);
    txtOffset->setSingleStep(100);
    lblLengths = placed(new QLabel(this), "lblLengths", 240, 1260, 4935, 255);
    cmdClose =
        placed(new QPushButton(QStringLiteral("Закрыть"), this), "cmdClose", 3720, 1740, 1455, 375);

    connect(cmdChoose, &QPushButton::clicked, this, &MusicDialog::choose);
    connect(cmdRemove, &QPushButton::clicked, this, &MusicDialog::remove);
    connect(txtOffset, &QSpinBox::editingFinished, this, &MusicDialog::offsetFinished);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::accept);
    connect(&m_music, &MusicDocument::musicChanged, this, &MusicDialog::showMusic);
    connect(&m_music, &MusicDocument::waveformReady, this, &MusicDialog::showMusic);
    // Nothing has been signalled yet, so the first fill is made directly.
    showMusic();
}

MusicDialog::~MusicDialog() {
    // The offset field reports its finished entry as the focus leaves the closing dialog.
    detachControls(*this);
}

void MusicDialog::choose() {
    const QString path = m_prompts.openFile(AudioFilter);
    if (path.isEmpty()) {
        return;
    }
    // What cannot be read is refused before it becomes the project's music, with the reason
    // `lumivor info` gives for it; the music there was stays.
    QString error;
    bool readable = false;
    {
        const BusyGuard busy;
        readable = readAudioInfo(path, &error).has_value();
    }
    if (!readable) {
        m_prompts.error(error);
        return;
    }
    // Other music comes without marks (the analysis finds its own); the same file keeps them,
    // or keeps having none when the user cleared them.
    const bool same = m_music.music() && m_music.music()->file == path;
    ProjectMusic chosen = same ? *m_music.music() : ProjectMusic{path};
    chosen.offsetMs = txtOffset->value();
    m_project.setMusic(chosen);
}

void MusicDialog::remove() {
    m_project.setMusic(std::nullopt);
}

void MusicDialog::offsetFinished() {
    // The field can also finish an entry just by losing focus, so the offset passed on may be the
    // one already set.
    if (m_music.music()) {
        // The marks are music time: a new offset moves them with the music.
        ProjectMusic moved = *m_music.music();
        moved.offsetMs = txtOffset->value();
        m_project.setMusic(moved);
    }
}

void MusicDialog::showMusic() {
    const std::optional<ProjectMusic>& music = m_music.music();
    lblFile->setText(music ? fileNameOf(music->file) : QStringLiteral("Музыки нет"));
    lblFile->setToolTip(music ? music->file : QString());
    cmdRemove->setEnabled(music.has_value());
    txtOffset->setEnabled(music.has_value());
    if (music) {
        // Setting the value from code does not emit editingFinished, so this does not come back
        // through offsetFinished.
        txtOffset->setValue(music->offsetMs);
    }
    if (!music) {
        // Widened before multiplying, so a long track is not computed in int.
        lblLengths->setText(QStringLiteral("Трек ") +
                            musicLengthText(qint64(m_state.TrackFrames) * Waveform::FrameMs));
    } else if (!m_music.waveformError().isEmpty()) {
        lblLengths->setText(QStringLiteral("Музыку не удалось прочитать"));
    } else {
        // Null while the waveform is not there yet: the text is made without a music length, and
        // waveformReady brings a second pass.
        const Waveform* waveform = m_music.waveform();
        lblLengths->setText(musicBesideTrackText(
            waveform ? std::optional<qint64>(waveform->durationMs) : std::nullopt,
            m_state.TrackFrames));
    }
    // With no error the text is empty, which also clears the tooltip of an earlier failure.
    lblLengths->setToolTip(m_music.waveformError());
}
