#include "View.h"

#include "MainModule.h"
#include "Prompts.h"
#include "Twips.h"

#include <QCloseEvent>

View::View(MainModule& state, Prompts& prompts, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      m_state(state), m_prompts(prompts) {
    setObjectName(QStringLiteral("View"));
    setWindowTitle(QStringLiteral("Редактор Сцен"));
    setGeometry(twipsRect(2130, 1860, 8040, 5820));
    setFixedSize(size());
}

void View::Rendering(const Frame&) {}

void View::closeEvent(QCloseEvent* event) {
    // The scene lives until the program ends; its close box only hides it.
    event->ignore();
    hide();
}
