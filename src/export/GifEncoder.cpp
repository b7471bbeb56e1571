/*
 * Writes an animation through giflib into a QSaveFile, which leaves the target alone until
 * finish() commits. After open(), the first frame fixes the global colour table, the approximated
 * colours and the lookup for the nearest of them, and later frames depend on all three. A later
 * frame stores the smallest rectangle that changed against m_previous, with its unchanged pixels
 * transparent. Failures while writing go through fail(), which keeps the text and cancels, so no
 * more frames are taken after one.
 */
#include "GifEncoder.h"

#include "FileIo.h"

#include <gif_lib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

// Layout of the colour indices: 0 is transparent, the exact colours start at 1, and the
// approximations start at a fixed place however few exact colours a frame has. That fixed place
// lets later frames reuse the approximations of the global table.
constexpr int Transparent = 0;
constexpr int FirstExact = 1;
constexpr int FirstApproximation = FirstExact + GifEncoder::ExactSlots;
constexpr int TableSize = 256;

// giflib's output callback. UserData is the file given to EGifOpen, and the -1 of a refused write
// goes back as a count that does not match `length`.
int writeToFile(GifFileType* gif, const GifByteType* data, int length) {
    auto* file = static_cast<QSaveFile*>(gif->UserData);
    return static_cast<int>(file->write(reinterpret_cast<const char*>(data), length));
}

GifColorType gifColor(QRgb color) {
    return {static_cast<GifByteType>(qRed(color)), static_cast<GifByteType>(qGreen(color)),
            static_cast<GifByteType>(qBlue(color))};
}

// The first `limit` different colours of a list, the lamps of a frame often sharing one.
std::vector<QRgb> distinct(const std::vector<QRgb>& colors, size_t limit) {
    std::vector<QRgb> out;
    for (QRgb c : colors) {
        // RGB32 pixels carry an alpha of 255 and are compared as whole numbers, so a colour with
        // another alpha would not be found.
        c |= 0xFF000000u;
        if (out.size() < limit && std::find(out.begin(), out.end(), c) == out.end()) {
            out.push_back(c);
        }
    }
    return out;
}

int positionIn(const std::vector<QRgb>& colors, QRgb color) {
    const auto found = std::find(colors.begin(), colors.end(), color);
    return found == colors.end() ? -1 : static_cast<int>(found - colors.begin());
}

// The smallest rectangle holding every pixel in which two images of one size differ.
QRect changedRect(const QImage& a, const QImage& b) {
    const int width = a.width();
    const size_t rowBytes = static_cast<size_t>(width) * sizeof(QRgb);
    int top = 0;
    while (top < a.height() &&
           std::memcmp(a.constScanLine(top), b.constScanLine(top), rowBytes) == 0) {
        ++top;
    }
    if (top == a.height()) {
        return {};
    }
    int bottom = a.height() - 1;
    // Needs no bound: row `top` is known to differ, so the loop ends there at the latest.
    while (std::memcmp(a.constScanLine(bottom), b.constScanLine(bottom), rowBytes) == 0) {
        --bottom;
    }
    int left = width;
    int right = -1;
    for (int y = top; y <= bottom; ++y) {
        const QRgb* pa = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const QRgb* pb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        // A row is searched just outside the span found so far: after a difference at 5..9, the
        // next row checks 0..4 and from the right edge down to 10.
        for (int x = 0; x < left; ++x) {
            if (pa[x] != pb[x]) {
                left = x;
                break;
            }
        }
        for (int x = width - 1; x > right; --x) {
            if (pa[x] != pb[x]) {
                right = x;
                break;
            }
        }
    }
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

} // namespace

// A colour table as giflib takes it: a power of two entries, the unused ones black.
struct GifEncoder::Table {
    std::vector<GifColorType> colors;

