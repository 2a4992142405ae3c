// The editor. Its arguments are the documents to open.

#include "Hosts/Editor/EditorApplication.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    // Qt weighs each widget that it draws against every sibling above it and each of theirs, and a workflow view has
    // a box for each action among its children: with thousands of actions that weighing cost more than the drawing.
    // Without it Qt draws what opaque boxes would have covered, which for boxes that overlap by their tabs is little.
    if (!qEnvironmentVariableIsSet("QT_NO_SUBTRACTOPAQUESIBLINGS"))
        qputenv("QT_NO_SUBTRACTOPAQUESIBLINGS", "1");
    const QApplication application(argc, argv);
    kestrune::EditorApplication editor;
    return editor.start(QApplication::arguments().mid(1)) ? QApplication::exec() : EXIT_FAILURE;
}
