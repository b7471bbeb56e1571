#include "frmTransmission.h"

#include "Artwork.h"
#include "DetachControls.h"
#include "Fonts.h"
#include "IndicatorBox.h"
#include "Indicators.h"
#include "LiveRun.h"
#include "MainModule.h"
#include "OutputDevices.h"
#include "Placed.h"
#include "PlayerWidgets.h"
#include "Prompts.h"
#include "ShowMusic.h"
#include "TrackModel.h"
#include "TransmissionRules.h"
#include "frmPortSetup.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QToolButton>

namespace {
constexpr int StatusLineTwips = 300;
// Two lines of the status face: a long error wraps onto the second rather than being cut.
constexpr int StatusLineHeightTwips = 450;
constexpr int StatusRefreshMs = 250;
// The row of the channel test under the status line.
constexpr int TestRowTwips = 495;

// Waiting leaves the switch and shares the final black return, which also gives a defined colour
// for a value outside the listed tones.
QColor toneColor(TransmissionStatus::Tone tone) {
    switch (tone) {
    case TransmissionStatus::Tone::Good:
        return QColor(0, 128, 0);
    case TransmissionStatus::Tone::Late:
        return QColor(200, 120, 0);
    case TransmissionStatus::Tone::Failed:
        return QColor(192, 0, 0);
    case TransmissionStatus::Tone::Waiting:
        break;
    }
    return QColor(0, 0, 0);
}

// A combo box that shows a design text with no entry chosen, and on which a user may type.
QComboBox* designCombo(QWidget* parent, const char* name, int x, int y, const QStringList& items,
                       int width = 1695) {
    auto* combo = placed(new QComboBox(parent), name, x, y, width, 315);
    combo->setEditable(true);
    // Typed text must not become a new entry: the handlers read entries by position, and for the
    // device box the position is the device number itself.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->addItems(items);
    // Adding items to an empty box selects the first one, so the selection is cleared and the text
    // is then put back by hand. The order matters, since clearing the index also clears the edit
    // text. With the index at -1, picking the first entry later still counts as a change and
    // reaches the handler.
    combo->setCurrentIndex(-1);
    combo->setEditText(items.first());
    return combo;
}

QIcon stopwatchGlyph() {
    return Artwork::drawnIcon(32, [](QPainter& p, const QRectF& r) {
        const QRectF face = r.adjusted(4, 7, -4, -1);
        p.setPen(QPen(Qt::black, 2));
        p.setBrush(Qt::white);
        p.drawEllipse(face);
        p.drawLine(QPointF(r.center().x(), r.top() + 2), QPointF(r.center().x(), face.top()));
        p.drawLine(face.center(), QPointF(face.center().x(), face.top() + 4));
        p.drawLine(face.center(), QPointF(face.right() - 6, face.center().y()));
    });
}

QIcon settingsGlyph() {
    return Artwork::drawnIcon(32, [](QPainter& p, const QRectF& r) {
        const QRectF window = r.adjusted(1, 3, -5, -5);
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(Qt::white);
        p.drawRect(window);
        p.fillRect(QRectF(window.left(), window.top(), window.width(), 5), Qt::darkBlue);
        const QPointF hub(r.right() - 9, r.bottom() - 9);
        p.setPen(QPen(Qt::darkGray, 3));
        // Four strokes through the hub, turned by 0, 45, 90 and 135 degrees, give eight teeth.
        // Each turn is undone by restore(), so the angles do not add up, and the disc drawn
        // afterwards covers the crossing.
        for (int i = 0; i < 4; ++i) {
            p.save();
            p.translate(hub);
            p.rotate(45.0 * i);
            p.drawLine(QPointF(-7, 0), QPointF(7, 0));
            p.restore();
        }
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(Qt::lightGray);
        p.drawEllipse(hub, 5, 5);
    });
}
} // namespace

