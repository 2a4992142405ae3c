/*
 * Asks the system anew at each call and keeps nothing in between. The two account names come from
 * one shared lookup in the user database. Where an answer is missing, a plainer one takes its
 * place: the pretty name gives way to the host name, the full user name to the short one, and that
 * to the environment.
 */
#include "Platform/System/Computer.h"

#include "Platform/System/Files.h"

#include <QProcess>
#include <QSysInfo>

#include <arpa/inet.h>
#include <ctime>
#include <ifaddrs.h>
#include <net/if.h>
#include <pwd.h>
#include <unistd.h>

namespace kestrune::Computer {

namespace {

// The member pointer chooses the field. Its text lies in `strings`, so it is copied into a QString
// before that buffer goes.
QString accountField(char* passwd::*field)
{
    passwd account {};
    passwd* found = nullptr;
    std::vector<char> strings(std::size_t(64) * 1024);
    ::getpwuid_r(::getuid(), &account, strings.data(), strings.size(), &found);
    return found ? QString::fromLocal8Bit(account.*field) : QString();
}

} // namespace

QString hostName()
{
    return QSysInfo::machineHostName();
}

QString name()
{
    const QString key = "PRETTY_HOSTNAME=";
    for (const QString& line : QString::fromUtf8(Files::read("/etc/machine-info").value_or("")).split(u'\n')) {
        // Splitting as a shell would takes the quotes off: "My Laptop" in quotes becomes My
        // Laptop. An unquoted value of several words is joined again.
        QString pretty = line.startsWith(key) ? QProcess::splitCommand(line.mid(key.size())).join(u' ') : "";
        if (!pretty.isEmpty())
            return pretty;
    }
    return hostName().section(u'.', 0, 0);
}

QString operatingSystemVersion()
{
    return QString("%1, Linux %2").arg(QSysInfo::prettyProductName(), QSysInfo::kernelVersion());
}

QString ipAddress()
{
    ifaddrs* first = nullptr;
    if (::getifaddrs(&first) != 0)
        return {};
    const std::unique_ptr<ifaddrs, void (*)(ifaddrs*)> list(first, ::freeifaddrs);
    for (const ifaddrs* entry = first; entry; entry = entry->ifa_next) {
        // Three flags are masked but only two expected, so an interface with the loopback flag
        // fails the comparison.
        const bool isConnected = (entry->ifa_flags & (IFF_UP | IFF_RUNNING | IFF_LOOPBACK)) == (IFF_UP | IFF_RUNNING);
        if (!isConnected || !entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET)
            continue;
        char text[INET_ADDRSTRLEN];
        return ::inet_ntop(
            AF_INET, &reinterpret_cast<const sockaddr_in*>(entry->ifa_addr)->sin_addr, text, sizeof text);
    }
    return {};
}

std::chrono::seconds uptime()
{
    timespec time {};
    ::clock_gettime(CLOCK_BOOTTIME, &time);
    return std::chrono::seconds(time.tv_sec);
}

QString userName()
{
    const QString name = accountField(&passwd::pw_name);
    return name.isEmpty() ? qEnvironmentVariable("USER") : name;
}

QString fullUserName()
{
    // The field holds several parts parted by commas, the full name first: "Ada,Room 5" gives
    // "Ada".
    const QString name = accountField(&passwd::pw_gecos).section(u',', 0, 0);
    return name.isEmpty() ? userName() : name;
}

} // namespace kestrune::Computer
