#include "ScheduleDialog.h"

#include "ControlBuilders.h"
#include "DetachControls.h"
#include "NetworkSettings.h"
#include "OutputDevices.h"
#include "Prompts.h"
#include "ScheduleCheck.h"
#include "ScheduleControl.h"
#include "ScheduleDelegates.h"
#include "ScheduleFile.h"
#include "ScheduleLog.h"
#include "SchedulePlan.h"
#include "TransmissionRules.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

QPushButton* button(QWidget* parent, const char* name, const QString& text) {
    QPushButton* b = named(new QPushButton(text, parent), name);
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
    spnCom = spinBox(this, "spnCom", FirstComPort, LastComPort);
    spnInterval =
        spinBox(this, "spnInterval", FirstFrameInterval, LastFrameInterval, FrameIntervalStep);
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
    txtLat = new QLineEdit(this);
    txtLat->setObjectName(QStringLiteral("txtLat"));
    txtLon = new QLineEdit(this);
    txtLon->setObjectName(QStringLiteral("txtLon"));
    txtLat->setPlaceholderText(QStringLiteral("широта, например 55.75"));
    txtLon->setPlaceholderText(QStringLiteral("долгота, например 37.62"));
    auto* place = new QHBoxLayout;
    place->addWidget(txtLat);
    place->addWidget(txtLon);
    device->addRow(QStringLiteral("Место (для sunset, sunrise):"), place);

    grdEntries = new QTableWidget(0, NoteColumn + 1, this);
    grdEntries->setObjectName(QStringLiteral("grdEntries"));
    grdEntries->setHorizontalHeaderLabels(scheduleColumnTitles() << QStringLiteral("Заметка"));
    grdEntries->setItemDelegateForColumn(1, new ScheduleDaysDelegate(grdEntries));
    grdEntries->setItemDelegateForColumn(
        4, new ScheduleChoiceDelegate(scheduleRepeatChoices(), true, grdEntries));
    grdEntries->setItemDelegateForColumn(
        5, new ScheduleChoiceDelegate(scheduleAtEndChoices(), false, grdEntries));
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
    const auto lineEdit = [this](const char* name, const QString& hint) {
        auto* field = new QLineEdit(this);
        field->setObjectName(QLatin1String(name));
        field->setPlaceholderText(hint);
        connect(field, &QLineEdit::textEdited, this, &ScheduleDialog::entryKeysEdited);
        return field;
    };
    txtFirstDay = lineEdit("txtFirstDay", QStringLiteral("ГГГГ-ММ-ДД"));
    txtLastDay = lineEdit("txtLastDay", QStringLiteral("ГГГГ-ММ-ДД"));
    txtExcept = lineEdit("txtExcept", QStringLiteral("дни через запятую: 2027-12-31, …"));
    txtOnly = lineEdit("txtOnly", QStringLiteral("только в эти дни: 2027-12-24, …"));
    txtShows = lineEdit("txtShows", QStringLiteral("a.prj, b.prj — вместо проекта"));
    txtIntro = lineEdit("txtIntro", QStringLiteral("проект, который играет первым"));
    cboOrder = new QComboBox(this);
    cboOrder->setObjectName(QStringLiteral("cboOrder"));
    cboOrder->addItems({QStringLiteral("по порядку"), QStringLiteral("вперемешку")});
    spnPause = spinBox(this, "spnPause", 0, 3600);
    auto* season = new QHBoxLayout;
    season->addWidget(txtFirstDay);
    season->addWidget(new QLabel(QStringLiteral("по"), this));
    season->addWidget(txtLastDay);
    auto* order = new QHBoxLayout;
    order->addWidget(cboOrder);
    order->addWidget(new QLabel(QStringLiteral("Вступление:"), this));
    order->addWidget(txtIntro, 1);
    order->addWidget(new QLabel(QStringLiteral("Пауза, с:"), this));
    order->addWidget(spnPause);
    auto* entryKeys = new QFormLayout;
    entryKeys->addRow(QStringLiteral("Сезон с:"), season);
    entryKeys->addRow(QStringLiteral("Кроме дней:"), txtExcept);
    entryKeys->addRow(QStringLiteral("Только дни:"), txtOnly);
    entryKeys->addRow(QStringLiteral("Список показов:"), txtShows);
    entryKeys->addRow(QStringLiteral("Порядок:"), order);
    connect(cboOrder, &QComboBox::currentIndexChanged, this, &ScheduleDialog::entryKeysEdited);
    connect(spnPause, &QSpinBox::valueChanged, this, &ScheduleDialog::entryKeysEdited);
    connect(txtLat, &QLineEdit::textEdited, this, &ScheduleDialog::updateNext);
    connect(txtLon, &QLineEdit::textEdited, this, &ScheduleDialog::updateNext);
    connect(grdEntries, &QTableWidget::currentCellChanged, this, &ScheduleDialog::showEntryKeys);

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
    layout->addLayout(entryKeys);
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
    if (m_base.place) {
        txtLat->setText(QString::number(m_base.place->lat));
        txtLon->setText(QString::number(m_base.place->lon));
    }
    const QSignalBlocker quiet(grdEntries);
    const std::vector<ScheduleRowFields> read = scheduleRows(m_base);
    m_extras.clear();
    for (size_t r = 0; r < read.size(); ++r) {
        grdEntries->insertRow(static_cast<int>(r));
        setRow(static_cast<int>(r), read[r]);
        m_extras.push_back(read[r].extra);
    }
    showEntryKeys();
    updateNext();
}

