#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

// The system registry the about box looks in to find the system-information tool. Linux has no
// registry, so the program's own implementation finds nothing; tests pass one that holds values.
class Registry {
public:
    enum Root : uint32_t { LocalMachine = 0x80000002 };
    static constexpr uint32_t StringType = 1;
    static constexpr uint32_t OpenAccessMask = 0x2003F;

    virtual ~Registry() = default;
    virtual bool openKey(Root root, const QString& keyPath, uint32_t accessMask) = 0;
    // Reads a value of the open key into at most `capacity` bytes, with its type.
    virtual bool queryValue(const QString& valueName, int capacity, QByteArray* data,
                            uint32_t* type) = 0;
    virtual void closeKey() = 0;
};

class NoRegistry : public Registry {
public:
    bool openKey(Root, const QString&, uint32_t) override { return false; }
    bool queryValue(const QString&, int, QByteArray*, uint32_t*) override { return false; }
    void closeKey() override {}
};

// One registry string value. A trailing NUL is dropped; a value that is no string counts as not
// found, since every caller expects a path.
bool GetKeyValue(Registry& registry, Registry::Root root, const QString& keyPath,
                 const QString& valueName, QString* text);
