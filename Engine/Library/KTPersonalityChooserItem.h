#pragma once

#include "Platform/System/Image.h"

#include <QSizeF>

namespace kestrune {

class KTWorkflowPersonality;

/// A kind's tile in the chooser for a new workflow. Made and owned by the kind. Main thread only.
class KTPersonalityChooserItem : public Object {
public:
    explicit KTPersonalityChooserItem(KTWorkflowPersonality& personality);

    std::shared_ptr<KTWorkflowPersonality> workflowPersonality() const;

    /// The kind's image, unless another was set.
    Image imageRepresentation();
    void setImage(const Image& image) { m_image = image; }
    QString imageTitle() const;
    QString templateDescription() const;
    double imageDimension() const;
    QSizeF imageInset() const;
    bool isSelectable() const { return true; }

    QString description() const override;

private:
    KTWorkflowPersonality& m_personality;
    Image m_image;
};

} // namespace kestrune
