#include "Engine/Editor/Views/Controls/KTEditorLook.h"

#include "Engine/Actions/Registry/KTImageRegistry.h"
#include "Platform/Widgets/ImageDrawing.h"

#include <QToolButton>

namespace kestrune {

QColor KTBlendColors(const QColor& background, const QColor& foreground, qreal fraction)
{
    const auto blend = [fraction](float from, float to) { return std::lerp(from, to, float(fraction)); };
    return QColor::fromRgbF(blend(background.redF(), foreground.redF()),
        blend(background.greenF(), foreground.greenF()), blend(background.blueF(), foreground.blueF()));
}

QColor KTPanelColor(const QPalette& palette)
{
    const QColor window = palette.color(QPalette::Window);
    const QColor base = palette.color(QPalette::Base);
    const bool isLight = base.lightness() > palette.color(QPalette::Text).lightness();
    return isLight ? base : KTBlendColors(window, palette.color(QPalette::WindowText), 0.06);
}

QFont KTSmallFont(QFont font)
{
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * 0.9);
    return font;
}

Image KTEditorImage(const QString& name)
{
    return KTImageRegistry::sharedImageRegistry().imageFromFrameworkNamed(name, "tiff", KTImageSize::Natural);
}

QToolButton* KTCreateIconButton(const QString& imageName, const QString& label, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::TabFocus);
    button->setIcon(iconFor(KTEditorImage(imageName)));
    button->setIconSize({ 16, 16 });
    button->setToolTip(label);
    button->setAccessibleName(label);
    return button;
}

} // namespace kestrune
