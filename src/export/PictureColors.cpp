/*
 * Reduces an image's colours to a small palette and maps colours onto a palette. The image becomes
 * a histogram of distinct opaque colours, which is returned as it stands if it fits; otherwise
 * boxes, each a contiguous run of the one shared entry vector, are split until there are enough,
 * and each box gives its mean. The lookup is separate: it searches its own palette linearly and
 * caches the answers.
 */
#include "PictureColors.h"

#include <algorithm>
#include <array>
#include <limits>

namespace {

struct Entry {
    QRgb color;
    int pixels;
};

int component(QRgb color, int axis) {
    return axis == 0 ? qRed(color) : axis == 1 ? qGreen(color) : qBlue(color);
}

// A run of entries of one box of the median cut.
struct Box {
    size_t begin;
    size_t end;
    int widestAxis = 0;
    int range = 0;
    long long pixels = 0;
};

// Scans entries begin to end - 1 for the pixel total and the channel with the largest spread. On a
// tie the earlier channel wins, red before green before blue, because only a strictly larger
// spread replaces it.
Box measured(const std::vector<Entry>& entries, size_t begin, size_t end) {
    Box box{begin, end};
    std::array<int, 3> low{255, 255, 255};
    std::array<int, 3> high{0, 0, 0};
    for (size_t i = begin; i < end; ++i) {
        for (int axis = 0; axis < 3; ++axis) {
            low[axis] = std::min(low[axis], component(entries[i].color, axis));
            high[axis] = std::max(high[axis], component(entries[i].color, axis));
        }
        box.pixels += entries[i].pixels;
    }
    for (int axis = 0; axis < 3; ++axis) {
        if (high[axis] - low[axis] > box.range) {
            box.range = high[axis] - low[axis];
            box.widestAxis = axis;
        }
    }
    return box;
}

QRgb meanOf(const std::vector<Entry>& entries, const Box& box) {
    std::array<long long, 3> sum{};
    for (size_t i = box.begin; i < box.end; ++i) {
        for (int axis = 0; axis < 3; ++axis) {
            sum[axis] +=
                static_cast<long long>(component(entries[i].color, axis)) * entries[i].pixels;
        }
    }
    // Adding half the divisor rounds to the nearest value: one pixel of 10 and one of 13 give (23
    // + 1) / 2 = 12. The box must hold at least one pixel, or this divides by zero.
    const auto mean = [&](int axis) {
        return static_cast<int>((sum[axis] + box.pixels / 2) / box.pixels);
    };
    return qRgb(mean(0), mean(1), mean(2));
}

} // namespace

std::vector<QRgb> approximateColors(const QImage& image, const std::vector<QRgb>& exclude,
                                    int count) {
    const QImage pixels = image.convertToFormat(QImage::Format_RGB32);
    std::unordered_map<QRgb, int> histogram;
    for (int y = 0; y < pixels.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        for (int x = 0; x < pixels.width(); ++x) {
            // The alpha byte is forced to 255 so that it cannot split one colour into several
            // keys. Colours in `exclude` must therefore be opaque too, or they match nothing here.
            ++histogram[line[x] | 0xFF000000u];
        }
    }
    std::vector<Entry> entries;
    for (const auto& [color, n] : histogram) {
        if (std::find(exclude.begin(), exclude.end(), color) == exclude.end()) {
            entries.push_back({color, n});
        }
    }
    // The most frequent first, and a fixed order among equals, so that a picture always gives
    // the same palette.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return a.pixels != b.pixels ? a.pixels > b.pixels : a.color < b.color;
    });
    std::vector<QRgb> palette;
    // The result is not padded up to `count`, and it is empty when every colour is excluded.
    if (static_cast<int>(entries.size()) <= count) {
        for (const Entry& e : entries) {
            palette.push_back(e.color);
        }
        return palette;
    }

    std::vector<Box> boxes{measured(entries, 0, entries.size())};
    while (static_cast<int>(boxes.size()) < count) {
        // Split the box whose colours spread the most, weighted by how much of the picture it
        // covers, at the median pixel along its widest axis.
        auto widest = std::max_element(boxes.begin(), boxes.end(), [](const Box& a, const Box& b) {
            return a.range * a.pixels < b.range * b.pixels;
        });
        if (widest->range == 0) {
            break;
        }
        // A copy, because the element is overwritten with the left half before the old end is
        // needed for the right half.
        const Box box = *widest;
        const int axis = box.widestAxis;
        // Only this box's own run is reordered, so the index ranges of the other boxes stay valid.
        std::sort(entries.begin() + static_cast<std::ptrdiff_t>(box.begin),
                  entries.begin() + static_cast<std::ptrdiff_t>(box.end),
                  [axis](const Entry& a, const Entry& b) {
                      return component(a.color, axis) < component(b.color, axis);
                  });
        // Entries go left while their sum stays within half the pixels: counts 5, 3, 2 give a half
        // of 5, so the cut falls after the first. Stopping at the last entry leaves the right box
        // at least one.
        long long seen = 0;
        size_t cut = box.begin;
        while (cut < box.end - 1 && seen + entries[cut].pixels <= box.pixels / 2) {
            seen += entries[cut].pixels;
            ++cut;
        }
        // When the first entry alone exceeds half, say 9 pixels of 10, the cut has not moved; this
        // keeps the left box from being empty.
        cut = std::max(cut, box.begin + 1);
        *widest = measured(entries, box.begin, cut);
        // Appending may reallocate the vector and invalidate `widest`, so the left half has to be
        // stored first.
        boxes.push_back(measured(entries, cut, box.end));
    }
    for (const Box& box : boxes) {
        palette.push_back(meanOf(entries, box));
    }
    return palette;
}

int NearestColor::indexOf(QRgb color) {
    const auto known = m_known.find(color);
    if (known != m_known.end()) {
        return known->second;
    }
    int best = 0;
    int bestDistance = std::numeric_limits<int>::max();
    // Squared RGB distance is at most 3 * 255 * 255 = 195075, which fits an int. Equal distances
    // keep the lowest index.
    for (size_t i = 0; i < m_palette.size(); ++i) {
        const int dr = qRed(color) - qRed(m_palette[i]);
        const int dg = qGreen(color) - qGreen(m_palette[i]);
        const int db = qBlue(color) - qBlue(m_palette[i]);
        const int distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = static_cast<int>(i);
        }
    }
    m_known.emplace(color, best);
    return best;
}
