/*
 * Presents a bit mask of file labels as a row of round swatches that can be switched on and off
 * one by one. The slider's value is the only state: a toggled swatch changes one bit of it, and
 * each change of the value sets the swatches again. Both directions end in the same state, which
 * is what stops them from calling each other forever.
 */
#include "Engine/PredicateEditorSupport/Views/KTLabelView.h"

#include "Engine/Core/KTFramework.h"
#include "Platform/Widgets/Form.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPainter>

namespace kestrune {
namespace {

// The position is the label's number and decides its bit, so reordering the entries would change
// the meaning of stored sets. Yellow, at position 3, has the bit 8.
constexpr struct {
    const char* name;
    QRgb color;
} labels[] = {
    { "No label", 0 },
    { "Red", 0xFFE5484D },
    { "Orange", 0xFFF08A24 },
    { "Yellow", 0xFFEAC620 },
    { "Green", 0xFF46A758 },
    { "Blue", 0xFF3B8EEA },
    { "Purple", 0xFF9D5BD2 },
    { "Gray", 0xFF8F9299 },
};

class Swatch : public QAbstractButton {
public:
    Swatch(const QString& name, QRgb color, QWidget* parent) : QAbstractButton(parent), m_color(QColor::fromRgba(color))
    {
        setCheckable(true);
        setToolTip(name);
        setAccessibleName(name);
        setFixedSize(24, 24);
        // A click doesn't take the focus; only the Tab key brings it here.
        setFocusPolicy(Qt::TabFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setOpacity(isEnabled() ? 1 : 0.5);
        // The floating-point rectangle has its center at 12, 12. QRect::center() would round to
        // 11, 11 and set the circles off center.
        const QPointF center = QRectF(rect()).center();
        const QColor ink = palette().color(QPalette::WindowText);
        if (hasFocus()) {
            painter.setPen(QPen(palette().color(QPalette::Highlight), 1));
            painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
        }
        // The focus frame and this ring are drawn before a brush is set, so both stay hollow.
        if (isChecked()) {
            painter.setPen(QPen(ink, 2));
            painter.drawEllipse(center, 10, 10);
        }
        painter.setPen(m_color.alpha() == 0 ? ink : m_color.darker(125));
        painter.setBrush(m_color);
        painter.drawEllipse(center, 6.5, 6.5);
        // A fully transparent color marks "No label", which is drawn as an outline with a diagonal
        // stroke.
        if (m_color.alpha() == 0)
            painter.drawLine(center + QPointF(-4.5, 4.5), center + QPointF(4.5, -4.5));
    }

private:
    const QColor m_color;
};

} // namespace

KTLabelView::KTLabelView(QWidget* parent) : QAbstractSlider(parent), m_swatches(new QButtonGroup(this))
{
    // A button group is exclusive by default, which would allow just one label at a time.
    m_swatches->setExclusive(false);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins({});
    layout->setSpacing(2);
    // The group's id of a swatch is its bit: 1, 2, 4 and so on up to 128.
    for (int bit = 1; const auto& [name, color] : labels) {
        auto* swatch = new Swatch(KTLocalized(name), color, this);
        m_swatches->addButton(swatch, bit);
        layout->addWidget(swatch);
        bit <<= 1;
    }
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Stored sets may have two more bits, which are kept.
    setRange(0, 1023);
    // Changes one bit and leaves the others alone. Choosing Red when the value is 768 gives 770,
    // so the two upper bits survive.
    connect(m_swatches, &QButtonGroup::idToggled, this,
        [this](int bit, bool isChosen) { setValue(isChosen ? value() | bit : value() & ~bit); });
}

void KTLabelView::sliderChange(SliderChange)
{
    // setChecked emits idToggled when the state changes, but the bit is already right in value()
    // by then, so setValue gets the same number and stops there.
    for (QAbstractButton* swatch : m_swatches->buttons())
        swatch->setChecked(value() & m_swatches->id(swatch));
}

REGISTER_FORM_CLASS(KTLabelView)

} // namespace kestrune
