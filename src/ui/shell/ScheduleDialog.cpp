#include "ScheduleDialog.h"

#include "DetachControls.h"
#include "NetworkSettings.h"
#include "OutputDevices.h"
#include "Prompts.h"
#include "ScheduleCheck.h"
#include "ScheduleControl.h"
#include "ScheduleFile.h"
#include "ScheduleLog.h"
#include "SchedulePlan.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

QSpinBox* spinBox(QWidget* parent, const char* name, int first, int last, int step = 1) {
    auto* box = new QSpinBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setRange(first, last);
    box->setSingleStep(step);
    return box;
}

QPushButton* button(QWidget* parent, const char* name, const QString& text) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

} // namespace

ScheduleDialog::ScheduleDialog(Prompts& prompts, QString path, QWidget* parent)
    : QDialog(parent), m_prompts(prompts), m_path(std::move(path)) {
    setObjectName(QStringLiteral("ScheduleDialog"));
    setWindowTitle(QStringLiteral("Расписание"));
    cboDevice = new QComboBox(this);
    cboDevice->setObjectName(QStringLiteral("cboDevice"));
    for (const OutputDeviceInfo& d : outputDevices()) {
        cboDevice->addItem(QString::fromUtf8(d.caption));
    }
    txtHost = new QLineEdit(this);
    txtHost->setObjectName(QStringLiteral("txtHost"));
    txtHost->setPlaceholderText(QStringLiteral("sACN без узла: группа вселенной"));
    spnUniverse = spinBox(this, "spnUniverse", 0, 63999);
    spnAddress = spinBox(this, "spnAddress", 1, 497);
    spnPriority = spinBox(this, "spnPriority", 0, LastPriority);
    cboLptBase = new QComboBox(this);
    cboLptBase->setObjectName(QStringLiteral("cboLptBase"));
    cboLptBase->addItems({QStringLiteral("378"), QStringLiteral("278")});
    spnCom = spinBox(this, "spnCom", 1, 10);
    spnInterval = spinBox(this, "spnInterval", 50, 1000, 50);
    chkMusic = new QCheckBox(QStringLiteral("С музыкой проекта"), this);
    chkMusic->setObjectName(QStringLiteral("chkMusic"));

    auto* device = new QFormLayout;
    device->addRow(QStringLiteral("Устройство:"), cboDevice);
    device->addRow(QStringLiteral("Узел сети:"), txtHost);
    device->addRow(QStringLiteral("Вселенная:"), spnUniverse);
    device->addRow(QStringLiteral("Адрес DMX:"), spnAddress);
    device->addRow(QStringLiteral("Приоритет:"), spnPriority);
    device->addRow(QStringLiteral("Порт LPT:"), cboLptBase);
    device->addRow(QStringLiteral("Порт COM:"), spnCom);
    device->addRow(QStringLiteral("Кадр, мс:"), spnInterval);
    device->addRow(QString(), chkMusic);

    grdEntries = new QTableWidget(0, 6, this);
    grdEntries->setObjectName(QStringLiteral("grdEntries"));
    grdEntries->setHorizontalHeaderLabels(scheduleColumnTitles());
    grdEntries->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    grdEntries->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    grdEntries->verticalHeader()->setVisible(false);
    grdEntries->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdEntries->setSelectionMode(QAbstractItemView::SingleSelection);
    grdEntries->setMinimumSize(560, 160);

    cmdAdd = button(this, "cmdAdd", QStringLiteral("Добавить"));
    cmdRemove = button(this, "cmdRemove", QStringLiteral("Удалить"));
    cmdUp = button(this, "cmdUp", QStringLiteral("Выше"));
    cmdDown = button(this, "cmdDown", QStringLiteral("Ниже"));
    cmdProject = button(this, "cmdProject", QStringLiteral("Проект…"));
    auto* rowButtons = new QHBoxLayout;
    for (QPushButton* b : {cmdAdd, cmdRemove, cmdUp, cmdDown, cmdProject}) {
        rowButtons->addWidget(b);
    }
    rowButtons->addStretch();

    lblNext = new QLabel(this);
    lblNext->setObjectName(QStringLiteral("lblNext"));
    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    cmdSkip = button(this, "cmdSkip", QStringLiteral("Пропустить показ"));
    cmdPauseTonight = button(this, "cmdPauseTonight", QStringLiteral("Пауза до завтра"));
    cmdResume = button(this, "cmdResume", QStringLiteral("Снять паузу"));
    auto* runnerRow = new QHBoxLayout;
    runnerRow->addWidget(lblStatus, 1);
    for (QPushButton* b : {cmdSkip, cmdPauseTonight, cmdResume}) {
        runnerRow->addWidget(b, 0, Qt::AlignTop);
    }
    lblFailure = new QLabel(this);
    lblFailure->setObjectName(QStringLiteral("lblFailure"));
    lblFailure->setWordWrap(true);
    cmdOK = button(this, "cmdOK", QStringLiteral("OK"));
    cmdOK->setDefault(true);
    cmdCancel = button(this, "cmdCancel", QStringLiteral("Отмена"));
    auto* closing = new QHBoxLayout;
    closing->addWidget(lblNext, 1);
    closing->addWidget(cmdOK);
    closing->addWidget(cmdCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(device);
    layout->addWidget(grdEntries, 1);
    layout->addLayout(rowButtons);
    layout->addLayout(runnerRow);
    layout->addWidget(lblFailure);
    layout->addLayout(closing);

    connect(cmdAdd, &QPushButton::clicked, this, &ScheduleDialog::addEntry);
    connect(cmdRemove, &QPushButton::clicked, this, &ScheduleDialog::removeEntry);
    connect(cmdUp, &QPushButton::clicked, this, [this] { moveEntry(-1); });
    connect(cmdDown, &QPushButton::clicked, this, [this] { moveEntry(1); });
    connect(cmdProject, &QPushButton::clicked, this, &ScheduleDialog::chooseProject);
    connect(cmdOK, &QPushButton::clicked, this, &ScheduleDialog::save);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdSkip, &QPushButton::clicked, this, [this] { tellRunner(QStringLiteral("skip")); });
    connect(cmdPauseTonight, &QPushButton::clicked, this,
            [this] { tellRunner(QStringLiteral("pause-tonight")); });
    connect(cmdResume, &QPushButton::clicked, this,
            [this] { tellRunner(QStringLiteral("resume")); });
    connect(cboDevice, &QComboBox::currentIndexChanged, this, &ScheduleDialog::deviceChanged);
    connect(grdEntries, &QTableWidget::cellChanged, this, &ScheduleDialog::updateNext);
    QString unknownZone;
    m_zone = localZone(&unknownZone);
    if (!unknownZone.isEmpty()) {
        m_prompts.message(unknownZone, windowTitle(), Prompts::Icon::Warning);
    }
    load();
    showLastFailure();
    showRunner();
}

