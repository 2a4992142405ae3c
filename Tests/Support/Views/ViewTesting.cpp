#include "Tests/Support/Views/ViewTesting.h"

QT_BEGIN_NAMESPACE
void PrintTo(const QRect& rect, std::ostream* stream)
{
    *stream << rect.width() << 'x' << rect.height() << " at " << rect.x() << ',' << rect.y();
}
QT_END_NAMESPACE

namespace kestrune {

void showAndActivate(QWidget& window)
{
    window.show();
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window, 30'000));
}

} // namespace kestrune
