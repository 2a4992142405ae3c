#pragma once

#include <QPainterPath>

class QPainter;
class QPalette;

namespace kestrune {

/// The panel of an action's box, with the notch where input enters and the tab where output leaves. It can be drawn
/// without a box.
class KTActionShape {
public:
    /// Between the bounds and the panel, where the neighbours' tabs and the selection have room.
    static constexpr int HorizontalMargin = 8;
    static constexpr int VerticalMargin = 12;
    /// Half the width of the notch and of the tab.
    static constexpr int ConnectionRadius = 12;
    static constexpr int TabDepth = 10;

    struct Look {
        int headerHeight = 0;
        int footerHeight = 0;
        bool isCollapsed = false;
        bool isSelected = false;
        bool isDisabled = false;
        bool isPlaceholder = false;
    };

    KTActionShape(const QRect& bounds, bool showsInputConnection, bool showsOutputConnection);

    static QRect actionFrameForBounds(const QRect& bounds);

    const QRect& bounds() const { return m_bounds; }
    const QPainterPath& outlinePath() const { return m_outline; }
    /// The parts of the outline within that distance of the panel's top, and of its bottom.
    QPainterPath headerPath(int headerHeight) const;
    QPainterPath footerPath(int footerHeight) const;

    void draw(QPainter& painter, const QPalette& palette, const Look& look) const;

private:
    QRect m_bounds;
    QPainterPath m_outline;
};

} // namespace kestrune