void ScheduleDialog::showRunner() {
    QString error;
    bool noRunner = false;
    const std::optional<QString> status =
        schedulecontrol::ask(QStringLiteral("status"), &error, &noRunner);
    lblStatus->setText(status ? QStringLiteral("Расписание играет.\n") + status->trimmed()
                              : QString());
    for (QWidget* w :
         std::initializer_list<QWidget*>{lblStatus, cmdSkip, cmdPauseTonight, cmdResume}) {
        w->setVisible(status.has_value());
    }
}

void ScheduleDialog::tellRunner(const QString& command) {
    QString error;
    bool noRunner = false;
    if (!schedulecontrol::ask(command, &error, &noRunner)) {
        m_prompts.error(error);
    }
    showRunner();
}

void ScheduleDialog::showLastFailure() {
    // Tonight is the evening's: from noon of the day it began.
    const QDateTime now = QDateTime::currentDateTimeUtc().toTimeZone(m_zone);
    const QDate evening = now.time() < QTime(12, 0) ? now.date().addDays(-1) : now.date();
    const std::optional<QString> failure = lastScheduleFailure(
        ScheduleLog::defaultPath(), QDateTime(evening, QTime(12, 0), m_zone), m_zone);
    lblFailure->setText(failure ? QStringLiteral("Последний сбой: ") + *failure : QString());
    lblFailure->setVisible(failure.has_value());
}

