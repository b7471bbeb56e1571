#include "ExportProgress.h"

#include "TitleRoom.h"

#include <QPushButton>

namespace {
// Long enough for many frames, short enough that a click on the cancel button waits no longer.
constexpr std::chrono::milliseconds Slice{40};
} // namespace

ExportProgress::ExportProgress(const MainModule& state, const Scene& scene, const QImage& picture,
                               const ExportSettings& settings,
                               std::unique_ptr<FrameEncoder> encoder, QWidget* parent)
    : QProgressDialog(parent), m_encoder(std::move(encoder)),
      m_export(std::make_unique<ShowExport>(state, scene, picture, settings, *m_encoder)) {
    setObjectName(QStringLiteral("ExportProgress"));
    setWindowTitle(QStringLiteral("Экспорт анимации"));
    // A progress dialog is as narrow as its text; its title must still show whole, in the window
    // manager's font as well, which is often larger than ours.
    setMinimumWidth(widthForTitle(*this, windowTitle()) * 3 / 2);
    setWindowModality(Qt::WindowModal);
    auto* cancel = new QPushButton(QStringLiteral("Отмена"));
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    setCancelButton(cancel);
    setAutoClose(false);
    setAutoReset(false);
    setMinimumDuration(0);
    connect(&m_timer, &QTimer::timeout, this, &ExportProgress::tick);
    connect(this, &QProgressDialog::canceled, this, [this] {
        m_export->cancel();
        end();
    });
}

void ExportProgress::start() {
    // A failed start emits ended() before this call returns, so listeners must be connected
    // beforehand.
    if (!m_export->start()) {
        end();
        return;
    }
    showCount();
    show();
    m_timer.start(0);
}

void ExportProgress::tick() {
    if (m_export->state() != ShowExport::State::Running) {
        return;
    }
    m_export->runFor(Slice);
    showCount();
    if (m_export->state() != ShowExport::State::Running) {
        end();
    }
}

void ExportProgress::showCount() {
    // The maximum goes first because the bar ignores a value outside its range.
    setMaximum(m_export->frameCount());
    setValue(m_export->framesDone());
    setLabelText(
        QStringLiteral("Кадр %1 из %2").arg(m_export->framesDone()).arg(m_export->frameCount()));
}

void ExportProgress::end() {
    m_timer.stop();
    // Told while this dialog still stands over the window that started the export, so that what
    // is said about it opens there, not over whichever window the desktop activates next.
    emit ended(m_export->state(), m_export->errorText());
    hide();
}
