/*
 * Builds a fixed-size dialog that keeps references to the state, the prompts and the port and owns
 * none of them.
 */
#include "frmTransmission.h"

#include "MainModule.h"
#include "PortIo.h"
#include "Prompts.h"
#include "Twips.h"

frmTransmission::frmTransmission(MainModule& state, Prompts& prompts, PortIo& port, QWidget* parent)
    : QDialog(parent), m_state(state), m_prompts(prompts), m_port(port) {
    setObjectName(QStringLiteral("frmTransmission"));
    setWindowTitle(QStringLiteral("Трансляция"));
    setFixedSize(twipsSize(5910, 3525));
}
