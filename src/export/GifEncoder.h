#pragma once

#include "FrameEncoder.h"
#include "PictureColors.h"

#include <QSaveFile>

#include <memory>
#include <optional>

struct GifFileType;

// An animated GIF that loops forever, one image per frame, each shown for the interval. The first
// frame is stored whole on the global colour table: transparency, the frame's exact colours, and
// the rest of the picture approximated. Every later frame stores only the rectangle that changed
// (1 x 1 when nothing did), its unchanged pixels transparent, on a colour table that holds the
// frame's exact colours: the global one when it does, else a table of the frame's own. The bytes
// go to a QSaveFile that is committed only when the last frame is in.
class GifEncoder : public FrameEncoder {
public:
    // The most colours of one frame kept exact; the lamps of a scene never need more.
    static constexpr int ExactSlots = 16;

    explicit GifEncoder(const QString& path);
    ~GifEncoder() override;

    bool open(QSize size, int intervalMs) override;
    bool addFrame(const QImage& frame, const std::vector<QRgb>& exactColors) override;
    bool finish() override;
    void cancel() override;
    QString errorText() const override { return m_error; }

private:
    struct Table;
    bool putFirstFrame(const QImage& frame, const std::vector<QRgb>& exact);
    bool putNextFrame(const QImage& frame, const std::vector<QRgb>& exact);
    // Writes one image of `rect` with its control block; no `local` table means the global one.
    bool putImage(const QRect& rect, const std::optional<Table>& local,
                  const std::vector<uint8_t>& indices);
    bool fail(const QString& what);
    bool failGif(int code);
    void close();

    QString m_path;
    QSaveFile m_file;
    GifFileType* m_gif = nullptr;
    QSize m_size;
    int m_delay = 10; // hundredths of a second
    QImage m_previous;
    std::vector<QRgb> m_globalExact;    // slots 1.. of the global table
    std::vector<QRgb> m_approximations; // the global table from slot 1 + ExactSlots on
    std::optional<NearestColor> m_nearest;
    int m_frames = 0;
    QString m_error;
};
