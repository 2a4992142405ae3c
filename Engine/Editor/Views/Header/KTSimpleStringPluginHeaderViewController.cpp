/*
 * Shows its fixed text as a single small-font label.
 */
#include "Engine/Editor/Views/Header/KTSimpleStringPluginHeaderViewController.h"

#include "Engine/Editor/Views/Controls/KTEditorLook.h"

#include <QLabel>

namespace kestrune {

std::unique_ptr<QWidget> KTSimpleStringPluginHeaderViewController::loadView()
{
    auto label = std::make_unique<QLabel>(m_text);
    // Markup in the text appears literally instead of being interpreted.
    label->setTextFormat(Qt::PlainText);
    label->setFont(KTSmallFont(label->font()));
    return label;
}

} // namespace kestrune
