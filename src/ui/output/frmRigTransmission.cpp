#include "frmRigTransmission.h"

#include "DetachControls.h"
#include "Placed.h"
#include "Prompts.h"
#include "RigDocument.h"
#include "RigPartText.h"
#include "TransmissionRules.h"

#include <QComboBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace {
enum Column { PartColumn, DeviceColumn, StateColumn };
} // namespace

frmRigTransmission::frmRigTransmission(std::unique_ptr<RigDocument> rig, RigOutputs outputs,
                                       Prompts& prompts, PortIo& port, QWidget* parent)
    : QDialog(parent), m_rig(std::move(rig)), m_outputs(std::move(outputs)), m_prompts(prompts),
      m_run(port, this) {
    setObjectName(QStringLiteral("frmRigTransmission"));
    setWindowTitle(QStringLiteral("Трансляция показа"));
    setFixedSize(twipsRect(0, 0, 9600, 4440).size());

    lblShow = placed(new QLabel(this), "lblShow", 120, 120, 9360, 255);
    QString show = QStringLiteral("Показ: %1 · кадр %2 мс")
                       .arg(QFileInfo(m_rig->fileName()).fileName())
                       .arg(m_rig->file().intervalMs);
    if (const QString music = m_rig->musicPath(); !music.isEmpty()) {
        show += QStringLiteral(" · музыка: %1").arg(QFileInfo(music).fileName());
        m_music.setMusic(music, m_rig->file().offsetMs);
    }
    lblShow->setText(show);
    gridParts =
        placed(new QTableWidget(m_rig->partCount(), 3, this), "gridParts", 120, 480, 9360, 2160);
    gridParts->setHorizontalHeaderLabels(
        {QStringLiteral("Часть"), QStringLiteral("Устройство"), QStringLiteral("Состояние")});
    gridParts->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gridParts->setSelectionMode(QAbstractItemView::NoSelection);
    gridParts->verticalHeader()->hide();
    gridParts->horizontalHeader()->setStretchLastSection(true);
    for (int i = 0; i < m_rig->partCount(); ++i) {
        const RigPartOutput& output = m_outputs.parts.at(static_cast<size_t>(i));
        gridParts->setItem(i, PartColumn, new QTableWidgetItem(m_rig->partTitle(i)));
        gridParts->setItem(i, DeviceColumn,
                           new QTableWidgetItem(rigDeviceText(output.device, output.channels)));
        gridParts->setItem(i, StateColumn, new QTableWidgetItem(QStringLiteral("Остановлена")));
    }
    gridParts->resizeColumnsToContents();

    Label2 = placed(new QLabel(QStringLiteral("Повтор:"), this), "Label2", 120, 2820, 855, 255);
    Combo2 = placed(new QComboBox(this), "Combo2", 1080, 2760, 1695, 315);
    Combo2->addItems({QStringLiteral("Несколько раз"), QStringLiteral("Зациклить")});
    Text1 = placed(new QLineEdit(QStringLiteral("1"), this), "Text1", 2880, 2760, 495, 285);
    Text1->setAlignment(Qt::AlignCenter);
    Label4 = placed(new QLabel(QStringLiteral("раз"), this), "Label4", 3480, 2820, 495, 255);
    Label9 = placed(new QLabel(this), "Label9", 4200, 2820, 1935, 255);
    Label9->setFrameShape(QFrame::Box);
    Label9->setAlignment(Qt::AlignCenter);
    StatusLine = placed(new QLabel(this), "StatusLine", 120, 3300, 9360, 495);
    StatusLine->setWordWrap(true);
    Command2 =
        placed(new QPushButton(QStringLiteral("Закрыть"), this), "Command2", 6840, 3900, 1215, 375);
    Command1 =
        placed(new QPushButton(QStringLiteral("Пуск"), this), "Command1", 8160, 3900, 1215, 375);

    connect(Combo2, &QComboBox::currentIndexChanged, this,
            [this](int index) { Text1->setEnabled(index == 0); });
    connect(Text1, &QLineEdit::editingFinished, this,
            [this] { Text1->setText(QString::number(repeatCountField(Text1->text()).value)); });
    connect(Command1, &QPushButton::clicked, this, &frmRigTransmission::startOrStop);
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);
    connect(&m_run, &LiveRun::partChanged, this, &frmRigTransmission::showPart);
    // Music that cannot be played is told, and the lamps go on without it.
    connect(&m_music, &MusicPlayer::failed, StatusLine, &QLabel::setText);
    connect(&m_run, &LiveRun::frameShown, this, [this](const FrameValues&, int shown) {
        Label9->setText(QStringLiteral("%1 / %2").arg(shown).arg(m_rig->frames()));
    });
    connect(&m_run, &LiveRun::failed, this, [this](const QString& error) {
        setRunning(false);
        m_prompts.error(error);
    });
    connect(&m_run, &LiveRun::ended, this, &frmRigTransmission::ended);
}

frmRigTransmission::~frmRigTransmission() {
    detachControls(*this);
    m_run.stop();
}

void frmRigTransmission::startOrStop() {
    if (m_run.state() != LiveRun::State::Stopped) {
        m_run.stop();
        setRunning(false);
        return;
    }
    std::vector<RigRunPart> parts;
    for (int i = 0; i < m_rig->partCount(); ++i) {
        parts.push_back({&m_rig->project(i), m_outputs.parts.at(static_cast<size_t>(i)).settings,
                         m_rig->partTitle(i)});
    }
    LiveRunSettings show;
    show.intervalMs = m_rig->file().intervalMs;
    show.passes.LoopForever = Combo2->currentIndex() == 1;
    show.passes.RepeatCount = repeatCountField(Text1->text()).value;
    if (m_music.hasMusic()) {
        show.music = &m_music;
    }
    StatusLine->clear();
    if (const std::optional<LiveRunProblem> problem =
            m_run.startRig(parts, show, m_outputs.syncUniverse)) {
        m_prompts.error(problem->text);
        return;
    }
    for (int i = 0; i < m_rig->partCount(); ++i) {
        showPart(i, RigPartState{});
    }
    setRunning(true);
}

void frmRigTransmission::showPart(int part, const RigPartState& state) {
    if (QTableWidgetItem* item = gridParts->item(part, StateColumn)) {
        item->setText(rigPartStateText(state));
        item->setToolTip(state.text);
    }
    // The latest failure in full under the list; the row keeps it as its tip.
    if (!state.text.isEmpty()) {
        StatusLine->setText(state.text);
    }
}

void frmRigTransmission::setRunning(bool running) {
    Command1->setText(running ? QStringLiteral("Стоп") : QStringLiteral("Старт"));
    Combo2->setEnabled(!running);
    Text1->setEnabled(!running && Combo2->currentIndex() == 0);
    Command2->setEnabled(!running);
}

void frmRigTransmission::ended(const QString& error) {
    setRunning(false);
    if (!error.isEmpty()) {
        StatusLine->setText(error);
    }
}

void frmRigTransmission::reject() {
    m_run.stop();
    QDialog::reject();
}
