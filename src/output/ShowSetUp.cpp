#include "ShowSetUp.h"

#include "SoundOutput.h"

RunMusic::RunMusic(ShowTell tell) : m_tell(std::move(tell)) {
    QObject::connect(&m_player, &MusicPlayer::failed, &m_player,
                     [this](const QString& message) { m_tell(message); });
}

void RunMusic::attach(const QString& file, int offsetMs) {
    if (!anySoundOutput()) {
        m_tell(QStringLiteral("Звук выводить некуда: нет ни звукового сервера, ни устройства. "
                              "Показ идёт без музыки."));
        return;
    }
    m_player.setMusic(file, offsetMs);
}

ShowProject::ShowProject(ShowTell tell) : m_tell(tell), m_music(std::move(tell)) {}

bool ShowProject::open(const QString& path, ShowParts parts, QString* error) {
    QString notice;
    if (!m_document.open(path, error, &notice)) {
        return false;
    }
    if (parts == ShowParts::Track) {
        return true;
    }
    if (!notice.isEmpty()) {
        m_tell(notice);
    }
    if (parts != ShowParts::WithMusic) {
        return true;
    }
    if (const std::optional<ProjectMusic>& attached = m_document.music().music();
        attached && !m_document.musicMissing()) {
        m_music.attach(attached->file, attached->offsetMs);
    }
    return true;
}

ShowPort::ShowPort() : m_port(makePortIo()) {
    // As in the window: output runs whether or not the port layer reports itself ready.
    m_port->InitializeWinIo();
}

ShowPort::~ShowPort() {
    m_port->ShutdownWinIo();
}
