#pragma once

#include <QWidget>

#include <functional>

struct MainModule;
class Prompts;
class SceneTarget;

// The effects editor: one effect as a grid of channels by frames, with its tools and preview.
class EffEditor : public QWidget {
    Q_OBJECT
public:
    // `scene` hands out the scene editor (creating it when first used) for "show on scene".
    using SceneProvider = std::function<SceneTarget&()>;

    EffEditor(MainModule& state, Prompts& prompts, SceneProvider scene, QWidget* parent = nullptr);

private:
    MainModule& m_state;
    Prompts& m_prompts;
    SceneProvider m_scene;
};
