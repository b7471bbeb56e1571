// The transmission dialog's channel test: one channel lit at a time (or all), from the indicator
// boxes, the arrow keys and two buttons, sent on the show's own frame clock by the live run.
#include "frmTransmission.h"
#include "ChannelNames.h"
#include "ChannelTest.h"
#include "Fonts.h"
#include "IndicatorBox.h"
#include "Indicators.h"
#include "LiveRun.h"
#include "MainModule.h"
#include "Placed.h"
#include "PlayerWidgets.h"
#include "Prompts.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>

namespace {
constexpr int TestRowTop = 3795;
} // namespace

void frmTransmission::buildTestControls() {
    cmdTest = placed(new QPushButton(QStringLiteral("Проверка каналов"), this), "cmdTest", 120,
                     TestRowTop, 2055, 375);
    cmdTest->setCheckable(true);
    cmdTest->setToolTip(QStringLiteral("Щелчок по квадрату канала зажигает его, второй щелчок "
                                       "гасит; стрелки ведут к соседнему каналу"));
    cmdAll =
        placed(new QPushButton(QStringLiteral("Все"), this), "cmdAll", 2280, TestRowTop, 975, 375);
    cmdDark = placed(new QPushButton(QStringLiteral("Погасить"), this), "cmdDark", 3360, TestRowTop,
                     1215, 375);
    for (QPushButton* button : {cmdTest, cmdAll, cmdDark}) {
        button->setAutoDefault(false);
        button->setFont(msSansSerif(9.75));
    }
    cmdAll->setEnabled(false);
    cmdDark->setEnabled(false);
    connect(cmdTest, &QPushButton::clicked, this, &frmTransmission::toggleChannelTest);
    connect(cmdAll, &QPushButton::clicked, this, &frmTransmission::lightAllChannels);
    connect(cmdDark, &QPushButton::clicked, this, &frmTransmission::darkenAllChannels);
    // The keys step the lit channel whichever control has the focus.
    for (QWidget* child : findChildren<QWidget*>()) {
        child->installEventFilter(this);
    }
}

void frmTransmission::toggleChannelTest() {
    if (m_test) {
        endChannelTest();
    } else {
        startChannelTest();
    }
}

void frmTransmission::startChannelTest() {
    cmdTest->setChecked(false);
    if (Running) {
        return;
    }
    auto test = std::make_shared<ChannelTest>(deviceType(m_state.ProjectType).channels, 15);
    if (const std::optional<LiveRunProblem> problem =
            m_run->startTest(m_state, runSettings(), test)) {
        StatusLine->clear();
        m_prompts.error(problem->text);
        return;
    }
    m_test = std::move(test);
    cmdTest->setChecked(true);
    cmdAll->setEnabled(true);
    cmdDark->setEnabled(true);
    // No show while the lamps are tested, and no other device.
    for (QWidget* w : std::initializer_list<QWidget*>{Combo1, Command1, cmd_Setup}) {
        w->setEnabled(false);
    }
    // A project of 8 channels has 8 lamps to test.
    for (int k = m_test->channels(); k < int(Picture2.size()); ++k) {
        Picture2[size_t(k)]->hide();
    }
    clearFrame();
    showStatusLine(TransmissionStatus::connecting());
    cmdTest->setFocus();
}

void frmTransmission::endChannelTest() {
    if (!m_test) {
        return;
    }
    // The stop steps darken the lamps before the controls come back.
    m_run->stop();
    m_test.reset();
    cmdTest->setChecked(false);
    cmdAll->setEnabled(false);
    cmdDark->setEnabled(false);
    for (QWidget* w : std::initializer_list<QWidget*>{Combo1, Command1, cmd_Setup}) {
        w->setEnabled(true);
    }
    for (QLabel* box : Picture2) {
        box->show();
    }
    clearFrame();
    StatusLine->clear();
    emit channelTestEnded();
}

void frmTransmission::testChannelClicked(int channel) {
    if (m_test) {
        m_test->toggle(channel);
        showTestLit();
    }
}

void frmTransmission::stepTestChannel(int by) {
    if (m_test) {
        m_test->step(by);
        showTestLit();
    }
}

void frmTransmission::lightAllChannels() {
    if (m_test) {
        m_test->lightAll();
        showTestLit();
    }
}

void frmTransmission::darkenAllChannels() {
    if (m_test) {
        m_test->darken();
        showTestLit();
    }
}

void frmTransmission::showTestLit() {
    const FrameValues values = m_test->values();
    // At once, not a frame later: the boxes answer the click.
    paintIndicatorBoxes(Picture2, deviceColours(values));
    const int lit = m_test->litChannel();
    const bool any = std::any_of(values.begin(), values.end(), [](uint8_t v) { return v > 0; });
    QString text = QStringLiteral("Проверка каналов: ");
    if (lit > 0) {
        text += QStringLiteral("горит ") + channel_names::title(m_state.ChannelNames, lit);
    } else {
        text += any ? QStringLiteral("горят все каналы") : QStringLiteral("все каналы погашены");
    }
    showStatusLine({text, TransmissionStatus::Tone::Good});
    emit channelTestLit(values);
}

bool frmTransmission::eventFilter(QObject* watched, QEvent* event) {
    if (m_test && event->type() == QEvent::MouseButtonPress) {
        if (auto* box = qobject_cast<IndicatorBox*>(watched)) {
            testChannelClicked(box->channel());
            return true;
        }
    }
    if (m_test && event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Right:
        case Qt::Key_Down:
            stepTestChannel(1);
            return true;
        case Qt::Key_Left:
        case Qt::Key_Up:
            stepTestChannel(-1);
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}
