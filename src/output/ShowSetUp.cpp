#include "ShowSetUp.h"

#include "SoundOutput.h"

ShowProject::ShowProject(ShowTell tell) : m_tell(std::move(tell)) {
    QObject::connect(&m_music, &MusicPlayer::failed, &m_music,
                     [this](const QString& message) { m_tell(message); });
}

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
        if (!anySoundOutput()) {
            m_tell(QStringLiteral("Звук выводить некуда: нет ни звукового сервера, ни "
                                  "устройства. Показ идёт без музыки."));
        } else {
            m_music.setMusic(attached->file, attached->offsetMs);
        }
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
