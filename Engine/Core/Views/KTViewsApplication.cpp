// The views library's side of `KTViewsLibrary`.

#include "Engine/Core/KTViewsLibrary.h"

#include <QApplication>

extern "C" kestrune::KTViewsLibrary::ApplicationFactory KTCreateViewsApplication;

/// Null when the display that the environment names cannot be reached.
QCoreApplication* KTCreateViewsApplication(char* programName)
{
    // Qt aborts when none of the platforms works, so the list ends in one that always does.
    static QByteArray platforms = qgetenv("QT_QPA_PLATFORM");
    if (platforms.isEmpty())
        platforms = qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ? "xcb" : "wayland;xcb";
    platforms += ";offscreen";
    static char option[] = "-platform";
    static char* arguments[] = { programName, option, platforms.data(), nullptr };
    static int count = 3;

    // What Qt says of each platform that it tries would end up among the messages of the run.
    const QtMessageHandler usual = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    auto application = std::make_unique<QApplication>(count, arguments);
    qInstallMessageHandler(usual);

    if (QApplication::platformName() == "offscreen")
        return nullptr;
    QApplication::setQuitOnLastWindowClosed(false);
    return application.release();
}
