#pragma once

#include "Engine/Actions/KTBundleAction.h"

namespace kestrune {

/// Stands in a workflow for an action that could not be loaded, so that the document opens and loses nothing when it
/// is saved. It cannot run.
class KTPlaceholderAction : public KTBundleAction {
public:
    /// What the user can do about the loading error.
    enum class Remedy {
        None,
        /// Load the downloaded action.
        Load,
        /// Load it after confirming that an unidentified developer is trusted.
        LoadAfterApproval,
    };

    /// A placeholder with the name, the UUID and the parameters of a document's entry.
    static std::shared_ptr<KTPlaceholderAction> create(const Dictionary& entry, const Error& loadingError);

    Error loadingError() const { return m_loadingError; }
    void setLoadingError(const Error& error) { m_loadingError = error; }
    /// The entry as it was read.
    Dictionary actionDictionary() const { return m_actionDictionary; }
    void setActionDictionary(const Dictionary& entry) { m_actionDictionary = entry.deepCopy(); }
    Remedy remedy() const;

    /// Records the user's approval of the bundle, loads the action and puts it in the placeholder's place, enabled.
    /// When that fails the placeholder stays.
    std::shared_ptr<KTAction> reloadAction(Error* error = nullptr);
    static void setUserApprovedQuarantineFlag(const QString& bundlePath);

    /// Fails with the code of the loading error.
    Value runWithInput(const Value& input, Error* error) override;
    /// Writes the entry as it was read, and what the user has changed since.
    void writeToDictionary(Dictionary target) override;
    std::shared_ptr<KTAction> copy() const override;

protected:
    std::unique_ptr<KTActionSettingsView> createView() override;

private:
    Dictionary currentEntry() const;

    Error m_loadingError;
    Dictionary m_actionDictionary;
};

} // namespace kestrune