frmTransmission::frmTransmission(MainModule& state, Prompts& prompts, PortIo& port, QWidget* parent,
                                 Clock clock)
    : QDialog(parent), m_state(state), m_prompts(prompts), m_port(port),
      m_clock(clock ? std::move(clock) : [] { return QDateTime::currentDateTime(); }),
      m_showModal([](QDialog& dialog) {
          dialog.setAttribute(Qt::WA_DeleteOnClose);
          dialog.setWindowModality(Qt::ApplicationModal);
          dialog.show();
      }),
      m_run(new LiveRun(port, this, m_clock)) {
    setObjectName(QStringLiteral("frmTransmission"));
    setWindowTitle(QStringLiteral("Трансляция"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    // One line taller than designed, for the status line under the controls.
    setFixedSize(twipsSize(5910, 3525 + StatusLineTwips + TestRowTwips));
    buildControls();
    m_music = new ShowMusic(this, twipsRect(240, 2820, 1815, 255), m_prompts);
    buildTestControls();

    // Load steps.
    setTimeFields(m_clock().time());
    RepeatCount = 1;
    StartNow = true;
    // The box opens at the first device that plays the project, so that the first start works;
    // as a design text, with no entry chosen.
    DeviceKind = static_cast<uint8_t>(firstFittingDevice(m_state.ProjectType));
    Combo1->setEditText(Combo1->itemText(DeviceKind));

    connect(Combo1, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0) {
            DeviceKind = static_cast<uint8_t>(index);
        }
    });
    // Choosing an entry and typing into the box both count; typed text chooses no entry.
    connect(Combo2, &QComboBox::currentIndexChanged, this, &frmTransmission::chooseRepeatMode);
    connect(Combo2->lineEdit(), &QLineEdit::textEdited, this, [this] { chooseRepeatMode(-1); });
    connect(Combo3, &QComboBox::currentIndexChanged, this, &frmTransmission::chooseStartMode);
    connect(Combo3->lineEdit(), &QLineEdit::textEdited, this, [this] { chooseStartMode(-1); });
    // Checked once the entry is finished: a count checked at every keystroke turns "-4" into 14
    // on its way.
    connect(Text1, &QLineEdit::editingFinished, this, &frmTransmission::repeatFieldFinished);
    connect(Text2, &QLineEdit::textChanged, this,
            [this] { timeFieldChanged(Text2, 23, StartHour); });
    connect(Text3, &QLineEdit::textChanged, this,
            [this] { timeFieldChanged(Text3, 59, StartMinute); });
    connect(Text4, &QLineEdit::textChanged, this,
            [this] { timeFieldChanged(Text4, 59, StartSecond); });
    connect(Slider1, &QSlider::valueChanged, this, &frmTransmission::sliderChanged);
    connect(cmd_Setup, &QToolButton::clicked, this, &frmTransmission::openPortSetup);
    connect(Command1, &QPushButton::clicked, this, &frmTransmission::startOrStop);
    connect(Command2, &QPushButton::clicked, this, &frmTransmission::reject);
    connect(StatusTimer, &QTimer::timeout, this, &frmTransmission::showStatus);
    connect(m_run, &LiveRun::failed, this, &frmTransmission::openFailed);
    connect(m_run, &LiveRun::waiting, this, [this](const QTime& at, qint64 secondsLeft) {
        showStatusLine(TransmissionStatus::waiting(at, secondsLeft));
    });
    connect(m_run, &LiveRun::started, this, &frmTransmission::goAhead);
    connect(m_run, &LiveRun::frameShown, this, &frmTransmission::showFrame);
    connect(m_run, &LiveRun::ended, this, &frmTransmission::outputEnded);
    connect(m_music->chkMusic, &QCheckBox::toggled, this,
            [this](bool on) { m_run->setMusic(on ? &m_music->player() : nullptr); });
}

