/*
 * Builds a fixed-size dialog holding references to the shared state and the prompts, both of which
 * must outlive it.
 */
#include "frmProshivka.h"

#include "MainModule.h"

#include "Prompts.h"
#include "Twips.h"

frmProshivka::frmProshivka(MainModule& state, Prompts& prompts, QWidget* parent)
    : QDialog(parent), m_state(state), m_prompts(prompts) {
    setObjectName(QStringLiteral("frmProshivka"));
    setWindowTitle(QStringLiteral("Делать прошивку"));
    setFixedSize(twipsSize(5670, 4065));
}