ScheduleDialog::~ScheduleDialog() {
    // A cell's open editor hands its text to the table as the focus leaves the closing dialog.
    detachControls(*this);
}

void ScheduleDialog::load() {
    m_base.folder = QFileInfo(m_path).absolutePath();
    if (QFileInfo::exists(m_path)) {
        QString error;
        const std::optional<Schedule> read = loadScheduleFile(m_path, &error);
        if (!read) {
            // Nothing written over a file the user may still mend by hand.
            m_prompts.error(error);
            cmdOK->setEnabled(false);
        } else {
            m_base = *read;
        }
    }
    const ScheduleDevice& d = m_base.device;
    cboDevice->setCurrentIndex(d.device);
    txtHost->setText(d.host);
    spnUniverse->setValue(d.universe);
    spnAddress->setValue(d.address);
    spnPriority->setValue(d.priority);
    cboLptBase->setCurrentIndex(d.lptBase == 0x278 ? 1 : 0);
    spnCom->setValue(d.com);
    spnInterval->setValue(d.intervalMs);
    chkMusic->setChecked(d.music);
    deviceChanged();
    const QSignalBlocker quiet(grdEntries);
    const std::vector<ScheduleRowFields> read = scheduleRows(m_base);
    grdEntries->setRowCount(static_cast<int>(read.size()));
    m_extras.clear();
    for (size_t r = 0; r < read.size(); ++r) {
        const ScheduleRowFields& f = read[r];
        const QString texts[] = {f.project, f.days, f.from, f.to, f.repeat, f.atEnd};
        for (int c = 0; c < 6; ++c) {
            grdEntries->setItem(static_cast<int>(r), c, new QTableWidgetItem(texts[c]));
        }
        m_extras.push_back(f.extra);
    }
    updateNext();
}

void ScheduleDialog::deviceChanged() {
    const int index = std::max(0, cboDevice->currentIndex());
    const std::optional<NetworkProtocol> protocol = outputDevices()[index].network;
    for (QWidget* w : std::initializer_list<QWidget*>{txtHost, spnUniverse, spnAddress}) {
        w->setEnabled(protocol.has_value());
    }
    spnPriority->setEnabled(protocol == NetworkProtocol::Sacn);
    if (protocol) {
        const UniverseRange range = universeRange(*protocol);
        spnUniverse->setRange(range.first, range.last);
    }
    const bool serial = index == outputDeviceIndex("com");
    cboLptBase->setEnabled(!protocol && !serial);
    spnCom->setEnabled(serial);
    updateNext();
}

ScheduleDevice ScheduleDialog::device() const {
    ScheduleDevice d = m_base.device;
    d.device = std::max(0, cboDevice->currentIndex());
    d.host = txtHost->text().trimmed();
    d.universe = spnUniverse->value();
    d.address = spnAddress->value();
    d.priority = spnPriority->value();
    d.lptBase = cboLptBase->currentIndex() == 1 ? 0x278 : 0x378;
    d.com = spnCom->value();
    d.intervalMs = spnInterval->value() / 50 * 50;
    d.music = chkMusic->isChecked();
    return d;
}

