/*
 * Turns the messages of connected hosts into a tray icon, a menu and failure notifications. Each
 * connection has an entry in m_hosts, whose menu items exist only between the first message of a
 * run and its end. Handlers change the entries and then call update(), which derives the icon, its
 * tool tip, its visibility and the countdown to quitting from them.
 */
#include "Hosts/Monitor/RunMonitor.h"

#include "Engine/Core/KTFramework.h"
#include "Engine/Workflow/Running/KTLauncherMessages.h"
#include "Platform/System/Clock.h"
#include "Platform/System/Sockets/SocketConnection.h"

#include <QApplication>
#include <QPainter>

namespace kestrune {
namespace {

using namespace std::chrono_literals;

// Used both for the notification and for the timer that keeps the icon visible under it.
constexpr std::chrono::milliseconds notificationTime = 8s;
/// Runs often come in a row, and the next need not wait for a launch.
constexpr std::chrono::milliseconds idleTime = 10s;

QIcon progressIcon(double progress)
{
    QPixmap picture(64, 64);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);

    const QRectF ring(8, 8, 48, 48);
    constexpr int sixteenthsInCircle = 360 * 16;
    painter.setPen(QPen(QColor(128, 128, 128, 140), 9));
    painter.drawEllipse(ring);
    const QColor accent(0x3b, 0x8d, 0xe8);
    // The default cap would lengthen the arc at both ends and show more progress than there is.
    painter.setPen(QPen(accent, 9, Qt::SolidLine, Qt::FlatCap));
    // Qt counts angles in sixteenths of a degree, anticlockwise from three o'clock. A quarter
    // circle is therefore the top, and a negative span runs clockwise: 0.25 gives -1440, from
    // twelve to three o'clock.
    painter.drawArc(ring, sixteenthsInCircle / 4, -qRound(progress * sixteenthsInCircle));
    painter.setPen(Qt::NoPen);
    painter.setBrush(accent);
    painter.drawPolygon(QPolygon({ { 26, 22 }, { 43, 32 }, { 26, 42 } }));
    painter.end();
    return picture;
}

QString asMenuTitle(QString text)
{
    // Qt takes a single ampersand in a menu title as the mark of a shortcut key, so "R&D" has to
    // be passed as "R&&D".
    return text.replace('&', "&&");
}

} // namespace

RunMonitor::RunMonitor()
{
    m_icon.setContextMenu(&m_menu);
    QObject::connect(&m_icon, &QSystemTrayIcon::activated, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger)
            m_menu.popup(QCursor::pos());
    });
    // With no host yet, this starts the countdown, so a monitor that nobody connects to quits
    // after idleTime.
    update();
}

void RunMonitor::addHost(const std::shared_ptr<SocketConnection>& connection)
{
    const SocketConnection* key = connection.get();
    // The entry has to exist before the connection starts, because the message handler looks it up
    // with at(), which throws for a missing key.
    m_hosts[key].connection = connection;
    const auto closed = [this, key](const Error&) {
        m_hosts.erase(key);
        update();
    };
    connection->start({ [this, key](const Value& message) { handleMessage(m_hosts.at(key), message); }, closed });
    update();
}

void RunMonitor::handleMessage(Host& host, const Value& message)
{
    const Value event = message[KTLauncherKey::Event];
    const bool hasFailed = event == KTLauncherEvent::DidError;
    if (hasFailed || event == KTLauncherEvent::DidRun || event == KTLauncherEvent::DidStop)
        host = { host.connection };
    else if (event.isString())
        showRun(host, message);

    if (hasFailed)
        showFailure(message);
    update();
}

void RunMonitor::showRun(Host& host, const Value& message)
{
    const QString workflow = message[KTLauncherKey::WorkflowName].toString();
    if (!host.statusItem) {
        host.statusItem = std::make_unique<QAction>();
        host.statusItem->setEnabled(false);
        host.stopItem = std::make_unique<QAction>(asMenuTitle(KTLocalized("Stop \\U201C%@\\U201D", workflow)));
        QObject::connect(host.stopItem.get(), &QAction::triggered, [connection = host.connection] {
            connection->send(Dictionary { { KTLauncherKey::Event, KTLauncherEvent::Stop } });
        });
        m_menu.addActions({ host.statusItem.get(), host.stopItem.get() });
    }

    const double progress = message[KTLauncherKey::Progress].toReal();
    // Limits the value to 0 through 1, so 1.3 counts as 1; the comparison also turns NaN into 0.
    host.progress = progress > 0 ? std::min(progress, 1.0) : 0;
    const QString action = message[KTLauncherKey::ActionName].toString();
    const QString status
        = action.isEmpty() ? workflow : KTLocalized("%@: %@ (%d%%)", workflow, action, qRound(host.progress * 100));
    host.statusItem->setText(asMenuTitle(status));
    // The tool tip holds the text without doubled ampersands, and update() reads it from here for
    // the icon's own tool tip.
    host.statusItem->setToolTip(status);
}

void RunMonitor::showFailure(const Value& message)
{
    // Set before update(), which then shows the icon even if no workflow is running; the message
    // needs a visible icon.
    m_notificationTimeout = Clock::current()->callAfter(notificationTime, [this] {
        m_notificationTimeout.cancel();
        update();
    });
    update();
    m_icon.showMessage(message[KTLauncherKey::WorkflowName].toString(), message[KTLauncherKey::Failure].toString(),
        QSystemTrayIcon::Critical, static_cast<int>(notificationTime.count()));
}

void RunMonitor::update()
{
    QStringList statuses;
    double totalProgress = 0;
    for (const auto& [key, host] : m_hosts) {
        if (host.statusItem) {
            statuses.append(host.statusItem->toolTip());
            totalProgress += host.progress;
        }
    }
    // The ring shows the mean over the hosts that are running: 0.5 and 1.0 give 0.75. Idle hosts
    // do not count.
    m_icon.setIcon(progressIcon(statuses.isEmpty() ? 0 : totalProgress / static_cast<double>(statuses.size())));
    m_icon.setToolTip(statuses.join('\n'));
    m_icon.setVisible(!statuses.isEmpty() || m_notificationTimeout);
    if (statuses.isEmpty())
        m_menu.hide();

    // Each update without hosts starts the wait afresh, and one with a host replaces it by an
    // empty subscription.
    m_pendingQuit = m_hosts.empty() ? Clock::current()->callAfter(idleTime, &QApplication::quit) : Subscription();
}

} // namespace kestrune
