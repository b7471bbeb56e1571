#include "EffEditor.h"

#include "MainModule.h"
#include "Prompts.h"

EffEditor::EffEditor(MainModule& state, Prompts& prompts, SceneProvider scene, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      m_state(state), m_prompts(prompts), m_scene(std::move(scene)) {
    setObjectName(QStringLiteral("EffEditor"));
    setWindowTitle(QStringLiteral("Редактор Эффектов"));
    // Closing ends this editor; the next showing builds a new one in its design state.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(800, 500);
}
