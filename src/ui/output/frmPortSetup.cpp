#include "frmPortSetup.h"

#include "DetachControls.h"
#include "Fonts.h"
#include "MainModule.h"
#include "NetworkSettings.h"
#include "Placed.h"
#include "PortIo.h"
#include "ProgramSettings.h"
#include "Prompts.h"
#include "TransmissionRules.h"
#include "Twips.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

frmPortSetup::frmPortSetup(MainModule& state, Prompts& prompts, PortIo& port, QWidget* parent,
                           std::optional<NetworkProtocol> protocol)
    : QDialog(parent), m_state(state), m_prompts(prompts), m_port(port) {
    setObjectName(QStringLiteral("frmPortSetup"));
    setWindowTitle(QStringLiteral("Настройки"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    // Taller than the port settings alone: the network group sits below them.
    setFixedSize(twipsSize(6030, 5280));

    Frame1 = placed(new QGroupBox(QStringLiteral("Базовый адрес LPT порта"), this), "Frame1", 120,
                    120, 2295, 1215);
    Option1[0] =
        placed(new QRadioButton(QStringLiteral("H378"), Frame1), "Option1_0", 480, 360, 1095, 255);
    Option1[1] =
        placed(new QRadioButton(QStringLiteral("H278"), Frame1), "Option1_1", 480, 720, 1095, 255);
    Command1 = placed(new QPushButton(QStringLiteral("Установить драйвер"), this), "Command1", 2520,
                      240, 1455, 375);
    Command2 = placed(new QPushButton(QStringLiteral("Удалить драйвер"), this), "Command2", 2520,
                      600, 1455, 375);
    Label1 =
        placed(new QLabel(QStringLiteral("LPT драйвер"), this), "Label1", 2520, 1080, 855, 255);
    Label2 = placed(new QLabel(this), "Label2", 3480, 1080, 1215, 375);
    Frame2 = placed(new QGroupBox(QStringLiteral("Световой контроллер"), this), "Frame2", 120, 1440,
                    4455, 1095);
    Label3 = placed(new QLabel(QStringLiteral("Порт:"), Frame2), "Label3", 960, 480, 615, 255);
    Combo1 = placed(new QComboBox(Frame2), "Combo1", 1920, 480, 1215, 315);
    OKButton =
        placed(new QPushButton(QStringLiteral("OK"), this), "OKButton", 4680, 120, 1215, 375);
    CancelButton = placed(new QPushButton(QStringLiteral("Cancel"), this), "CancelButton", 4680,
                          600, 1215, 375);
    buildNetworkGroup(protocol);
    for (QWidget* w : std::initializer_list<QWidget*>{Command1, Command2, Label1, Label2}) {
        w->setFont(arialNarrow(8.25, w == Label2));
    }

    // Load steps: the ten ports, the combo showing its design text whatever the shared
    // setting, the base address and the driver state found at start-up.
    Combo1->setEditable(true);
    Combo1->setInsertPolicy(QComboBox::NoInsert);
    for (int n = FirstComPort; n <= LastComPort; ++n) {
        Combo1->addItem(QStringLiteral("COM %1").arg(n));
    }
    Combo1->setCurrentIndex(-1);
    Combo1->setEditText(QStringLiteral("COM 1"));
    ChosenComPort = 1;
    const bool is378 = static_cast<uint16_t>(m_state.LptBase) == LptBase378;
    Option1[is378 ? 0 : 1]->setChecked(true);
    ChosenLptBase = is378 ? LptBase378 : LptBase278;
    Label2->setText(m_state.PortDriverReady ? QStringLiteral("загружен")
                                            : QStringLiteral("не загружен"));

    connect(Option1[0], &QRadioButton::clicked, this, [this] { ChosenLptBase = LptBase378; });
    connect(Option1[1], &QRadioButton::clicked, this, [this] { ChosenLptBase = LptBase278; });
    // Only choosing an entry picks a port; typing into the box does not.
    connect(Combo1, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0) {
            ChosenComPort = static_cast<uint8_t>(index + 1);
        }
    });
    connect(Command1, &QPushButton::clicked, this, &frmPortSetup::installDriver);
    connect(Command2, &QPushButton::clicked, this, &frmPortSetup::removeDriver);
    connect(OKButton, &QPushButton::clicked, this, &frmPortSetup::applyAndClose);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

// Builds the network group and fills it from the program settings. The group box has to come
// first, as the two helpers below make their controls inside it.
void frmPortSetup::buildNetworkGroup(std::optional<NetworkProtocol> protocol) {
    NetworkFrame = placed(new QGroupBox(QStringLiteral("Сеть (DMX)"), this), "NetworkFrame", 120,
                          2640, 5790, 2520);
    const auto label = [this](const char* name, const char* text, int x, int y, int w) {
        return placed(new QLabel(QString::fromUtf8(text), NetworkFrame), name, x, y, w, 255);
    };
    const auto edit = [this](const char* name, int x, int y, int w) {
        return placed(new QLineEdit(NetworkFrame), name, x, y, w, 315);
    };
    label("NetworkProtocolLabel", "Протокол:", 120, 390, 1815);
    NetworkProtocolText = label("NetworkProtocolText", "", 2040, 390, 3615);
    label("NetworkHostLabel", "Узел (IP или имя):", 120, 810, 1815);
    NetworkHost = edit("NetworkHost", 2040, 780, 3615);
    label("NetworkUniverseLabel", "Вселенная:", 120, 1230, 1815);
    NetworkUniverse = edit("NetworkUniverse", 2040, 1200, 735);
    label("NetworkAddressLabel", "Первый адрес DMX:", 2880, 1230, 2010);
    NetworkAddress = edit("NetworkAddress", 4920, 1200, 735);
    // Kept, unlike the other captions, because it is hidden together with its field.
    QLabel* priorityLabel = label("NetworkPriorityLabel", "Приоритет sACN:", 120, 1650, 1815);
    NetworkPriority = edit("NetworkPriority", 2040, 1620, 735);
    label("NetworkSourceNameLabel", "Имя источника:", 120, 2070, 1815);
    NetworkSourceName = edit("NetworkSourceName", 2040, 2040, 3615);

    const std::unique_ptr<QSettings> settings = openProgramSettings();
    const NetworkFields fields = networkFields(loadNetworkSettings(*settings));
    // The user cannot change the protocol here: it is shown as plain text, and m_protocol carries
    // it to storeNetworkSettings().
    m_protocol = protocol.value_or(fields.protocol);
    const bool artNet = m_protocol == NetworkProtocol::ArtNet;
    NetworkProtocolText->setText(artNet ? QStringLiteral("Art-Net (задаётся устройством)")
                                        : QStringLiteral("sACN (E1.31) (задаётся устройством)"));
    NetworkHost->setPlaceholderText(artNet ? QStringLiteral("обязателен для Art-Net")
                                           : QStringLiteral("пусто: групповая рассылка sACN"));
    // Art-Net has no priority: the field would suggest a choice that changes nothing.
    priorityLabel->setVisible(!artNet);
    NetworkPriority->setVisible(!artNet);
    NetworkHost->setText(fields.host);
    NetworkUniverse->setText(fields.universe);
    NetworkAddress->setText(fields.startAddress);
    // Filled even while hidden, because storeNetworkSettings() reads this field for both
    // protocols; the stored priority thus goes through a save under Art-Net instead of being
    // replaced by an empty text.
    NetworkPriority->setText(fields.priority);
    NetworkSourceName->setText(fields.sourceName);
}

// Returns true once the fields have been read and saved. On either failure it shows the reason
// itself and returns false, so the caller has nothing more to report.
bool frmPortSetup::storeNetworkSettings() {
    NetworkFields fields;
    fields.protocol = m_protocol;
    fields.host = NetworkHost->text();
    fields.universe = NetworkUniverse->text();
    fields.startAddress = NetworkAddress->text();
    fields.priority = NetworkPriority->text();
    fields.sourceName = NetworkSourceName->text();
    const std::variant<NetworkSettings, QString> read = networkSettingsFromFields(fields);
    // The result holds either the settings or an error text, and get_if gives null when it is not
    // the text. Returning here keeps invalid fields from reaching the settings file.
    if (const QString* error = std::get_if<QString>(&read)) {
        m_prompts.error(*error);
        return false;
    }
    const std::unique_ptr<QSettings> settings = openProgramSettings();
    if (!saveNetworkSettings(*settings, std::get<NetworkSettings>(read))) {
        // The message names the file, so the user can see which one refuses to be written.
        m_prompts.error(QStringLiteral("Не удалось сохранить настройки сети в файл %1: файл "
                                       "недоступен для записи.")
                            .arg(settings->fileName()));
        return false;
    }
    return true;
}

frmPortSetup::~frmPortSetup() {
    detachControls(*this);
}

// Works at once with the program's folder and reports the outcome; the ports and network fields
// being edited are left alone.
void frmPortSetup::installDriver() {
    if (m_port.InstallWinIoDriver(m_state.AppFolder, false)) {
        m_prompts.message(QStringLiteral("Драйвер порта успешно установлен"), QString(),
                          Prompts::Icon::Information);
    } else {
        m_prompts.message(QStringLiteral("Ошибка установки драйвера!"), QStringLiteral("Внимание!"),
                          Prompts::Icon::Critical);
    }
}

void frmPortSetup::removeDriver() {
    // Removal cannot be taken back with Cancel, so it is confirmed first; a «no» leaves the driver
    // in place.
    if (!m_prompts.askYesNo(QStringLiteral("Вы действительно хотите удалить драйвер?"),
                            QStringLiteral("Удаление драйвера"))) {
        return;
    }
    if (m_port.RemoveWinIoDriver()) {
        m_prompts.message(QStringLiteral("Драйвер успешно удален"), QStringLiteral("!"),
                          Prompts::Icon::Information);
    } else {
        m_prompts.error(QStringLiteral("Невозможно удалить драйвер!"));
    }
}

void frmPortSetup::applyAndClose() {
    // Saving the network settings is the step that can fail, so it goes before the others. On
    // failure the dialog stays open with its fields as typed, and the shared state keeps its old
    // address and port.
    if (!storeNetworkSettings()) {
        return;
    }
    // Back to the signed form the shared state uses; the constructor's cast to uint16_t undoes
    // this at the next opening.
    m_state.LptBase = static_cast<int16_t>(ChosenLptBase);
    m_state.ComPort = ChosenComPort;
    accept();
}