frmTransmission::~frmTransmission() {
    // The run follows this window's music; it must be over before the music goes.
    m_run->stop();
    if (m_test) {
        m_test.reset();
        emit channelTestEnded();
    }
    detachControls(*this);
}

void frmTransmission::buildControls() {
    Label1 = placed(new QLabel(QStringLiteral("Устройство:"), this), "Label1", 120, 240, 1215, 255);
    QStringList devices;
    for (const OutputDeviceInfo& device : outputDevices()) {
        devices << QString::fromUtf8(device.caption);
    }
    // Wider than designed, so that the network devices' entries fit.
    Combo1 = designCombo(this, "Combo1", 1320, 240, devices, 1935);
    Label2 = placed(new QLabel(QStringLiteral("Повтор:"), this), "Label2", 240, 720, 855, 375);
    // A little wider than designed, up to the count's field, so that the part's entry fits.
    Combo2 = designCombo(this, "Combo2", 1320, 720,
                         {QStringLiteral("Несколько раз"), QStringLiteral("Зациклить"),
                          QStringLiteral("Зациклить часть")},
                         1770);
    Text1 = placed(new QLineEdit(QStringLiteral("1"), this), "Text1", 3120, 720, 495, 285);
    Text1->setAlignment(Qt::AlignCenter);
    Label4 = placed(new QLabel(QStringLiteral("раз"), this), "Label4", 3720, 720, 495, 255);
    Label3 = placed(new QLabel(QStringLiteral("Пуск:"), this), "Label3", 360, 1200, 615, 375);
    Combo3 = designCombo(this, "Combo3", 1320, 1200,
                         {QStringLiteral("Немедленно"), QStringLiteral("По таймеру")});
    chkFromSelected = placed(new QCheckBox(QStringLiteral("С выбранного эффекта"), this),
                             "chkFromSelected", 360, 1545, 2640, 255);
    Picture1 = placed(new QLabel(this), "Picture1", 720, 1800, 495, 495);
    Picture1->setPixmap(stopwatchGlyph().pixmap(32, 32));
    Text2 = placed(new QLineEdit(this), "Text2", 1560, 1800, 375, 375);
    Text3 = placed(new QLineEdit(this), "Text3", 2040, 1800, 375, 375);
    Text4 = placed(new QLineEdit(this), "Text4", 2520, 1800, 375, 375);
    Label6[0] = placed(new QLabel(QStringLiteral(":"), this), "Label6_0", 1950, 1845, 105, 255);
    Label6[1] = placed(new QLabel(QStringLiteral(":"), this), "Label6_1", 2430, 1845, 105, 255);
    Label5 = placed(new QLabel(QStringLiteral("  ЧЧ     ММ    СС"), this), "Label5", 1560, 2190,
                    1395, 255);
    Label7 = placed(new QLabel(QStringLiteral("Скорость:"), this), "Label7", 3240, 1200, 975, 255);
    Slider1 = placed(new QSlider(Qt::Horizontal, this), "Slider1", 4200, 1200, 855, 255);
    Slider1->setToolTip(QStringLiteral("Скорость вывода"));
    Slider1->setRange(FirstFrameInterval, LastFrameInterval);
    Slider1->setSingleStep(FrameIntervalStep);
    Slider1->setPageStep(FrameIntervalStep);
    Slider1->setTickInterval(FrameIntervalStep);
    Slider1->setTickPosition(QSlider::TicksBelow);
    Slider1->setValue(FrameInterval);
    Label8 = placed(new QLabel(intervalLabel(FrameInterval), this), "Label8", 5040, 1200, 735, 255);
    Lines[0] = placedLine(this, "Line1", {3120, 1080, 2640, 15}, QFrame::HLine, QFrame::Plain);
    Lines[1] = placedLine(this, "Line2", {3120, 2520, 2640, 15}, QFrame::HLine, QFrame::Plain);
    Lines[2] = placedLine(this, "Line3", {3120, 1080, 15, 1440}, QFrame::VLine, QFrame::Plain);
    Lines[3] = placedLine(this, "Line4", {5760, 1080, 15, 1455}, QFrame::VLine, QFrame::Plain);
    for (int i = 0; i < 16; ++i) {
        const QByteArray name = "Picture2_" + QByteArray::number(i);
        Picture2[i] = placed(new IndicatorBox(i + 1, this, &m_state.ChannelNames), name.constData(),
                             3480 + 120 * i, 1560, 135, 135);
    }
    Label9 = placed(new QLabel(this), "Label9", 3720, 1920, 1455, 255);
    Label9->setFrameShape(QFrame::Box);
    Label9->setAlignment(Qt::AlignCenter);
    cmd_Setup = placed(new QToolButton(this), "cmd_Setup", 4560, 120, 1095, 765);
    cmd_Setup->setText(QStringLiteral("Настройки"));
    cmd_Setup->setIcon(settingsGlyph());
    cmd_Setup->setIconSize(QSize(35, 29));
    cmd_Setup->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    Command1 =
        placed(new QPushButton(QStringLiteral("Пуск"), this), "Command1", 3840, 2760, 1215, 375);
    Command2 =
        placed(new QPushButton(QStringLiteral("Закрыть"), this), "Command2", 2520, 2760, 1215, 375);
    Command1->setAutoDefault(false);
    Command2->setAutoDefault(false);
    Timer1 = m_run->clockTimer();
    Timer1->setObjectName(QStringLiteral("Timer1"));
    StatusLine = placed(new QLabel(this), "StatusLine", 120, 3300, 5640, StatusLineHeightTwips);
    StatusLine->setWordWrap(true);
    StatusLine->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    StatusTimer = new QTimer(this);
    StatusTimer->setObjectName(QStringLiteral("StatusTimer"));
    StatusTimer->setInterval(StatusRefreshMs);

    for (QLabel* label : findChildren<QLabel*>()) {
        label->setFont(msSansSerif(9.75, label == Label6[0] || label == Label6[1]));
    }
    // The narrow face keeps the longest track's counter whole in the designed box.
    Label9->setFont(arialNarrow(9.75));
    for (QLineEdit* field : {Text2, Text3, Text4}) {
        field->setFont(msSansSerif(9.75));
    }
    // The figures make a long line; a smaller face keeps them on it.
    StatusLine->setFont(msSansSerif(8.25));
    showTimedStartControls(false);
}