    // Five entries give a table of 8; giflib makes no map for a count that is not a power of two.
    explicit Table(std::vector<QRgb> entries) {
        size_t size = 2;
        while (size < entries.size()) {
            size *= 2;
        }
        entries.resize(size, qRgb(0, 0, 0));
        for (QRgb c : entries) {
            colors.push_back(gifColor(c));
        }
    }
    std::unique_ptr<ColorMapObject, void (*)(ColorMapObject*)> map() const {
        return {GifMakeMapObject(static_cast<int>(colors.size()), colors.data()), GifFreeMapObject};
    }
};

GifEncoder::GifEncoder(const QString& path) : m_path(path), m_file(path) {}

GifEncoder::~GifEncoder() {
    cancel();
}

// Callers build `what` before cancel() runs here, so an errno they report is the failure's own and
// not one left by the clean-up.
bool GifEncoder::fail(const QString& what) {
    m_error = QStringLiteral("Не удалось записать файл %1: %2").arg(m_path, what);
    cancel();
    return false;
}

bool GifEncoder::failGif(int code) {
    // A refused write is the disk's doing: its own reason says more than the library's.
    if (m_file.error() != QFileDevice::NoError) {
        return fail(writeFailureText(errno));
    }
    return fail(QString::fromUtf8(GifErrorString(code)));
}

bool GifEncoder::open(QSize size, int intervalMs) {
    m_size = size;
    // GIF counts in hundredths of a second: 100 ms gives 10, 45 ms gives 5. At least 1, since many
    // viewers play a delay of 0 at a pace of their own.
    m_delay = std::max(1, (intervalMs + 5) / 10);
    m_frames = 0;
    m_error.clear();
    if (QString kind = notRegularFile(m_path); !kind.isEmpty()) {
        return fail(kind);
    }
    // Cleared, so that a failure which sets no errno is not explained by an older one.
    errno = 0;
    if (!m_file.open(QIODevice::WriteOnly)) {
        return fail(writeFailureText(errno));
    }
    int code = 0;
    m_gif = EGifOpen(&m_file, writeToFile, &code);
    if (!m_gif) {
        return failGif(code);
    }
    return true;
}

bool GifEncoder::addFrame(const QImage& frame, const std::vector<QRgb>& exactColors) {
    if (!m_gif) {
        return false;
    }
    const QImage pixels = frame.format() == QImage::Format_RGB32
                              ? frame
                              : frame.convertToFormat(QImage::Format_RGB32);
    const std::vector<QRgb> exact = distinct(exactColors, ExactSlots);
    if (m_frames == 0 ? !putFirstFrame(pixels, exact) : !putNextFrame(pixels, exact)) {
        return false;
    }
    ++m_frames;
    return true;
}

