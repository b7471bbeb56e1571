/*
 * Builds the dialog that turns the whole track into a firmware image file, and runs it. The
 * constructor derives the starting image kind and speed from the project type and keeps both in
 * m_request. The radio buttons and the speed box edit that request, and the size labels follow the
 * kind. The build button hands the request and the shared state to writeFirmwareFile, which does
 * the actual writing; the state is held by const reference.
 */
#include "frmProshivka.h"

#include "Artwork.h"
#include "Fonts.h"
#include "MainModule.h"
#include "Placed.h"
#include "Prompts.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace {
const char* const ProjectCaptions[] = {
    "LPT 8 каналов 2 градации",
    "LPT 16 каналов 2 градации",
    "Контроллер 8 каналов 16 грдаций",
    "Контроллер 16 каналов 16 градаций",
};

QFrame* horizontalLine(QWidget* parent, const char* name, int y) {
    return placedLine(parent, name, {120, y, 5400, 30}, QFrame::HLine, QFrame::Sunken);
}

// Draws a chip with four pins on each side. The pins split the body height, less 2 units at either
// end, into three equal gaps: i = 0 lands 2 below the top and i = 3 lands 2 above the bottom.
QPixmap microchip() {
    return Artwork::drawnIcon(22,
                              [](QPainter& p, const QRectF& r) {
                                  const QRectF body = r.adjusted(5, 3, -5, -3);
                                  p.setPen(QPen(Qt::darkGray, 1));
                                  for (int i = 0; i < 4; ++i) {
                                      const qreal y = body.top() + 2 + i * (body.height() - 4) / 3;
                                      p.drawLine(QPointF(r.left() + 1, y), QPointF(body.left(), y));
                                      p.drawLine(QPointF(body.right(), y),
                                                 QPointF(r.right() - 1, y));
                                  }
                                  p.fillRect(body, Qt::black);
                              })
        .pixmap(22, 20);
}
} // namespace

