// Feeds arbitrary bytes to the schedule reader. A refusal must say why; a schedule it accepts must
// keep its fields in range and read back to the same file it writes.
#include "ScheduleFile.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QString error;
    const std::optional<Schedule> schedule = decodeSchedule(bytes, QStringLiteral("/s"), &error);
    if (!schedule) {
        if (error.isEmpty()) {
            std::abort();
        }
        return 0;
    }
    for (const ScheduleEntry& e : schedule->entries) {
        if (e.days == 0 || e.days > 0x7F || e.passes < 0 || e.passes > 255 || !e.from.isValid() ||
            !e.to.isValid() || (e.project.isEmpty() == e.shows.isEmpty()) || e.pauseS < 0 ||
            (e.followsSun() && !schedule->place)) {
            std::abort();
        }
    }
    const QByteArray written = encodeSchedule(*schedule);
    QString again;
    const std::optional<Schedule> reread = decodeSchedule(written, QStringLiteral("/s"), &again);
    if (!reread || encodeSchedule(*reread) != written) {
        std::abort();
    }
    return 0;
}
