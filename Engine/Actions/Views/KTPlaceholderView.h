#pragma once

#include <QWidget>

#include <memory>

namespace kestrune {

class KTPlaceholderAction;

/// Says why an action could not be loaded, and offers to load it where the user's consent is all that is missing.
class KTPlaceholderView : public QWidget {
public:
    explicit KTPlaceholderView(const std::shared_ptr<KTPlaceholderAction>& placeholder);

private:
    /// Shows the folder of the keys that the user trusts, which is all the security settings there are.
    void openSecurityPref();
    void displayApproveActionSheet();
    void reloadAction();

    const std::weak_ptr<KTPlaceholderAction> m_placeholder;
};

} // namespace kestrune