frmProshivka::frmProshivka(const MainModule& state, Prompts& prompts, QWidget* parent)
    : QDialog(parent), m_state(state), m_prompts(prompts) {
    setObjectName(QStringLiteral("frmProshivka"));
    setWindowTitle(QStringLiteral("Делать прошивку"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(twipsSize(5670, 4065));

    Label1 = placed(new QLabel(QStringLiteral("Проект:"), this), "Label1", 120, 240, 615, 255);
    Label2 = placed(new QLabel(this), "Label2", 840, 240, 3135, 255);
    Image1 = placed(new QLabel(this), "Image1", 4440, 240, 315, 315);
    Image1->setPixmap(microchip());
    // The pixmap is asked for at 22 by 20 while the label is square, so it is stretched to fill
    // the label.
    Image1->setScaledContents(true);
    Label3 = placed(new QLabel(QStringLiteral("Кадров:"), this), "Label3", 120, 600, 615, 255);
    Label4 = placed(new QLabel(this), "Label4", 840, 600, 1335, 255);
    Line2 = horizontalLine(this, "Line2", 960);
    Option1[0] = placed(new QRadioButton(QStringLiteral("Простая прошивка"), this), "Option1_0",
                        120, 1200, 1935, 255);
    Label5 = placed(new QLabel(QStringLiteral("Для простых автоматов с ПЗУ"), this), "Label5", 2880,
                    1200, 2415, 255);
    Option1[1] = placed(new QRadioButton(QStringLiteral("Прошивка для контроллера"), this),
                        "Option1_1", 120, 1920, 2490, 255);
    Label6 = placed(new QLabel(QStringLiteral("Для автоматов с контроллером"), this), "Label6",
                    2880, 1920, 2535, 375);
    // The speed box sits over the lower half of the label: its text keeps to the top half.
    Label6->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label12 = placed(new QLabel(QStringLiteral("Скорость  вывода"), this), "Label12", 2400, 2160,
                     1215, 255);
    Label12->setFont(arialNarrow(8.25));
    Combo1 = placed(new QComboBox(this), "Combo1", 3720, 2160, 1575, 315);
    Line1 = horizontalLine(this, "Line1", 2640);
    Label7 = placed(new QLabel(QStringLiteral("Размер программы:"), this), "Label7", 120, 2760,
                    1575, 255);
    Label8 = placed(new QLabel(this), "Label8", 1800, 2760, 855, 255);
    Label8->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label9 = placed(new QLabel(QStringLiteral("байт,"), this), "Label9", 2760, 2760, 495, 255);
    Label10 = placed(new QLabel(this), "Label10", 3240, 2760, 975, 255);
    Label10->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label11 = placed(new QLabel(QStringLiteral("бит"), this), "Label11", 4320, 2760, 495, 255);
    Command2 =
        placed(new QPushButton(QStringLiteral("Закрыть"), this), "Command2", 1800, 3240, 1335, 375);
    Command1 = placed(new QPushButton(QStringLiteral("Делать прошивку"), this), "Command1", 3480,
                      3240, 1575, 375);

    // Load steps.
    const uint8_t type = m_state.ProjectType;
    // The table has four captions, so a type above 3 is clamped to the last one instead of reading
    // past the end: type 7 shows entry 3. Only the caption is clamped; the size and kind rules
    // below get the type as it is.
    Label2->setText(QString::fromUtf8(ProjectCaptions[std::min<uint8_t>(type, 3)]));
    m_request.kind = defaultFirmwareKind(type);
    showSize(m_request.kind);
    // The mark on the radio buttons comes from this rule, while m_request.kind came from
    // defaultFirmwareKind. The two must agree for each project type, or the dialog would open with
    // one kind marked and another one requested.
    const bool simpleOffered = firmwareKindOffered(FirmwareKind::Simple, type);
    Option1[0]->setEnabled(simpleOffered);
    Option1[simpleOffered ? 0 : 1]->setChecked(true);
    Combo1->setEnabled(!simpleOffered);
    Label4->setText(QString::number(m_state.TrackFrames));
    Combo1->addItems({QStringLiteral("20Гц(50мс)"), QStringLiteral("10Гц(100мс)"),
                      QStringLiteral("5Гц(200мс)")});
    Combo1->setCurrentIndex(1);
    // The speed box is not connected yet, so choosing entry 1 above does not reach m_request. The
    // code is therefore set by hand and has to stay the one that belongs to that entry.
    m_request.speedCode = DefaultSpeedCode;

    // The clicked signal comes from the user's click and not from setChecked, so the initial mark
    // in the constructor does not pass through chooseKind.
    connect(Option1[0], &QRadioButton::clicked, this, [this] { chooseKind(FirmwareKind::Simple); });
    connect(Option1[1], &QRadioButton::clicked, this,
            [this] { chooseKind(FirmwareKind::Controller); });
    connect(Combo1, &QComboBox::currentIndexChanged, this,
            [this](int index) { m_request.speedCode = speedCodeForChoice(index); });
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);
    connect(Command1, &QPushButton::clicked, this, &frmProshivka::build);
}

// Recomputes the size from the current frame count and shows it twice, in bytes and in bits: 1024
// bytes read as 8192 bits. Nothing is stored, so it has to be called again whenever the kind
// changes.
void frmProshivka::showSize(FirmwareKind kind) {
    const qint64 bytes = firmwareSize(kind, m_state.ProjectType, m_state.TrackFrames);
    Label8->setText(QString::number(bytes));
    Label10->setText(QString::number(bytes * 8));
}

// Keeps the request, the size labels and the speed box in step. The speed applies to the
// controller image alone; switching to the simple one disables the box but leaves the chosen
// speedCode in the request, so it is still there on switching back.
void frmProshivka::chooseKind(FirmwareKind kind) {
    m_request.kind = kind;
    showSize(kind);
    Combo1->setEnabled(kind == FirmwareKind::Controller);
}

void frmProshivka::build() {
    // Refused before the file dialog, so that nobody types a name for an image that cannot be.
    if (m_state.TrackCount == 0) {
        m_prompts.message(QString::fromUtf8(EmptyTrackText), QStringLiteral("Ошибка"),
                          Prompts::Icon::Information);
        return;
    }
    const QString path = m_prompts.saveFile(QStringLiteral("Прошивки *.BIN|*.bin"));
    // An empty path means the file dialog was cancelled, which ends the build quietly.
    if (path.isEmpty()) {
        return;
    }
    QString error;
    // The dialog stays open whether the write succeeds or fails, so another kind or speed can be
    // written without reopening it.
    if (!writeFirmwareFile(path, m_state, m_request, &error)) {
        m_prompts.error(error);
    }
}
