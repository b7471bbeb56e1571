#include "PreviewPanel.h"

#include "CellGrid.h"
#include "EffEditorUi.h"
#include "MainModule.h"
#include "PlayerWidgets.h"

#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>

PreviewPanel::PreviewPanel(const PreviewControls& controls, CellGrid& grid, const Effect& effect,
                           const MainModule& state, PreviewPlayer::SceneProvider scene,
                           QObject* parent)
    : QObject(parent), m_controls(controls), m_grid(grid), m_state(state),
      m_scene(std::move(scene)),
      m_player(new PreviewPlayer(
          effect, *controls.Timer1, [this]() -> SceneTarget& { return m_scene(); }, this)) {
    m_player->setObjectName(QStringLiteral("PreviewPlayer"));
    m_player->setSpeed(controls.Slider1->value());
    connect(controls.Command12, &QPushButton::clicked, m_player, &PreviewPlayer::playStop);
    connect(controls.Command13, &QPushButton::clicked, m_player, &PreviewPlayer::pause);
    // A click, a drag or a key on the slider all end in a new value.
    connect(controls.Slider1, &QSlider::valueChanged, m_player, &PreviewPlayer::setSpeed);
    connect(controls.Check3, &QCheckBox::toggled, m_player, &PreviewPlayer::setLoop);
    connect(controls.Check1, &QCheckBox::toggled, m_player, &PreviewPlayer::setShowOnScene);
    connect(m_player, &PreviewPlayer::changed, this, &PreviewPanel::showState);
    connect(m_player, &PreviewPlayer::playingChanged, this, &PreviewPanel::showPlaying);
    connect(m_player, &PreviewPlayer::pausedAt, &grid, &CellGrid::setLeftCol);
    connect(m_player, &PreviewPlayer::sceneWanted, this, &PreviewPanel::sceneWanted);
}

void PreviewPanel::showPlaying(bool playing) {
    showPlayButton(m_controls.Command12, m_state.AppFolder, playing,
                   QStringLiteral("Воспроизвести эффект"), QStringLiteral("Стоп"));
    m_controls.Command13->setEnabled(playing);
}

void PreviewPanel::showState() {
    m_controls.Label3->setText(m_player->stateText());
    m_controls.Label1->setText(m_player->counterText());
    m_controls.Label6->setText(m_player->timeText());
    m_controls.Label4->setText(m_player->speedText());
    m_controls.ProgressBar1->setValue(m_player->progress());
    paintIndicatorBoxes(m_controls.Picture2, m_player->boxColours());
    showPosition();
}

void PreviewPanel::showPosition() {
    if (!m_player->Playing()) {
        m_grid.setMarkedCol(-1);
    } else if (m_player->PlayPos() > 0) {
        m_grid.setMarkedCol(m_player->PlayPos());
    }
}
