/*
 * Builds a fixed-size dialog that only borrows the state, the prompts and the port, so all three
 * must outlive it.
 */
#include "frmPortSetup.h"

#include "MainModule.h"
#include "PortIo.h"
#include "Prompts.h"
#include "Twips.h"

frmPortSetup::frmPortSetup(MainModule& state, Prompts& prompts, PortIo& port, QWidget* parent)
    : QDialog(parent), m_state(state), m_prompts(prompts), m_port(port) {
    setObjectName(QStringLiteral("frmPortSetup"));
    setWindowTitle(QStringLiteral("Настройки"));
    setFixedSize(twipsSize(6030, 2820));
}
