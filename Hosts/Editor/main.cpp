// The editor. Its arguments are the documents to open.

#include "Hosts/Editor/EditorApplication.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    const QApplication application(argc, argv);
    kestrune::EditorApplication editor;
    return editor.start(QApplication::arguments().mid(1)) ? QApplication::exec() : EXIT_FAILURE;
}
