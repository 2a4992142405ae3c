/*
 * Runs both ends of named local sockets in one process and checks what arrives. Server keeps the
 * accepted connection, its messages and how it ended, filled in by handlers. The tests therefore
 * call waitUntil or deliverPending before they look at those records.
 */
#include "Platform/System/Locations.h"
#include "Platform/System/Sockets/SocketAddress.h"
#include "Platform/System/Sockets/SocketListener.h"
#include "Tests/Support/Testing.h"

#include <QDir>

#include <unistd.h>

using namespace kestrune;
using testing::ElementsAre;

namespace {

/// Listens, and records what its last connection brings.
struct Server {
    explicit Server(const QString& name)
    {
        // The handlers capture this, so a Server has to stay at the address where it was
        // constructed.
        listener = SocketListener::listen(name, [this](const auto& accepted) {
            connection = accepted;
            connection->start({ [this](const Value& message) { messages.append(message); },
                [this](const Error& error) { end = error; } });
        });
    }

    std::unique_ptr<SocketListener> listener;
    std::shared_ptr<SocketConnection> connection;
    QList<Value> messages;
    // Empty until the connection ends. It then holds an Error that is false after an orderly close
    // and true after a failure.
    std::optional<Error> end;
};

} // namespace

TEST(Sockets, CarryMessagesOfAnySizeInOrderAndThenTheEnd)
{
    // At 312 characters, with slashes and "..", the name could not serve unchanged as a file name
    // or a Unix socket path.
    Server server("../any text/" + QString(300, u'x'));
    auto client = SocketConnection::connectTo("../any text/" + QString(300, u'x'));
    ASSERT_TRUE(client);
    const QByteArray large(3'000'000, 'z');
    for (const Value& message : { Value("first"), Value(large), Value(), Value(Dictionary { { "n", 3 } }) })
        EXPECT_TRUE(client->send(message));

    ASSERT_TRUE(waitUntil([&] { return server.messages.size() == 4; }));
    EXPECT_TRUE(server.messages == (QList<Value> { "first", large, Value(), Dictionary { { "n", 3 } } }));
    EXPECT_EQ(server.connection->peerProcessId(), ::getpid());

    server.connection->send("reply");
    EXPECT_EQ(client->receive(), Value("reply"));
    // The deadline has already expired and no message is waiting, so receive reports a timeout.
    // The connection stays usable, as "last" shows.
    Error error;
    EXPECT_FALSE(client->receive(QDeadlineTimer(0), &error));
    EXPECT_EQ(error.code(), ETIMEDOUT);

    client->send("last");
    client.reset();
    server.connection->deliverPending();
    EXPECT_EQ(server.messages.last(), Value("last"));
    // An empty optional does not equal Error(), so this also proves that the end handler ran.
    EXPECT_EQ(server.end, Error());
}

TEST(Sockets, DeliverLaterMessagesToAnEventLoopInsideAHandler)
{
    std::shared_ptr<SocketConnection> accepted;
    QList<Value> finished;
    const auto listener = SocketListener::listen("nested", [&](const auto& connection) {
        accepted = connection;
        connection->start({ [&](const Value& message) {
            // The handler for 1 waits until finished has an entry, which only the handler for 2
            // can add meanwhile. Hence the order 2, 1.
            if (message == Value(1)) {
                EXPECT_TRUE(waitUntil([&] { return !finished.isEmpty(); }));
            }
            finished.append(message);
        } });
    });
    const auto client = SocketConnection::connectTo("nested");
    client->send(1);
    client->send(2);
    ASSERT_TRUE(waitUntil([&] { return finished.size() == 2; }));
    EXPECT_THAT(finished, ElementsAre(Value(2), Value(1)));
}

TEST(Sockets, EndAConnectionThatBringsAMalformedMessage)
{
    // The explicit sizes keep the zero bytes, where a plain C string would stop. "\11" is octal
    // for 9, yet only three bytes follow it.
    const QByteArray cases[] = { QByteArray("\xff\xff\xff\xff", 4), QByteArray("\0\0\0\4junk", 8),
        QByteArray("\0\0\0\0", 4), QByteArray("\0\0\0\11cut", 7) };
    for (const QByteArray& bytes : cases) {
        // Each round's server is destroyed before the next one listens on the same name.
        Server server("name");
        const int socket = SocketAddress("name").connect();
        ASSERT_EQ(::write(socket, bytes.constData(), bytes.size()), bytes.size());
        ::close(socket);
        ASSERT_TRUE(waitUntil([&] { return server.end.has_value(); }));
        EXPECT_TRUE(*server.end) << bytes.toHex().constData();
        EXPECT_TRUE(server.messages.isEmpty());
    }
}

TEST(Sockets, GiveANameToOneListenerAndTakeOverAnAbandonedOne)
{
    Error error;
    EXPECT_FALSE(SocketConnection::connectTo("name", &error));
    EXPECT_TRUE(error);

    ::close(SocketAddress("name").listen());
    // The raw socket closed above never belonged to a SocketListener, and what it leaves behind
    // must not block this one.
    Server server("name");
    ASSERT_TRUE(server.listener);
    EXPECT_FALSE(SocketListener::listen("name", {}, &error));
    EXPECT_EQ(error.code(), EADDRINUSE);
    // The refused second listener must leave the first one reachable.
    EXPECT_TRUE(SocketConnection::connectTo("name"));

    server.listener.reset();
    // On Unix, QDir::System includes sockets, so a leftover socket file would fail this.
    EXPECT_TRUE(QDir(Locations::path(Folder::Runtime)).isEmpty(QDir::System | QDir::Files));
}
