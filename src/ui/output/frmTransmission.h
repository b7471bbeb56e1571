#pragma once

#include "FrameEncoding.h"
#include "LiveRun.h"
#include "TransmissionStatus.h"

#include <QDateTime>
#include <QDialog>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QTimer;
class QToolButton;
class ChannelTest;
struct MainModule;
class LiveRun;
class TrackModel;
class Prompts;
class PortIo;
class MusicDocument;
class ShowMusic;

// Live transmission of the track to a lamp board or a light controller. The live run checks,
// opens the device, sends the frames and stops; this window only gathers its settings, starts
// and stops it and shows what it reports.
class frmTransmission : public QDialog {
    Q_OBJECT
public:
    using Clock = std::function<QDateTime()>;
    using ShowModal = std::function<void(QDialog&)>;

    // `clock` tells the time of day of a timed start; the system clock when empty.
    frmTransmission(MainModule& state, Prompts& prompts, PortIo& port, QWidget* parent = nullptr,
                    Clock clock = {});
    ~frmTransmission() override;

    // The project's music, played with the output while «С музыкой» is ticked.
    void setMusic(const MusicDocument& music);

    // The track's selection: a start can begin at its effect, and a looped part is its run.
    void setTrack(const TrackModel& track) { m_track = &track; }

    // How the port settings dialog is shown.
    void setShowModal(ShowModal show) { m_showModal = std::move(show); }

    LiveRun& liveRun() { return *m_run; }

    uint8_t DeviceKind = 0;
    int RepeatCount = 1;
    bool LoopForever = false;
    bool LoopPart = false; // «Зациклить часть»: the effects chosen on the track, endlessly
    bool StartNow = true;
    int StartHour = 0;
    int StartMinute = 0;
    int StartSecond = 0;
    bool Running = false;
    int FrameInterval = 100;
    int FramesShown = 0;

    QLabel* Label1;                   // «Устройство:»
    QComboBox* Combo1;                // the output device
    QLabel* Label2;                   // «Повтор:»
    QComboBox* Combo2;                // a number of passes or endlessly
    QLineEdit* Text1;                 // how many passes
    QLabel* Label4;                   // «раз»
    QLabel* Label3;                   // «Пуск:»
    QComboBox* Combo3;                // start at once or at a time of day
    QLabel* Picture1;                 // the stopwatch of a timed start
    QLineEdit* Text2;                 // the start's hour
    QLineEdit* Text3;                 // the start's minute
    QLineEdit* Text4;                 // the start's second
    std::array<QLabel*, 2> Label6;    // the colons between the time fields
    QLabel* Label5;                   // «ЧЧ ММ СС» under the time fields
    QLabel* Label7;                   // «Скорость:»
    QSlider* Slider1;                 // milliseconds per frame, 50..1000
    QLabel* Label8;                   // the frame time chosen
    std::array<QFrame*, 4> Lines;     // the frame around the speed and the boxes
    std::array<QLabel*, 16> Picture2; // the indicator box of each channel
    QLabel* Label9;                   // the frame counter
    QCheckBox* chkFromSelected; // «С выбранного эффекта»: start at the track's selection
    QToolButton* cmd_Setup; // open the port settings
    QPushButton* Command1;  // start or stop the output
    QPushButton* Command2;  // hide the dialog
    QTimer* Timer1;         // the run's look at the clock while a timed start waits
    QLabel* StatusLine;     // how the show is doing: figures, waiting countdown or the error
    QTimer* StatusTimer;    // renews the status line a few times a second while output runs
    ShowMusic* m_music;     // «С музыкой» and the music played with the show
    QPushButton* cmdTest; // «Проверка каналов»: pressed while the channel test runs
    QPushButton* cmdAll;  // «Все»: every channel lit
    QPushButton* cmdDark; // «Погасить»: every channel dark

    // The channel test running, or nullptr.
    const ChannelTest* channelTest() const { return m_test.get(); }

signals:
    // The channel test lights these values (the lit channels at full, the others dark), or has
    // ended; the scene shows them.
    void channelTestLit(const FrameValues& values);
    void channelTestEnded();

public slots:
    // Start or stop, as "Пуск" does.
    void startOrStop();
    // «Проверка каналов»: the test starts when it is not running and the show is not; else ends.
    void toggleChannelTest();
    // A click on the indicator box of `channel`: lit alone, or dark again.
    void testChannelClicked(int channel);
    // The arrow keys: the lit channel steps up (1) or down (-1).
    void stepTestChannel(int by);
    void lightAllChannels();
    void darkenAllChannels();
    // A look at the clock while a timed start waits.
    void clockTick();
    // What the output thread sent: the indicator boxes and the counter.
    void showFrame(const FrameValues& values, int framesShown);
    // Renews the status line from the output thread's figures.
    void showStatus();
    void showStatusLine(const TransmissionStatus& status);

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    // The boxes' clicks and the arrow keys of the channel test.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void chooseRepeatMode(int index);
    void chooseStartMode(int index);
    void showTimedStartControls(bool visible);
    void setTimeFields(const QTime& time);
    void timeFieldChanged(QLineEdit* field, int limit, int& target);
    void repeatFieldFinished();
    void sliderChanged(int value);
    void start();
    void stop();
    void setControlsRunning(bool running);
    // A new run shows nothing of the last one until its first frame.
    void clearFrame();
    void openFailed(const QString& error);
    void outputEnded(const QString& error);
    void openPortSetup();
    // The frames begin: at once, or when a timed start is reached.
    void goAhead();
    void buildTestControls();
    LiveRunSettings runSettings() const;
    void startChannelTest();
    void endChannelTest();
    // The boxes, the status line and the scene show what the test lights now.
    void showTestLit();

    MainModule& m_state;
    Prompts& m_prompts;
    PortIo& m_port;
    Clock m_clock;
    ShowModal m_showModal;
    const TrackModel* m_track = nullptr;
    LiveRun* m_run;
    QString m_captionBeforeStart; // what "Пуск" said, for a device that does not open
    bool m_goneAhead = false;     // the frames of this run have started (not still waiting)
    std::shared_ptr<ChannelTest> m_test;
};
