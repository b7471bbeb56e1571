/*
 * Reads a whole GIF into memory with giflib, replays its images on one canvas and keeps a snapshot
 * after each, so a test can check what a viewer shows as well as each image's area, delay and
 * colours. The canvas carries over from image to image. When the file can't be opened or read, ok
 * stays false and the other fields keep their defaults.
 */
#pragma once

#include <QFile>
#include <QImage>
#include <QRect>
#include <QString>

#include <gif_lib.h>

#include <cstring>
#include <vector>

// An animated GIF read back with giflib and played as a viewer plays it: each image drawn over the
// last (transparent pixels left alone), with what each image carried.
struct DecodedGif {
    struct Image {
        QImage shown; // the whole picture after this image was drawn
        QRect rect;
        int delay = 0; // hundredths of a second
        bool localTable = false;
        std::vector<QRgb> table; // the colour table it was drawn with
    };
    bool ok = false;
    QSize size;
    bool loopsForever = false;
    std::vector<Image> images;
};

inline DecodedGif readGif(const QString& path) {
    DecodedGif out;
    int error = 0;
    GifFileType* gif = DGifOpenFileName(QFile::encodeName(path).constData(), &error);
    if (!gif) {
        return out;
    }
    if (DGifSlurp(gif) != GIF_OK) {
        DGifCloseFile(gif, &error);
        return out;
    }
    out.size = QSize(gif->SWidth, gif->SHeight);
    QImage canvas(out.size, QImage::Format_RGB32);
    canvas.fill(Qt::black);
    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage& saved = gif->SavedImages[i];
        // The loop mark is a pair of blocks, a name and then its data, hence e + 1; with fewer
        // than two blocks the loop doesn't run. Data 1, 0, 0 is a repeat count of zero, meaning
        // for ever, while 1, 5, 0 leaves the flag false.
        for (int e = 0; e + 1 < saved.ExtensionBlockCount; ++e) {
            const ExtensionBlock& block = saved.ExtensionBlocks[e];
            const ExtensionBlock& data = saved.ExtensionBlocks[e + 1];
            if (block.Function == APPLICATION_EXT_FUNC_CODE && block.ByteCount == 11 &&
                std::memcmp(block.Bytes, "NETSCAPE2.0", 11) == 0 && data.ByteCount == 3 &&
                data.Bytes[0] == 1 && data.Bytes[1] == 0 && data.Bytes[2] == 0) {
                out.loopsForever = true;
            }
        }
        GraphicsControlBlock control{};
        // Set beforehand because an image without a control block leaves these values standing:
        // delay 0 and no transparent index.
        control.TransparentColor = NO_TRANSPARENT_COLOR;
        DGifSavedExtensionToGCB(gif, i, &control);
        const GifImageDesc& desc = saved.ImageDesc;
        const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
        DecodedGif::Image image;
        image.rect = QRect(desc.Left, desc.Top, desc.Width, desc.Height);
        image.delay = control.DelayTime;
        image.localTable = desc.ColorMap != nullptr;
        for (int c = 0; c < map->ColorCount; ++c) {
            image.table.push_back(
                qRgb(map->Colors[c].Red, map->Colors[c].Green, map->Colors[c].Blue));
        }
        for (int y = 0; y < desc.Height; ++y) {
            for (int x = 0; x < desc.Width; ++x) {
                // Pixels lie row by row in the image's own width, not the canvas's: at width 10, x
                // = 3, y = 2 is entry 23.
                const int index = saved.RasterBits[y * desc.Width + x];
                if (index != control.TransparentColor) {
                    canvas.setPixel(desc.Left + x, desc.Top + y, image.table[index]);
                }
            }
        }
        image.shown = canvas.copy();
        out.images.push_back(image);
    }
    DGifCloseFile(gif, &error);
    out.ok = true;
    return out;
}