void frmTransmission::chooseRepeatMode(int index) {
    LoopForever = index != 0;
    LoopPart = index == 2;
    Text1->setEnabled(!LoopForever);
}

// Only entry 1 waits for a time; typed text, arriving as -1, starts at once. Choosing the timed
// start refills the fields with the current time, so a time entered before is dropped.
void frmTransmission::chooseStartMode(int index) {
    const bool timed = index == 1;
    showTimedStartControls(timed);
    StartNow = !timed;
    if (timed) {
        setTimeFields(m_clock().time());
    }
}

void frmTransmission::showTimedStartControls(bool visible) {
    for (QWidget* w : std::initializer_list<QWidget*>{Picture1, Text2, Text3, Text4, Label6[0],
                                                      Label6[1], Label5}) {
        w->setVisible(visible);
    }
}

void frmTransmission::setTimeFields(const QTime& time) {
    Text2->setText(QString::number(time.hour()));
    Text3->setText(QString::number(time.minute()));
    Text4->setText(QString::number(time.second()));
    // The numbers are stored directly as well as shown. The constructor calls this before the text
    // fields are connected, and later a field whose text does not change sends no signal.
    StartHour = time.hour();
    StartMinute = time.minute();
    StartSecond = time.second();
}

// Correcting the text changes the field and so calls this method again before setText returns. The
// inner call finds the corrected text, which timeField must accept as it stands for the nesting to
// end; the outer call then stores its own value.
void frmTransmission::timeFieldChanged(QLineEdit* field, int limit, int& target) {
    const FieldValue v = timeField(field->text(), limit);
    if (v.correctedText) {
        field->setText(*v.correctedText);
    }
    target = v.value;
}

