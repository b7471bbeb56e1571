#include "ShowSetUp.h"

#include "NetworkSettings.h"
#include "RigDevices.h"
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

ShowRig::ShowRig(ShowTell tell) : m_tell(tell), m_music(std::move(tell)) {}

bool ShowRig::open(const QString& path, QString* error) {
    if (!m_rig.open(path, error)) {
        return false;
    }
    const std::optional<RigOutputs> outputs = rigOutputs(m_rig, error);
    if (!outputs) {
        return false;
    }
    m_parts.clear();
    m_sacn = false;
    for (int i = 0; i < m_rig.partCount(); ++i) {
        const LiveRunSettings& device = outputs->parts[static_cast<size_t>(i)].settings;
        m_sacn = m_sacn || (device.network && device.network->protocol == NetworkProtocol::Sacn);
        m_parts.push_back({&m_rig.project(i), device, m_rig.partTitle(i)});
    }
    m_syncUniverse = outputs->syncUniverse;
    return true;
}

void ShowRig::attachMusic() {
    if (!m_rig.musicPath().isEmpty()) {
        m_music.attach(m_rig.musicPath(), m_rig.file().offsetMs);
    }
}

void ShowRig::tellPartChanges(LiveRun& run) const {
    QStringList names;
    for (const RigRunPart& part : m_parts) {
        names << part.name;
    }
    QObject::connect(&run, &LiveRun::partChanged, &run,
                     [tell = m_tell, names, failed = std::vector<bool>(m_parts.size())](
                         int part, const RigPartState& state) mutable {
                         using Kind = RigPartState::Kind;
                         const auto at = static_cast<size_t>(part);
                         if (state.kind == Kind::Failed || state.kind == Kind::Broken) {
                             failed[at] = true;
                             tell(state.text);
                         } else if (failed[at]) {
                             failed[at] = false;
                             tell(names[part] + QStringLiteral(": устройство снова на связи, "
                                                               "часть играет дальше"));
                         }
                     });
}

ShowPort::ShowPort() : m_port(makePortIo()) {
    // As in the window: output runs whether or not the port layer reports itself ready.
    m_port->InitializeWinIo();
}

ShowPort::~ShowPort() {
    m_port->ShutdownWinIo();
}