void ScheduleDialog::setRow(int row, const ScheduleRowFields& f) {
    const QString texts[] = {f.project, f.days, f.from, f.to, f.repeat, f.atEnd};
    for (int c = 0; c < NoteColumn; ++c) {
        grdEntries->setItem(row, c, new QTableWidgetItem(texts[c]));
    }
    auto* note = new QTableWidgetItem;
    note->setFlags(note->flags() & ~Qt::ItemIsEditable);
    grdEntries->setItem(row, NoteColumn, note);
}

// Enables just the fields the chosen device uses. The combo reports -1 when nothing is selected,
// which is treated as the first device.
void ScheduleDialog::deviceChanged() {
    const int index = std::max(0, cboDevice->currentIndex());
    const std::optional<NetworkProtocol> protocol = outputDevices()[index].network;
    for (QWidget* w : std::initializer_list<QWidget*>{txtHost, spnUniverse, spnAddress}) {
        w->setEnabled(protocol.has_value());
    }
    // An empty protocol compares unequal to Sacn, so devices without a network are covered here
    // too.
    spnPriority->setEnabled(protocol == NetworkProtocol::Sacn);
    if (protocol) {
        const UniverseRange range = universeRange(*protocol);
        // The spin box pulls its value into the new range: with a last universe of 100, an entered
        // 500 becomes 100, and going back to the former device does not bring 500 back.
        spnUniverse->setRange(range.first, range.last);
    }
    const bool serial = index == outputDeviceIndex("com");
    // The parallel port base applies to whatever is neither a network device nor the serial one.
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
    d.intervalMs = spnInterval->value() / FrameIntervalStep * FrameIntervalStep;
    d.music = chkMusic->isChecked();
    return d;
}

// Reads the table as trimmed text, a cell without an item counting as empty. m_extras must have an
// element for each table row, since it is indexed by row without a check.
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
    const std::variant<Schedule, QString> schedule = scheduleFromFields(base(), device(), rows());
    const Schedule* read = std::get_if<Schedule>(&schedule);
    lblNext->setText(read ? nextShowText(*read, m_zone, QDateTime::currentDateTimeUtc())
                          : QStringLiteral("Следующий показ: —"));
    if (!read) {
        return;
    }
    const QSignalBlocker quiet(grdEntries);
    for (int r = 0; r < grdEntries->rowCount(); ++r) {
        QTableWidgetItem* note = grdEntries->item(r, NoteColumn);
        note->setText(scheduleRowNote(*read, read->entries[static_cast<size_t>(r)]));
        // A show that is not there is marked so that it is seen before the night it fails.
        note->setForeground(note->text().contains(QStringLiteral("нет файла")) ? Qt::red
                                                                               : Qt::black);
    }
}

Schedule ScheduleDialog::base() const {
    Schedule schedule = m_base;
    schedule.place.reset();
    if (!txtLat->text().trimmed().isEmpty() || !txtLon->text().trimmed().isEmpty()) {
        // A place that does not read is given as one out of range, which the reader refuses with
        // its own sentence.
        bool latOk = false;
        bool lonOk = false;
        const double lat = txtLat->text().trimmed().replace(u',', u'.').toDouble(&latOk);
        const double lon = txtLon->text().trimmed().replace(u',', u'.').toDouble(&lonOk);
        schedule.place = GeoPlace{latOk ? lat : 1000, lonOk ? lon : 1000};
    }
    return schedule;
}

void ScheduleDialog::showEntryKeys() {
    const int row = grdEntries->currentRow();
    const QJsonObject keys = row >= 0 ? m_extras[static_cast<size_t>(row)] : QJsonObject();
    const auto list = [&](const char* key) {
        QStringList items;
        for (const QJsonValue& v : keys.value(QLatin1String(key)).toArray()) {
            items << v.toString();
        }
        return items.join(QStringLiteral(", "));
    };
    const QJsonObject dates = keys.value(QStringLiteral("dates")).toObject();
    const QSignalBlocker q1(txtFirstDay), q2(txtLastDay), q3(txtExcept), q4(txtOnly), q5(txtShows),
        q6(cboOrder), q7(txtIntro), q8(spnPause);
    txtFirstDay->setText(dates.value(QStringLiteral("from")).toString());
    txtLastDay->setText(dates.value(QStringLiteral("to")).toString());
    txtExcept->setText(list("except"));
    txtOnly->setText(list("only"));
    txtShows->setText(list("shows"));
    cboOrder->setCurrentIndex(
        keys.value(QStringLiteral("order")).toString() == QLatin1String("shuffle") ? 1 : 0);
    txtIntro->setText(keys.value(QStringLiteral("intro")).toString());
    spnPause->setValue(keys.value(QStringLiteral("pauseS")).toInt());
    for (QWidget* w : std::initializer_list<QWidget*>{txtFirstDay, txtLastDay, txtExcept, txtOnly,
                                                      txtShows, cboOrder, txtIntro, spnPause}) {
        w->setEnabled(row >= 0);
    }
}

