#pragma once

#include "Engine/Editor/Views/Header/KTPluginHeaderViewController.h"

namespace kestrune {

/// A header that is one line of text.
class KTSimpleStringPluginHeaderViewController : public KTPluginHeaderViewController {
public:
    explicit KTSimpleStringPluginHeaderViewController(QString headerViewString)
        : m_text(std::move(headerViewString)) { }

    const QString& headerViewString() const { return m_text; }

protected:
    std::unique_ptr<QWidget> loadView() override;

private:
    const QString m_text;
};

} // namespace kestrune