std::vector<ScheduleRowFields> ScheduleDialog::rows() const {
    std::vector<ScheduleRowFields> out;
    const auto text = [this](int r, int c) {
        const QTableWidgetItem* item = grdEntries->item(r, c);
        return item ? item->text().trimmed() : QString();
    };
    for (int r = 0; r < grdEntries->rowCount(); ++r) {
        out.push_back({text(r, 0), text(r, 1), text(r, 2), text(r, 3), text(r, 4), text(r, 5),
                       m_extras[static_cast<size_t>(r)]});
    }
    return out;
}

void ScheduleDialog::updateNext() {
    const std::variant<Schedule, QString> schedule = scheduleFromFields(m_base, device(), rows());
    lblNext->setText(
        std::holds_alternative<Schedule>(schedule)
            ? nextShowText(std::get<Schedule>(schedule), m_zone, QDateTime::currentDateTimeUtc())
            : QStringLiteral("Следующий показ: —"));
}

void ScheduleDialog::addEntry() {
    const int row = grdEntries->rowCount();
    const ScheduleEntry fresh;
    const QString texts[] = {QString(),          daysText(fresh.days),     timeText(fresh.from),
                             timeText(fresh.to), repeatText(fresh.passes), atEndText(fresh.atEnd)};
    {
        const QSignalBlocker quiet(grdEntries);
        grdEntries->insertRow(row);
        for (int c = 0; c < 6; ++c) {
            grdEntries->setItem(row, c, new QTableWidgetItem(texts[c]));
        }
    }
    m_extras.emplace_back();
    grdEntries->setCurrentCell(row, 0);
    updateNext();
}

void ScheduleDialog::removeEntry() {
    const int row = grdEntries->currentRow();
    if (row < 0) {
        return;
    }
    grdEntries->removeRow(row);
    m_extras.erase(m_extras.begin() + row);
    updateNext();
}

void ScheduleDialog::moveEntry(int by) {
    const int row = grdEntries->currentRow();
    const int to = row + by;
    if (row < 0 || to < 0 || to >= grdEntries->rowCount()) {
        return;
    }
    {
        const QSignalBlocker quiet(grdEntries);
        for (int c = 0; c < grdEntries->columnCount(); ++c) {
            QTableWidgetItem* a = grdEntries->takeItem(row, c);
            QTableWidgetItem* b = grdEntries->takeItem(to, c);
            grdEntries->setItem(row, c, b);
            grdEntries->setItem(to, c, a);
        }
    }
    std::swap(m_extras[static_cast<size_t>(row)], m_extras[static_cast<size_t>(to)]);
    grdEntries->setCurrentCell(to, grdEntries->currentColumn());
    updateNext();
}

void ScheduleDialog::chooseProject() {
    const int row = grdEntries->currentRow();
    if (row < 0) {
        return;
    }
    const QString path = m_prompts.openFile(QStringLiteral("Проекты *.prj|*.prj"));
    if (path.isEmpty()) {
        return;
    }
    // Beside the schedule a project is kept relative, so the folder can move as a whole.
    const QString relative = QDir(m_base.folder).relativeFilePath(path);
    grdEntries->item(row, 0)->setText(relative.startsWith(QLatin1String("..")) ? path : relative);
}

void ScheduleDialog::save() {
    const std::variant<Schedule, QString> schedule = scheduleFromFields(m_base, device(), rows());
    if (const QString* problem = std::get_if<QString>(&schedule)) {
        m_prompts.error(*problem);
        return;
    }
    // What would not play tonight is better read now; the user may still mean to mend it later.
    const QStringList problems = checkSchedule(std::get<Schedule>(schedule));
    if (!problems.isEmpty() &&
        !m_prompts.askYesNo(QStringLiteral("Эти показы не сыграют:\n%1\n\nСохранить расписание?")
                                .arg(problems.join(u'\n')),
                            windowTitle())) {
        return;
    }
    QString error;
    if (!saveScheduleFile(m_path, std::get<Schedule>(schedule), &error)) {
        m_prompts.error(QStringLiteral("Не удалось записать расписание %1: %2").arg(m_path, error));
        return;
    }
    accept();
}
