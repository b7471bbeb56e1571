/*
 * Sets up the effects manager's window, which hides on a close request until the program is
 * closing.
 */
#include "Manager.h"

#include "ChildWindow.h"
#include "MainModule.h"
#include "Prompts.h"
#include "Twips.h"

#include <QCloseEvent>

Manager::Manager(MainModule& state, Prompts& prompts, QWidget* parent)
    : QWidget(parent), m_state(state), m_prompts(prompts) {
    setObjectName(QStringLiteral("Manager"));
    setWindowTitle(QStringLiteral("Менеджер Эффектов"));
}

QRect Manager::designGeometry() {
    return twipsRect(555, 1215, 3495, 3990);
}

void Manager::closeEvent(QCloseEvent* event) {
    // AppClosing is read at each request, so it must be set before the main window closes its
    // children.
    hideInsteadOfClose(*this, event, m_state.AppClosing);
}
