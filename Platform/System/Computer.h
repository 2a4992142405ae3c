#pragma once

#include <QString>

#include <chrono>

/// What the system says of this computer and of the user's account. A text is empty when the system has none. Nothing
/// here asks the network. Safe on any thread.
namespace kestrune::Computer {

QString hostName();
/// The name that the owner gave the computer, else the host name without its domain.
QString name();
/// The distribution and the kernel, as "Debian GNU/Linux 12 (bookworm), Linux 6.1.0".
QString operatingSystemVersion();
/// The IPv4 address of the first interface that is connected and is not the loopback.
QString ipAddress();
/// Time asleep counts too.
std::chrono::seconds uptime();

QString userName();
/// The user name, for an account that gives no other.
QString fullUserName();

} // namespace kestrune::Computer