// setText does not send editingFinished, so a correction here does not call the method again.
void frmTransmission::repeatFieldFinished() {
    const FieldValue v = repeatCountField(Text1->text());
    if (v.correctedText && *v.correctedText != Text1->text()) {
        Text1->setText(*v.correctedText);
    }
    RepeatCount = v.value;
}

void frmTransmission::sliderChanged(int value) {
    // Dragging may land between the marks; the interval keeps to whole steps.
    const int snapped = nearestFrameInterval(value);
    if (snapped != value) {
        // Moving the slider calls this method again with the snapped value, and that inner call
        // updates the label and the run; the outer one just returns. nearestFrameInterval must
        // return a value on a mark unchanged, or the calls would not settle.
        Slider1->setValue(snapped);
        return;
    }
    FrameInterval = value;
    Label8->setText(intervalLabel(value));
    m_run->setInterval(value);
}

void frmTransmission::startOrStop() {
    // A button press need not take the focus from Text1, so editingFinished may not have come yet.
    // Reading the field here gives start() the count that is on screen.
    repeatFieldFinished();
    if (Running) {
        stop();
    } else {
        start();
    }
}

LiveRunSettings frmTransmission::runSettings() const {
    LiveRunSettings settings;
    settings.device = DeviceKind;
    settings.LptBase = static_cast<uint16_t>(m_state.LptBase);
    settings.ComPort = m_state.ComPort;
    settings.intervalMs = FrameInterval;
    return settings;
}

void frmTransmission::start() {
    LiveRunSettings settings = runSettings();
    settings.passes = {RepeatCount, LoopForever};
    if (m_track && m_track->current() >= 0) {
        const std::pair<int, int> run = m_track->run();
        if (LoopPart) {
            settings.passes.fromFrame = m_track->firstFrameOf(run.first);
            settings.passes.toFrame = m_track->lastFrameOf(run.second);
        } else if (chkFromSelected->isChecked()) {
            settings.passes.fromFrame = m_track->firstFrameOf(run.first);
        }
    }
    if (!StartNow) {
        settings.startAt = QTime(StartHour, StartMinute, StartSecond);
    }
    settings.music = m_music->chkMusic->isChecked() ? &m_music->player() : nullptr;
    if (const std::optional<LiveRunProblem> problem = m_run->start(m_state, settings)) {
        // What the last run left would read as the outcome of this refused one.
        clearFrame();
        StatusLine->clear();
        if (problem->kind == LiveRunProblem::Kind::EmptyTrack) {
            m_prompts.message(problem->text, QStringLiteral("Ошибка"), Prompts::Icon::Information);
        } else {
            m_prompts.error(problem->text);
        }
        return;
    }
    m_captionBeforeStart = Command1->text();
    Command1->setText(QStringLiteral("Стоп"));
    Running = true;
    setControlsRunning(true);
    clearFrame();
    showStatusLine(TransmissionStatus::connecting());
}

// Running is cleared before the run is stopped, so an ended signal arriving from then on is
// ignored by outputEnded instead of stopping a second time. The final status is read after
// m_run->stop(), and m_goneAhead is cleared last because it decides whether there are figures to
// keep or only a waiting text to remove.
void frmTransmission::stop() {
    Command1->setText(QStringLiteral("Старт"));
    Running = false;
    setControlsRunning(false);
    StatusTimer->stop();
    m_run->stop();
    // The last figures stay in view until the next start.
    if (m_goneAhead) {
        showStatus();
    } else {
        StatusLine->clear();
    }
    m_goneAhead = false;
}

