#include "ExportDialog.h"

#include "AnimationFormats.h"
#include "Placed.h"
#include "Prompts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

ExportDialog::ExportDialog(Prompts& prompts, int trackFrames, bool grid, bool videoAvailable,
                           QWidget* parent)
    : QDialog(parent), m_prompts(prompts), m_trackFrames(trackFrames),
      m_videoAvailable(videoAvailable) {
    setObjectName(QStringLiteral("ExportDialog"));
    setWindowTitle(QStringLiteral("Экспорт анимации"));

    txtFile = named(new QLineEdit, "txtFile");
    txtFile->setMinimumWidth(260);
    cmdBrowse = named(new QPushButton(QStringLiteral("Обзор…")), "cmdBrowse");
    connect(cmdBrowse, &QPushButton::clicked, this, &ExportDialog::browse);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(txtFile);
    fileRow->addWidget(cmdBrowse);

    cboInterval = named(new QComboBox, "cboInterval");
    for (int ms = ExportSettings::MinInterval; ms <= ExportSettings::MaxInterval;
         ms += ExportSettings::IntervalStep) {
        // The number goes in twice, as the text shown and as the item data that settings() reads
        // back.
        cboInterval->addItem(QString::number(ms), ms);
    }
    // The default interval has to be one of the steps listed above: findData() gives -1 for
    // another value, which would leave nothing selected and make settings() read 0.
    cboInterval->setCurrentIndex(cboInterval->findData(ExportSettings().interval));

    chkGrid = named(new QCheckBox(QStringLiteral("Сетка")), "chkGrid");
    chkGrid->setChecked(grid);

    spnFrom = named(new QSpinBox, "spnFrom");
    spnTo = named(new QSpinBox, "spnTo");
    for (QSpinBox* box : {spnFrom, spnTo}) {
        // The range must come before the values: a spin box starts with a maximum of 99 and would
        // cut 250 frames to 99. std::max keeps the range valid for a track of no frames.
        box->setRange(1, std::max(1, trackFrames));
    }
    spnFrom->setValue(1);
    spnTo->setValue(trackFrames);
    auto* framesRow = new QHBoxLayout;
    framesRow->addWidget(new QLabel(QStringLiteral("с")));
    framesRow->addWidget(spnFrom);
    framesRow->addWidget(new QLabel(QStringLiteral("по")));
    framesRow->addWidget(spnTo);
    framesRow->addWidget(new QLabel(QStringLiteral("из %1").arg(trackFrames)));
    framesRow->addStretch();

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Файл:"), fileRow);
    form->addRow(QStringLiteral("Время кадра, мс:"), cboInterval);
    form->addRow(QString(), chkGrid);
    form->addRow(QStringLiteral("Кадры:"), framesRow);
    if (!videoAvailable) {
        auto* hint = named(new QLabel(QStringLiteral("Видео MP4 можно записать, когда "
                                                     "установлена программа ffmpeg.")),
                           "lblVideoHint");
        hint->setWordWrap(true);
        form->addRow(hint);
    }

    cmdOK = named(new QPushButton(QStringLiteral("Экспорт")), "cmdOK");
    cmdOK->setDefault(true);
    cmdCancel = named(new QPushButton(QStringLiteral("Отмена")), "cmdCancel");
    connect(cmdOK, &QPushButton::clicked, this, &ExportDialog::confirm);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The buttons act through their own clicked signals connected above; their roles in the box
    // only decide where they stand.
    auto* buttons = new QDialogButtonBox;
    buttons->addButton(cmdOK, QDialogButtonBox::AcceptRole);
    buttons->addButton(cmdCancel, QDialogButtonBox::RejectRole);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

QString ExportDialog::path() const {
    return txtFile->text().trimmed();
}

// With a track of 200 frames, 1 to 200 gives to = 0, while 2 to 200 gives to = 200 and 1 to 150
// gives to = 150.
ExportSettings ExportDialog::settings() const {
    ExportSettings s;
    s.interval = cboInterval->currentData().toInt();
    s.grid = chkGrid->isChecked();
    s.from = spnFrom->value();
    // The whole track is walked to its end, so that an effect whose length could not be read
    // still stops the export with its reason.
    s.to = s.from == 1 && spnTo->value() == m_trackFrames ? 0 : spnTo->value();
    return s;
}

void ExportDialog::browse() {
    QString filter = QStringLiteral("Анимация GIF|*.gif");
    if (m_videoAvailable) {
        filter += QStringLiteral("|Видео MP4|*.mp4");
    }
    const QString chosen = m_prompts.saveFileOfType(filter);
    if (!chosen.isEmpty()) {
        // The file dialog has asked before an existing file is replaced.
        m_confirmed = chosen;
        txtFile->setText(chosen);
    }
}

void ExportDialog::confirm() {
    const std::optional<AnimationFormat> format = animationFormatOf(path());
    QString problem;
    if (path().isEmpty()) {
        problem = QStringLiteral("Выберите файл, в который записать анимацию.");
    } else if (!format) {
        problem = QStringLiteral("Анимацию можно записать в файл GIF (.gif) или видео MP4 (.mp4).");
    } else if (*format == AnimationFormat::Mp4 && !m_videoAvailable) {
        problem = ffmpegMissingText();
    } else {
        problem = ShowExport::checkSettings(settings(), m_trackFrames);
    }
    if (!problem.isEmpty()) {
        m_prompts.error(problem);
        return;
    }
    if (path() != m_confirmed && QFileInfo::exists(path()) && !m_prompts.confirmReplace(path())) {
        return;
    }
    accept();
}
