#include "TransmissionEngine.h"

#include "PortIo.h"

TransmissionEngine::TransmissionEngine(const MainModule& state, PortIo& port,
                                       TransmissionSettings settings)
    : m_port(port), m_settings(settings), m_stepper(state) {}

TransmissionEngine::~TransmissionEngine() {
    close();
}

bool TransmissionEngine::open() {
    m_stepper.reset();
    m_passCount = 0;
    m_framesShown = 0;
    if (!m_stepper.prepare()) {
        m_error = m_stepper.errorText();
        return false;
    }
    if (m_settings.device == OutputDevice::Com) {
        if (!m_serial.open(m_settings.ComPort)) {
            m_error = m_serial.errorText();
            return false;
        }
    } else if (!writeRegisters(lptResetSequence())) {
        // Only the start's reset is checked: a port that cannot be reached fails every write,
        // and a run that went on would write into nothing without a word.
        m_error = QStringLiteral("Параллельный порт %1 недоступен: устройство порта отсутствует "
                                 "или закрыто для программы, вывод не начат.")
                      .arg(QString::number(m_settings.LptBase, 16).toUpper());
        return false;
    }
    m_open = true;
    return true;
}

void TransmissionEngine::close() {
    if (!m_open) {
        return;
    }
    m_open = false;
    if (m_settings.device == OutputDevice::Com) {
        m_serial.close();
    } else {
        writeRegisters(lptResetSequence());
    }
}

TransmissionEngine::Tick TransmissionEngine::tick() {
    TrackStepper::Step step = m_stepper.next();
    if (step.status == TrackStepper::Status::End) {
        ++m_passCount;
        m_framesShown = 0;
        if (!m_settings.LoopForever && m_passCount >= m_settings.RepeatCount) {
            return {Tick::Kind::Finished};
        }
        m_stepper.reset();
        step = m_stepper.next();
        if (step.status == TrackStepper::Status::End) {
            // Only effects without frames: there is nothing to show in any pass.
            return {Tick::Kind::Finished};
        }
    }
    if (step.status == TrackStepper::Status::Error) {
        m_error = m_stepper.errorText();
        return {Tick::Kind::Failed};
    }
    ++m_framesShown;
    if (!output(step.values)) {
        return {Tick::Kind::Failed};
    }
    return {Tick::Kind::Frame, step.values, m_framesShown};
}

bool TransmissionEngine::writeRegisters(const RegisterWrites& writes) {
    bool allWritten = true;
    for (const RegisterWrite& w : writes) {
        allWritten &=
            m_port.SetPortVal(static_cast<uint16_t>(m_settings.LptBase + w.offset), w.value, 1);
    }
    return allWritten;
}

bool TransmissionEngine::output(const FrameValues& v) {
    switch (m_settings.device) {
    case OutputDevice::Lpt8:
        writeRegisters(lpt8Sequence(v));
        return true;
    case OutputDevice::Lpt16:
        writeRegisters(lpt16Sequence(v));
        return true;
    case OutputDevice::Com:
        if (m_serial.write(serialFrame(v), frameTimeoutMs)) {
            return true;
        }
        m_error = QStringLiteral("Связь со световым контроллером прервана, вывод остановлен.\n") +
                  m_serial.errorText();
        m_open = false;
        return false;
    }
    return false;
}