void frmTransmission::openFailed(const QString& error) {
    if (m_test) {
        endChannelTest();
        showStatusLine(TransmissionStatus::failed(error));
        m_prompts.error(error);
        return;
    }
    // The device never opened: the dialog stays as it was before the start.
    Command1->setText(m_captionBeforeStart);
    Running = false;
    setControlsRunning(false);
    showStatusLine(TransmissionStatus::failed(error));
    m_prompts.error(error);
}

void frmTransmission::setMusic(const MusicDocument& music) {
    m_music->setDocument(music);
}

void frmTransmission::setControlsRunning(bool running) {
    // A port chosen while output runs would only apply at the next start.
    for (QWidget* w : std::initializer_list<QWidget*>{Combo1, Combo2, Combo3, Command2, Text2,
                                                      Text3, Text4, cmd_Setup, chkFromSelected}) {
        w->setEnabled(!running);
    }
    Text1->setEnabled(!running && !LoopForever);
    cmdTest->setEnabled(!running);
}

void frmTransmission::clockTick() {
    m_run->clockTick();
}

void frmTransmission::goAhead() {
    if (m_test) {
        showTestLit();
        return;
    }
    m_goneAhead = true;
    StatusTimer->start();
    showStatus();
}

void frmTransmission::showFrame(const FrameValues& values, int framesShown) {
    paintIndicatorBoxes(Picture2, deviceColours(values));
    // The test's frames are no frames of the track: no counter, and its own status line.
    if (!m_test) {
        FramesShown = framesShown;
        showStatus();
    }
}

void frmTransmission::clearFrame() {
    // Zero also keeps showStatus() from writing the counter, so Label9 stays blank until the first
    // frame of the next run.
    FramesShown = 0;
    for (QLabel* box : Picture2) {
        box->setPalette(QPalette());
    }
    Label9->clear();
}

void frmTransmission::showStatus() {
    // The thread may be a frame ahead of the boxes; the counter and the status line both tell
    // the frame the boxes show.
    LiveRun::Progress progress = m_run->progress();
    progress.framesShown = FramesShown;
    if (FramesShown > 0) {
        Label9->setText(counterText(FramesShown, m_state.TrackFrames));
    }
    showStatusLine(TransmissionStatus::running(progress, m_state.TrackFrames, FrameInterval));
}

void frmTransmission::showStatusLine(const TransmissionStatus& status) {
    StatusLine->setText(status.text);
    // The tooltip holds the full text, for an error longer than the two lines the label has room
    // for.
    StatusLine->setToolTip(status.text);
    QPalette palette = StatusLine->palette();
    palette.setColor(QPalette::WindowText, toneColor(status.tone));
    StatusLine->setPalette(palette);
}

void frmTransmission::outputEnded(const QString& error) {
    if (m_test) {
        endChannelTest();
        if (!error.isEmpty()) {
            showStatusLine(TransmissionStatus::failed(error));
            m_prompts.error(error);
        }
        return;
    }
    if (!Running) {
        return;
    }
    stop();
    if (!error.isEmpty()) {
        showStatusLine(TransmissionStatus::failed(error));
        m_prompts.error(error);
    }
}

void frmTransmission::openPortSetup() {
    // The device's network entry is optional; without one the setup dialog falls back to the
    // protocol its settings were kept for. The new dialog is handed over by reference, and
    // m_showModal is responsible for its lifetime, with this window as parent.
    m_showModal(
        *new frmPortSetup(m_state, m_prompts, m_port, this, outputDevices()[DeviceKind].network));
}

void frmTransmission::closeEvent(QCloseEvent* event) {
    // Closing by the close box while output runs still darkens the lamps and frees the port.
    if (Running) {
        stop();
    }
    if (m_test) {
        endChannelTest();
    }
    QDialog::closeEvent(event);
}

void frmTransmission::reject() {
    // "Закрыть" and Esc do nothing while output runs; the channel test ends with the dialog.
    if (m_test) {
        endChannelTest();
    }
    if (!Running) {
        QDialog::reject();
    }
}
