set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)

add_compile_options(-Wall -Wextra -Wno-missing-field-initializers -Woverloaded-virtual -Wsuggest-override)
# With optimisation, GCC 12 takes the content of an empty std::optional for a variable that is read before it is set.
add_compile_options($<$<AND:$<CXX_COMPILER_ID:GNU>,$<CONFIG:Release>>:-Wno-maybe-uninitialized>)
add_compile_options(-fPIC -fno-semantic-interposition)
# Source file names that the code keeps (where an assertion failed) are relative to the checkout, so that an installed
# Kestrune names no folder of the machine it was built on.
add_compile_options(-fmacro-prefix-map=${PROJECT_SOURCE_DIR}/=)
add_compile_definitions(QT_NO_KEYWORDS QT_DISABLE_DEPRECATED_BEFORE=0x060400)
add_link_options(LINKER:--as-needed)

if(KESTRUNE_WARNINGS_AS_ERRORS)
    add_compile_options(-Werror)
endif()

if(KESTRUNE_SANITIZERS)
    add_compile_options(-fsanitize=${KESTRUNE_SANITIZERS} -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=${KESTRUNE_SANITIZERS})
endif()
# The thread sanitizer mistakes the clone that starts a QProcess for a fork; each program mends that for itself.
if(KESTRUNE_SANITIZERS MATCHES "thread")
    add_library(ThreadSanitizerClone OBJECT "${PROJECT_SOURCE_DIR}/Tests/Sanitizers/ThreadSanitizerClone.cpp")
    link_libraries("$<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:ThreadSanitizerClone>")
endif()

set(KESTRUNE_COMMON_HEADERS
    <algorithm> <array> <atomic> <chrono> <condition_variable> <functional> <map> <memory> <mutex> <optional> <ranges>
    <set> <span> <thread> <unordered_map> <variant> <vector>
    <QCoreApplication> <QDateTime> <QDir> <QFileInfo> <QHash> <QMap> <QPointer> <QRegularExpression> <QSet>
    <QStringList> <QTimeZone> <QUrl> <QVariant>)
set(KESTRUNE_WIDGET_HEADERS
    <QAction> <QApplication> <QBoxLayout> <QCheckBox> <QComboBox> <QDialog> <QLabel> <QLineEdit> <QMenu> <QMimeData>
    <QMouseEvent> <QPainter> <QPushButton> <QToolButton> <QTreeView> <QWidget>)
