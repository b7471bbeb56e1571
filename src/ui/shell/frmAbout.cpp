#include "frmAbout.h"

#include "Artwork.h"
#include "ControlBuilders.h"
#include "Prompts.h"
#include "Registry.h"
#include "Twips.h"

#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QProcess>
#include <QPushButton>

namespace {

// Shared by the window title, the title label and the caption of the failure message.
const QString AppTitle = QStringLiteral("Lumivor");

// Here `width` is the thickness of the line in pixels; its length is the dialog's 5730 twips less
// a margin of 120 on each side.
QFrame* line(QWidget* parent, const char* name, int y, const QColor& colour, int width) {
    auto* f = new QFrame(parent);
    f->setObjectName(QLatin1String(name));
    f->setGeometry(twips(120), y, twips(5730) - 2 * twips(120), width);
    // Without this the frame would not paint its Window colour, and the line would not be seen.
    f->setAutoFillBackground(true);
    QPalette pal = f->palette();
    pal.setColor(QPalette::Window, colour);
    f->setPalette(pal);
    return f;
}

} // namespace

frmAbout::frmAbout(Prompts& prompts, Registry& registry, QWidget* parent)
    : QDialog(parent), m_prompts(prompts), m_registry(registry),
      m_launch([](const QString& program) { return QProcess::startDetached(program, {}); }) {
    setObjectName(QStringLiteral("frmAbout"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setGeometry(twipsRect(2340, 1935, 5730, 3750));
    setFixedSize(twipsSize(5730, 3750));
    setWindowTitle(QStringLiteral("About ") + AppTitle);

    auto* picIcon = placedLabel(this, "picIcon", twipsRect(240, 240, 480, 480));
    picIcon->setPixmap(QPixmap::fromImage(Artwork::appIcon(twips(480))));

    lblTitle = placedLabel(this, "lblTitle", twipsRect(1080, 240, 3975, 375), AppTitle);
    QFont big = lblTitle->font();
    big.setPointSize(big.pointSize() + 4);
    big.setBold(true);
    lblTitle->setFont(big);

    lblVersion = placedLabel(this, "lblVersion", twipsRect(1050, 780, 3885, 225));
    lblVersion->setText(QStringLiteral("Version %1.%2.%3")
                            .arg(LUMIVOR_VERSION_MAJOR)
                            .arg(LUMIVOR_VERSION_MINOR)
                            .arg(LUMIVOR_VERSION_PATCH));

    auto* lblDescription = placedLabel(
        this, "lblDescription", twipsRect(1080, 1125, 3885, 1170),
        QStringLiteral("Редактор световых эффектов для ламповых автоматов на 8 и 16 каналов."));
    lblDescription->setWordWrap(true);
    lblDescription->setStyleSheet(QStringLiteral("color: black"));

    // An etched separator: a grey line with a white one just below it.
    line(this, "Line1_0", twips(2520), QColor(128, 128, 128), 1);
    line(this, "Line1_1", twips(2520) + 1, Qt::white, 2);

    auto* lblDisclaimer = placedLabel(this, "lblDisclaimer", twipsRect(255, 2625, 3870, 825));
    lblDisclaimer->setStyleSheet(QStringLiteral("color: black"));

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(twipsRect(4245, 2625, 1260, 345));
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);

    cmdSysInfo = new QPushButton(QStringLiteral("&System Info..."), this);
    cmdSysInfo->setObjectName(QStringLiteral("cmdSysInfo"));
    cmdSysInfo->setGeometry(twipsRect(4260, 3075, 1245, 345));
    cmdSysInfo->setAutoDefault(false);
    connect(cmdSysInfo, &QPushButton::clicked, this, &frmAbout::StartSysInfo);
}

// Tries two registry values in turn. The first holds the program's whole path; the second, read
// only when the first cannot be, holds just the folder.
void frmAbout::StartSysInfo() {
    QString program;
    if (!GetKeyValue(m_registry, Registry::LocalMachine,
                     QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO"),
                     QStringLiteral("PATH"), &program)) {
        QString folder;
        const bool found = GetKeyValue(m_registry, Registry::LocalMachine,
                                       QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools Location"),
                                       QStringLiteral("MSINFO"), &folder);
        const QString candidate = folder + QStringLiteral("\\MSINFO32.EXE");
        // The candidate is built even when the lookup failed, so `found` must be tested too;
        // otherwise a bare file name under an empty folder could be accepted. An empty program
        // stands for nothing found.
        program = found && QFileInfo::exists(candidate) ? candidate : QString();
    }
    // The empty check comes first so that the launcher is not called without a program.
    if (!program.isEmpty() && m_launch(program)) {
        return;
    }
    m_prompts.message(QStringLiteral("System Information Is Unavailable At This Time"), AppTitle);
}