bool GifEncoder::putFirstFrame(const QImage& frame, const std::vector<QRgb>& exact) {
    m_globalExact = exact;
    m_approximations = approximateColors(frame, exact, TableSize - FirstApproximation);
    // Later frames look up colours in this list even when the first needs none, so it must not be
    // empty.
    if (m_approximations.empty()) {
        m_approximations.push_back(qRgb(0, 0, 0));
    }
    m_nearest.emplace(m_approximations);

    // Filled up to FirstApproximation, so that the approximations keep their place; distinct() has
    // already limited the exact colours to the slots before it.
    std::vector<QRgb> entries(FirstApproximation, qRgb(0, 0, 0));
    std::copy(exact.begin(), exact.end(), entries.begin() + FirstExact);
    entries.insert(entries.end(), m_approximations.begin(), m_approximations.end());
    const Table global(entries);
    // The loop block and transparency belong to GIF89a, and the version must be set before the
    // screen description writes the header.
    EGifSetGifVersion(m_gif, true);
    if (EGifPutScreenDesc(m_gif, m_size.width(), m_size.height(), 8, 0, global.map().get()) ==
        GIF_ERROR) {
        return failGif(m_gif->Error);
    }
    // The application block that makes viewers loop the animation forever.
    static const char Netscape[] = "NETSCAPE2.0";
    const GifByteType endlessly[] = {1, 0, 0};
    if (EGifPutExtensionLeader(m_gif, APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
        EGifPutExtensionBlock(m_gif, 11, Netscape) == GIF_ERROR ||
        EGifPutExtensionBlock(m_gif, 3, endlessly) == GIF_ERROR ||
        EGifPutExtensionTrailer(m_gif) == GIF_ERROR) {
        return failGif(m_gif->Error);
    }

    std::vector<uint8_t> indices;
    indices.reserve(static_cast<size_t>(m_size.width()) * static_cast<size_t>(m_size.height()));
    for (int y = 0; y < m_size.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(frame.constScanLine(y));
        for (int x = 0; x < m_size.width(); ++x) {
            // The exact colours are tried first, so lamps are not approximated. No index here is
            // 0, as there is no earlier picture to show through.
            const int slot = positionIn(exact, line[x]);
            indices.push_back(static_cast<uint8_t>(
                slot >= 0 ? FirstExact + slot : FirstApproximation + m_nearest->indexOf(line[x])));
        }
    }
    // A copy of its own: sharing the caller's image would make the caller copy it whole when it
    // draws the next frame.
    m_previous = frame.copy();
    return putImage(QRect(QPoint(0, 0), m_size), {}, indices);
}

bool GifEncoder::putNextFrame(const QImage& frame, const std::vector<QRgb>& exact) {
    QRect rect = changedRect(frame, m_previous);
    if (rect.isEmpty()) {
        // An unchanged frame still has to last its time, so it is written as one transparent
        // pixel.
        rect = QRect(0, 0, 1, 1);
    }
    // Indices as in a table of this frame's own: transparency, the frame's exact colours, then
    // the approximations at the places they have in the global table. Most rows of the
    // rectangle and most pixels of a row have not changed; the dots that did are runs of one
    // colour.
    const int width = rect.width();
    std::vector<uint8_t> indices(static_cast<size_t>(width) * static_cast<size_t>(rect.height()));
    uint8_t* out = indices.data();
    bool approximated = false;
    QRgb lastColor = 0;
    // -1 says that no colour has been looked up yet; from then on a run of one colour costs one
    // lookup, even across rows.
    int lastIndex = -1;
    for (int y = rect.top(); y <= rect.bottom(); ++y, out += width) {
        const QRgb* now = reinterpret_cast<const QRgb*>(frame.constScanLine(y)) + rect.left();
        const QRgb* before =
            reinterpret_cast<const QRgb*>(m_previous.constScanLine(y)) + rect.left();
        if (std::memcmp(now, before, static_cast<size_t>(width) * sizeof(QRgb)) == 0) {
            std::memset(out, Transparent, static_cast<size_t>(width));
            continue;
        }
        for (int x = 0; x < width; ++x) {
            const QRgb color = now[x];
            if (color == before[x]) {
                out[x] = Transparent;
                continue;
            }
            if (color != lastColor || lastIndex < 0) {
                const int slot = positionIn(exact, color);
                if (slot >= 0) {
                    lastIndex = FirstExact + slot;
                } else {
                    lastIndex = FirstApproximation + m_nearest->indexOf(color);
                    approximated = true;
                }
                lastColor = color;
            }
            out[x] = static_cast<uint8_t>(lastIndex);
        }
    }

    // Outside the rectangle the two images agree already, so this makes m_previous equal to the
    // frame.
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        std::memcpy(reinterpret_cast<QRgb*>(m_previous.scanLine(y)) + rect.left(),
                    reinterpret_cast<const QRgb*>(frame.constScanLine(y)) + rect.left(),
                    static_cast<size_t>(width) * sizeof(QRgb));
    }

    std::vector<int> inGlobal;
    for (QRgb c : exact) {
        inGlobal.push_back(positionIn(m_globalExact, c));
    }
    // When the global table has all these colours, the frame needs no table of its own. With red,
    // green in the global table and green, red here, index 1 becomes 2 and 2 becomes 1;
    // transparency and the approximations have the same places in both.
    if (std::find(inGlobal.begin(), inGlobal.end(), -1) == inGlobal.end()) {
        for (uint8_t& index : indices) {
            if (index >= FirstExact && index < FirstApproximation) {
                index = static_cast<uint8_t>(FirstExact + inGlobal[index - FirstExact]);
            }
        }
        return putImage(rect, {}, indices);
    }
    std::vector<QRgb> entries{qRgb(0, 0, 0)};
    entries.insert(entries.end(), exact.begin(), exact.end());
    // Without approximated pixels the table stays short: 3 exact colours and the transparent entry
    // make 4. Otherwise the filling puts the approximations at their global places, which the
    // indices already use.
    if (approximated) {
        entries.resize(FirstApproximation, qRgb(0, 0, 0));
        entries.insert(entries.end(), m_approximations.begin(), m_approximations.end());
    }
    return putImage(rect, Table(entries), indices);
}

