#pragma once

#include "Engine/Actions/KTAction.h"
#include "Engine/Actions/KTActionViews.h"

namespace kestrune {

/// An action that comes from a bundle on disk, and the class that authors of actions derive from.
///
/// It has parameters, and a view for them that is loaded from the bundle's main form when first asked for. Before each
/// run it makes the run-time parameters, in which variables' tokens are replaced by their values.
class KTBundleAction : public KTAction {
public:
    /// In place of `initWithDefinition`: takes the definition that the loader builds from the bundle.
    virtual void initWithBundle(const std::shared_ptr<Bundle>& bundle);
    /// Also finds the bundle, unless one has been set, and gives the action parameters and parameter properties of its
    /// own.
    void initWithDefinition(const Dictionary& entries, bool fromArchive) override;
    /// A hook for hosts; the library never calls it.
    virtual void awakeFromBundle() { }
    /// The copy has a new UUID, and the same bundle and runner.
    std::shared_ptr<KTAction> copy() const override;
    /// Adds the entries to the definition, and their parameters to the present ones.
    void loadPropertyList(const Dictionary& propertyList);

    /// An archive keeps the definition, and decoding hands that to the loader, which assesses the bundle.
    QString archiveName() const override { return "KTBundleAction"; }
    Value archivedState() const override;
    static Value fromArchivedState(const Value& state);

    std::shared_ptr<Bundle> bundle() const override;
    void setBundle(std::shared_ptr<Bundle> bundle);
    void setBundlePath(const QString& path);
    void setBundleIdentifier(const std::optional<QString>& identifier);
    bool validate() const { return bundle() != nullptr; }
    /// With the user's comment, in parentheses.
    QString name() const override;
    /// The version that the action was saved with, or else the bundle's.
    QString version() const override;
    QString bundleVersion() const override;
    QString iconPath() const override;
    void setDisabled(bool isDisabled) override;

    // Parameters. The getters answer the dictionary itself, and the setters keep a deep copy.

    /// The run-time parameters while the action runs, else the stored ones.
    Dictionary parameters() const override;
    void setParameters(const Dictionary& parameters) override;
    Dictionary runtimeParameters() const override;
    void setRuntimeParameters(const std::optional<Dictionary>& parameters) override;
    std::optional<Dictionary> createRuntimeParameters() override;
    /// Replaces the tokens of the workflow's variables in a string, or in the strings of an array.
    Value evaluateParameterValue(const Value& value) const;
    /// Whether a token field or a pop-up of the action refers to a variable.
    bool containsVariables() const;
    /// Hands the input, the output and the parameters to the variables that are bound to them.
    void assignBindingsToVariables() override;

    // The view. On the main thread.

    /// Null without a form, and without the views library.
    QWidget* view() const override;
    bool hasView() const override { return view() != nullptr; }
    bool isViewLoaded() const override { return m_view != nullptr; }
    /// The view, if it has been loaded.
    QWidget* _view() const;
    void setView(std::unique_ptr<KTActionSettingsView> view);
    /// Wires a view that the action's author built in code, and every widget in it, as the controls of a form are
    /// wired: they show the parameters and variables that their dynamic properties ("bindValue" and the others)
    /// name, and write them back; a button's "scriptName" runs that script of the bundle, which is looked up in and
    /// kept in the scripts; and each `KTParameterControl` among the widgets inside is handed the action. Wire a view
    /// once, after its widgets have been made. Does nothing without the views library.
    void _postLoadView(QWidget& view, KTViewScripts& scripts);
    /// The path of the bundle's main form, or the empty string.
    QString nibPath() const;
    bool _hasNib() const { return isViewLoaded() || !nibPath().isEmpty(); }
    QString actionViewClassName() const override { return "KTBundleActionView"; }
    /// Does nothing unless the view is in a box.
    void _updateParameters() override;
    /// Discards the view.
    void _closed() override;

protected:
    /// Loads the main form. An action that builds its controls itself, or keeps pointers to them, overrides this.
    virtual std::unique_ptr<KTActionSettingsView> createView();
    /// The box that the view is in, or null.
    KTActionBox* enclosingActionView() const;

    /// Shows the show-when-run panel if the user asked for it, and makes the run-time parameters.
    bool prepareToRun() override;
    QString savedVersion() const override;

private:
    Dictionary storedParameters() const;
    Value runtimeValue(const QString& key, Value value) const;
    Value evaluatePath(const Value& value) const;
    bool runActionPanel();

    mutable std::mutex m_bundleMutex;
    std::shared_ptr<Bundle> m_bundle;
    std::unique_ptr<KTActionSettingsView> m_view;
    bool m_isLoadingView = false;
};

} // namespace kestrune
