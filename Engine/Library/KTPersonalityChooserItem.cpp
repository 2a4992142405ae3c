/*
 * Presents a workflow kind as a tile by forwarding each question to it, so that the texts and
 * measures are the kind's current ones. Only the image is kept here.
 */
#include "Engine/Library/KTPersonalityChooserItem.h"

#include "Engine/Workflow/Kinds/KTWorkflowPersonality.h"
#include "Platform/Objects/Format.h"

namespace kestrune {

// Holds a plain reference, since the kind owns the item: a shared pointer back would keep both
// alive for good.
KTPersonalityChooserItem::KTPersonalityChooserItem(KTWorkflowPersonality& personality) : m_personality(personality) { }

std::shared_ptr<KTWorkflowPersonality> KTPersonalityChooserItem::workflowPersonality() const
{
    return sharedFrom(&m_personality);
}

Image KTPersonalityChooserItem::imageRepresentation()
{
    // The first answer is kept until setImage replaces it. Setting a null image brings back the
    // kind's own on the next call.
    if (!m_image)
        m_image = m_personality.imageRepresentation();
    return m_image;
}

QString KTPersonalityChooserItem::imageTitle() const
{
    return m_personality.displayLabel();
}

QString KTPersonalityChooserItem::templateDescription() const
{
    return m_personality.templateDescription();
}

double KTPersonalityChooserItem::imageDimension() const
{
    return m_personality.templateImageDimension();
}

QSizeF KTPersonalityChooserItem::imageInset() const
{
    return m_personality.templateImageInset();
}

QString KTPersonalityChooserItem::description() const
{
    return formatString("%@ - imageTitle:%@", Object::description(), imageTitle());
}

} // namespace kestrune