// `indices` holds the rectangle row by row, and its values must lie inside the table in use:
// `local`, or the global one when that is empty.
bool GifEncoder::putImage(const QRect& rect, const std::optional<Table>& local,
                          const std::vector<uint8_t>& indices) {
    GraphicsControlBlock control{};
    // The picture stays after its time is up; the transparent pixels of the next frame rely on it.
    control.DisposalMode = DISPOSE_DO_NOT;
    control.UserInputFlag = false;
    control.DelayTime = m_delay;
    control.TransparentColor = Transparent;
    GifByteType extension[4];
    const size_t length = EGifGCBToExtension(&control, extension);
    const auto map =
        local
            ? local->map()
            : std::unique_ptr<ColorMapObject, void (*)(ColorMapObject*)>(nullptr, GifFreeMapObject);
    // The library keeps a copy of the last image's own table and forgets it without freeing it
    // when the next image has none.
    if (!local && m_gif->Image.ColorMap) {
        GifFreeMapObject(m_gif->Image.ColorMap);
        m_gif->Image.ColorMap = nullptr;
    }
    // The control block applies to the image that follows it, so it goes first.
    if (EGifPutExtension(m_gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension) ==
            GIF_ERROR ||
        EGifPutImageDesc(m_gif, rect.left(), rect.top(), rect.width(), rect.height(), false,
                         map.get()) == GIF_ERROR) {
        return failGif(m_gif->Error);
    }
    // giflib wants a pointer to non-const; the callers' vectors are not const themselves.
    auto* row = const_cast<GifPixelType*>(indices.data());
    for (int y = 0; y < rect.height(); ++y, row += rect.width()) {
        if (EGifPutLine(m_gif, row, rect.width()) == GIF_ERROR) {
            return failGif(m_gif->Error);
        }
    }
    return true;
}

bool GifEncoder::finish() {
    if (!m_gif) {
        return false;
    }
    if (m_frames == 0) {
        return fail(QStringLiteral("нет ни одного кадра"));
    }
    int code = 0;
    // Closing writes the GIF's end and frees the handle. The pointer is cleared before the result
    // is looked at, because failGif() leads to cancel(), which would close it a second time.
    const int closed = EGifCloseFile(m_gif, &code);
    m_gif = nullptr;
    if (closed == GIF_ERROR) {
        return failGif(code);
    }
    // As with every save: flush first, so that a disk that refuses the last bytes is noticed
    // before the file replaces the one that was there.
    errno = 0;
    if (!m_file.flush() || !m_file.commit()) {
        return fail(writeFailureText(errno));
    }
    return true;
}

// The order matters: closing the GIF still writes to the file, cancelWriting() then marks the file
// as given up, and commit() therefore drops the temporary file instead of putting it at the
// target. Calling this again, or after a successful finish(), changes nothing.
void GifEncoder::cancel() {
    close();
    m_file.cancelWriting();
    if (m_file.isOpen()) {
        m_file.commit();
    }
}

void GifEncoder::close() {
    if (m_gif) {
        EGifCloseFile(m_gif, nullptr);
        m_gif = nullptr;
    }
}
