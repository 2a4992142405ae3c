// What any program that uses Qt Core pays to start and to end.

#include <QCoreApplication>

int main(int argc, char* argv[])
{
    const QCoreApplication application(argc, argv);
}
