#pragma once

class QDBusConnection;

// What the desktop's RealtimeKit daemon grants over the system bus to a user whose own limits
// grant nothing: the daemon changes the calling thread's scheduling for it. Both calls block for
// at most a second; a bus without the daemon, or a daemon that refuses, leaves the thread as it
// was.

// A round-robin real-time priority of at most `wanted` (the daemon's own limit may be lower);
// the priority granted, or 0. The daemon hands it out only to a process whose real-time CPU time
// is bounded for good, so the hard limit of the process's RLIMIT_RTTIME is lowered to the
// daemon's bound first (a thread that blocks for every frame never comes near it).
int realtimeKitPriority(const QDBusConnection& bus, int wanted);

// A nice value below 0, as low as `wanted` (or the daemon's own limit); the value granted, or 0.
int realtimeKitNice(const QDBusConnection& bus, int wanted);
