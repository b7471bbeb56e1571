#pragma once

#include "Prompts.h"

#include <QString>
#include <QStringList>

#include <optional>

struct MainModule;

// The effects manager's list over the shared arrays: adding with the limit and the type check,
// removing with the later slots moved down.
class ManagerList {
public:
    explicit ManagerList(MainModule& state) : m_state(state) {}

    // Why an effect file was not added, as the message the manager shows.
    struct Refusal {
        QString text;
        Prompts::Icon icon;
    };

    // Why the effect at `path` may not become the new last entry, or nothing when it may. The
    // limit is checked first, then the file is read and its type checked against the project.
    std::optional<Refusal> refusal(const QString& path) const;
    // Whether list line `line` (from 0) holds an entry.
    bool holds(int line) const;
    // Removes the entry shown on list line `line` (from 0); a line outside the list does nothing.
    bool remove(int line);
    // Puts an entry on list line `line`, the later ones moving down; the list has room for it
    // and the file was admitted (refusal() said nothing) when it was first added.
    void insert(int line, const QString& path);

    // The names the list shows, in list order.
    QStringList names() const;

private:
    MainModule& m_state;
};
