/*
 * Answers port calls without touching a port: each override passes its name to record(), which
 * appends it to calls and returns the result preset for it. A test sets the result fields, runs
 * the code, then reads calls, count() or writes().
 */
#pragma once

#include "PortIo.h"

#include <vector>

// Keeps every call in memory, with results a test sets beforehand.
class RecordingPortIo : public PortIo {
public:
    struct Call {
        QString name;
        uint16_t address = 0;
        uint32_t value = 0;
        bool operator==(const Call&) const = default;
    };

    bool InitializeWinIo() override {
        return record({QStringLiteral("InitializeWinIo")}, initializeResult);
    }
    // Has no result field of its own and reports success each time.
    bool ShutdownWinIo() override { return record({QStringLiteral("ShutdownWinIo")}, true); }
    // The third argument is dropped, so writes that differ only in it compare equal.
    bool SetPortVal(uint16_t address, uint32_t value, uint8_t) override {
        return record({QStringLiteral("SetPortVal"), address, value}, writeResult);
    }
    bool InstallWinIoDriver(const QString&, bool) override {
        return record({QStringLiteral("InstallWinIoDriver")}, installResult);
    }
    bool RemoveWinIoDriver() override {
        return record({QStringLiteral("RemoveWinIoDriver")}, removeResult);
    }

    // The writes only, as (address, value) pairs in call order.
    std::vector<std::pair<uint16_t, uint8_t>> writes() const {
        std::vector<std::pair<uint16_t, uint8_t>> out;
        for (const Call& c : calls) {
            if (c.name == QLatin1String("SetPortVal")) {
                // Keeps the low byte only: a value of 0x1FF comes out as 0xFF, while calls still
                // holds it whole.
                out.emplace_back(c.address, static_cast<uint8_t>(c.value));
            }
        }
        return out;
    }
    int count(const QString& name) const {
        int n = 0;
        for (const Call& c : calls) {
            n += c.name == name;
        }
        return n;
    }

    std::vector<Call> calls;
    bool initializeResult = true;
    bool writeResult = true;
    bool installResult = true;
    bool removeResult = true;

private:
    bool record(Call call, bool result) {
        calls.push_back(std::move(call));
        return result;
    }
};
