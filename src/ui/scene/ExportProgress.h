#pragma once

#include "FrameEncoder.h"
#include "ShowExport.h"

#include <QProgressDialog>
#include <QTimer>

#include <memory>

// The progress of an export with its frame count and a cancel button. The export runs a slice at
// a time from a timer, so the windows stay alive while it works.
class ExportProgress : public QProgressDialog {
    Q_OBJECT
public:
    ExportProgress(const MainModule& state, const Scene& scene, const QImage& picture,
                   const ExportSettings& settings, std::unique_ptr<FrameEncoder> encoder,
                   QWidget* parent = nullptr);

    // Starts the export and shows the dialog; an export that cannot start ends at once.
    void start();
    const ShowExport& exporter() const { return *m_export; }

public slots:
    // One slice of the export; the timer calls it, tests call it directly.
    void tick();

signals:
    // The export is over: done, failed (with the reason) or cancelled.
    void ended(ShowExport::State state, const QString& error);

private:
    void showCount();
    void end();

    std::unique_ptr<FrameEncoder> m_encoder;
    std::unique_ptr<ShowExport> m_export;
    QTimer m_timer;
};