void ScheduleDialog::entryKeysEdited() {
    const int row = grdEntries->currentRow();
    if (row < 0) {
        return;
    }
    QJsonObject& keys = m_extras[static_cast<size_t>(row)];
    const auto setList = [&](const char* key, const QLineEdit* field) {
        QJsonArray items;
        for (const QString& item : field->text().split(u',', Qt::SkipEmptyParts)) {
            items.append(item.trimmed());
        }
        if (items.isEmpty()) {
            keys.remove(QLatin1String(key));
        } else {
            keys.insert(QLatin1String(key), items);
        }
    };
    QJsonObject dates;
    if (!txtFirstDay->text().trimmed().isEmpty()) {
        dates.insert(QStringLiteral("from"), txtFirstDay->text().trimmed());
    }
    if (!txtLastDay->text().trimmed().isEmpty()) {
        dates.insert(QStringLiteral("to"), txtLastDay->text().trimmed());
    }
    if (dates.isEmpty()) {
        keys.remove(QStringLiteral("dates"));
    } else {
        keys.insert(QStringLiteral("dates"), dates);
    }
    setList("except", txtExcept);
    setList("only", txtOnly);
    setList("shows", txtShows);
    // The list's own keys mean nothing without a list, and the reader refuses them then.
    for (const char* key : {"order", "intro", "pauseS"}) {
        keys.remove(QLatin1String(key));
    }
    if (keys.contains(QStringLiteral("shows"))) {
        keys.insert(QStringLiteral("order"), cboOrder->currentIndex() == 1
                                                 ? QStringLiteral("shuffle")
                                                 : QStringLiteral("sequence"));
        if (!txtIntro->text().trimmed().isEmpty()) {
            keys.insert(QStringLiteral("intro"), txtIntro->text().trimmed());
        }
        keys.insert(QStringLiteral("pauseS"), spnPause->value());
    }
    updateNext();
}

void ScheduleDialog::addEntry() {
    const int row = grdEntries->rowCount();
    Schedule fresh;
    fresh.entries.emplace_back();
    ScheduleRowFields texts = scheduleRows(fresh).front();
    texts.project.clear();
    {
        const QSignalBlocker quiet(grdEntries);
        grdEntries->insertRow(row);
        setRow(row, texts);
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
    // The same index as the table row just removed, so the rows below stay matched with their
    // extras.
    m_extras.erase(m_extras.begin() + row);
    updateNext();
}

// Swaps the current row with the one `by` rows away: from row 2, -1 swaps rows 2 and 1. At either
// end of the table, or with no current row, nothing happens.
void ScheduleDialog::moveEntry(int by) {
    const int row = grdEntries->currentRow();
    const int to = row + by;
    if (row < 0 || to < 0 || to >= grdEntries->rowCount()) {
        return;
    }
    {
        const QSignalBlocker quiet(grdEntries);
        for (int c = 0; c < grdEntries->columnCount(); ++c) {
            // takeItem hands the item over without deleting it. Both are taken before either is
            // set, because setItem deletes an item still in the target cell and refuses one that
            // still belongs to a table.
            QTableWidgetItem* a = grdEntries->takeItem(row, c);
            QTableWidgetItem* b = grdEntries->takeItem(to, c);
            grdEntries->setItem(row, c, b);
            grdEntries->setItem(to, c, a);
        }
    }
    std::swap(m_extras[static_cast<size_t>(row)], m_extras[static_cast<size_t>(to)]);
    // The current cell follows the moved row, so pressing the button again moves the same entry
    // further.
    grdEntries->setCurrentCell(to, grdEntries->currentColumn());
    updateNext();
}

void ScheduleDialog::chooseProject() {
    const int row = grdEntries->currentRow();
    if (row < 0) {
        return;
    }
    const QString path =
        m_prompts.openFile(QStringLiteral("Проекты и показы *.prj;*.rig|*.prj;*.rig"));
    if (path.isEmpty()) {
        return;
    }
    // Beside the schedule a project is kept relative, so the folder can move as a whole.
    const QString relative = QDir(m_base.folder).relativeFilePath(path);
    grdEntries->item(row, 0)->setText(relative.startsWith(QLatin1String("..")) ? path : relative);
}

void ScheduleDialog::save() {
    const std::variant<Schedule, QString> schedule = scheduleFromFields(base(), device(), rows());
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
