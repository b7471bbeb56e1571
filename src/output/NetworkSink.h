#pragma once

#include "DmxUniverse.h"
#include "HostLookUp.h"
#include "Ipv4Address.h"
#include "NetworkSettings.h"
#include "OutputSink.h"
#include "UniqueFd.h"

#include <QByteArray>

#include <cstdint>
#include <memory>
#include <stop_token>

#include <netinet/in.h>

// Everything a network sink is told when it is made.
struct NetworkOutput {
    NetworkSettings settings;
    QByteArray cid;
    DmxLevels levels = DmxLevels::Sixteen;
    uint16_t port = 0; // 0: the protocol's standard port
    // Refuses every destination that is not this machine, so that a check of the program can
    // never reach a real network.
    bool loopbackOnly = false;
    // How a host name becomes addresses; checks answer for the network's name service.
    HostLookUp lookUp = &lookUpHost;
    // A stop asked for here ends a look-up's wait at once, so that stopping a run that is still
    // looking for its node never waits on the name server.
    std::stop_token stop;
    // With a synchronisation universe, whether the sink sends its synchronisation after each of
    // its own frames; false when it plays beside others that share one (syncPlace, sendSync).
    bool syncsItself = true;
};

// The program's own network output for a project type, from the settings and the identity kept
// for this user. LUMIVOR_DMX_PORT names another destination port, and LUMIVOR_DMX_LOOPBACK_ONLY=1
// holds the output to this machine, for checks that run the program as a user does.
NetworkOutput networkOutput(const NetworkSettings& settings, const QByteArray& cid,
                            uint8_t projectType);

// DMX over UDP: one packet of the whole universe per frame, to one node or to a multicast group.
// The socket is made in open(), on the output thread, and goes in close().
class NetworkSink : public OutputSink {
public:
    explicit NetworkSink(NetworkOutput output);
    // The stop steps need the protocol's packets, so each protocol's destructor closes the sink.
    ~NetworkSink() override;

    bool open() override;
    bool send(const FrameValues& values) override;
    // A dark frame, then the protocol's farewell packets.
    void close() override;
    // Receivers drop a source after 2.5 s of silence; a refresh within a second keeps well clear.
    int keepAliveMs() const override { return 800; }
    uint64_t syncPlace() const override;
    bool sendSync(uint8_t sequence) override;

    const Ipv4Address& destination() const { return m_destination; }

protected:
    // The packet of the next frame: every packet takes the next sequence number. The sink keeps
    // it and writes each frame into it, so that sending allocates nothing.
    virtual const QByteArray& packet(const DmxSlots& dmx, bool terminated) = 0;
    // Where the packets go when no host is named; a null address when a host is required.
    virtual Ipv4Address defaultDestination() const = 0;
    virtual QString hostMissingText() const = 0;
    virtual uint16_t standardPort() const = 0;
    virtual int farewellPackets() const { return 0; }
    // The synchronisation packet numbered `sequence`, or none; the sink keeps it, as the frames'.
    virtual const QByteArray* syncPacket(uint8_t /*sequence*/) { return nullptr; }
    // Where it goes when no host is named (with a host it goes to the host).
    virtual Ipv4Address syncGroup() const { return {}; }

    const NetworkOutput m_output;

private:
    bool resolve();
    bool sendPacket(const QByteArray& packet, const sockaddr_in& to);
    bool sendFrame(const QByteArray& packet);

    UniqueFd m_socket;
    Ipv4Address m_destination;
    uint16_t m_port = 0;
    sockaddr_in m_to{}; // the destination as the system takes it, made once at the opening
    sockaddr_in m_syncTo{};
    uint8_t m_syncSequence = 0; // of the synchronisation the sink sends itself
};

// ANSI E1.31 (streaming ACN) to a named node, or to the universe's multicast group.
class E131Sink : public NetworkSink {
public:
    using NetworkSink::NetworkSink;
    ~E131Sink() override { close(); }

protected:
    const QByteArray& packet(const DmxSlots& dmx, bool terminated) override;
    Ipv4Address defaultDestination() const override;
    QString hostMissingText() const override { return {}; }
    uint16_t standardPort() const override;
    // Three packets marked "stream terminated", so that receivers let go at once.
    int farewellPackets() const override { return 3; }
    const QByteArray* syncPacket(uint8_t sequence) override;
    Ipv4Address syncGroup() const override;

private:
    uint8_t m_sequence = 0;
    QByteArray m_packet;
    QByteArray m_syncPacket;
};

// Art-Net ArtDmx, to one node only.
class ArtNetSink : public NetworkSink {
public:
    using NetworkSink::NetworkSink;
    ~ArtNetSink() override { close(); }

protected:
    const QByteArray& packet(const DmxSlots& dmx, bool terminated) override;
    Ipv4Address defaultDestination() const override { return {}; }
    QString hostMissingText() const override;
    uint16_t standardPort() const override;

private:
    uint8_t m_sequence = 1;
    QByteArray m_packet;
};

std::unique_ptr<NetworkSink> makeNetworkSink(NetworkOutput output);
