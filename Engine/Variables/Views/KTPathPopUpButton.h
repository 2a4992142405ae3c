#pragma once

#include "Engine/Variables/Views/KTVariablePopUpButton.h"
#include "Platform/Widgets/Binding.h"
#include "Platform/Widgets/Form.h"

#include <span>

namespace kestrune {

class Image;
struct FilePanel;

inline constexpr char KTPathBinding[] = "path";

// The keys of a path pop-up's configuration in an archive. The path, the further paths and the file types are not
// archived.
inline constexpr char KTCanChooseNewPaths[] = "KTCanChooseNewPaths";
inline constexpr char KTCanChooseExistingPaths[] = "KTCanChooseExistingPaths";
inline constexpr char KTCanChooseDirectories[] = "KTCanChooseDirectories";
inline constexpr char KTCanChooseFiles[] = "KTCanChooseFiles";
inline constexpr char KTShowStandardPaths[] = "KTShowStandardPaths";
inline constexpr char KTShowPathComponents[] = "KTShowPathComponents";
inline constexpr char KTDisplayPanelAsSheet[] = "KTDisplayPanelAsSheet";
inline constexpr char KTCanChooseApplications[] = "KTCanChooseApplications";
inline constexpr char KTShowPlaceholder[] = "KTShowPlaceholder";
/// A string; the others are booleans.
inline constexpr char KTPlaceholder[] = "KTPlaceholder";

/// The pop-up with which the user chooses a file, a folder or an application, or else a variable. Main thread only.
///
/// In a form its class is "KTPathPopUpButton", the properties below configure it, and "bindPath" names its parameter.
/// The setters leave the menu as it is: code that configures a pop-up ends with `_setupItems` or `setCustomPaths`.
class KTPathPopUpButton : public KTVariablePopUpButton, public Bindable, public FormAware {
    Q_OBJECT
    Q_PROPERTY(bool canChooseNewPaths READ canChooseNewPaths WRITE setCanChooseNewPaths)
    Q_PROPERTY(bool canChooseExistingPaths READ canChooseExistingPaths WRITE setCanChooseExistingPaths)
    Q_PROPERTY(bool canChooseDirectories READ canChooseDirectories WRITE setCanChooseDirectories)
    Q_PROPERTY(bool canChooseFiles READ canChooseFiles WRITE setCanChooseFiles)
    Q_PROPERTY(bool canChooseApplications READ canChooseApplications WRITE setCanChooseApplications)
    Q_PROPERTY(bool showStandardPaths READ showStandardPaths WRITE setShowStandardPaths)
    Q_PROPERTY(bool showPathComponents READ showPathComponents WRITE setShowPathComponents)
    Q_PROPERTY(bool displayPanelAsSheet READ displayPanelAsSheet WRITE setDisplayPanelAsSheet)
    Q_PROPERTY(bool showPlaceholder READ showPlaceholder WRITE setShowPlaceholder)
    Q_PROPERTY(QString placeholder READ placeholder WRITE setPlaceholder)
    Q_PROPERTY(QStringList allowedFileTypes READ allowedFileTypes WRITE setAllowedFileTypes)

public:
    enum Tag { PlaceholderTag = 1000, ListedPathTag, OtherTag, NewTag, CurrentPathTag };

    /// It offers the standard folders and "Other…", and takes the first folder as its path.
    explicit KTPathPopUpButton(QWidget* parent = nullptr);
    /// Configured by an archive that `encodeWithCoder` wrote; what it lacks keeps its default.
    explicit KTPathPopUpButton(const Dictionary& archive, QWidget* parent = nullptr);
    /// Adds the configuration to the archive.
    void encodeWithCoder(Dictionary& archive) const;

    /// With a tilde for the home folder. Empty while the placeholder or a variable is chosen.
    QString path() const { return m_path; }
    QString expandedPath() const;
    /// Also writes the binding. A variable's token is taken as the empty path.
    void setPath(const QString& path);

    bool canChooseNewPaths() const { return m_canChooseNewPaths; }
    void setCanChooseNewPaths(bool can) { m_canChooseNewPaths = can; }
    bool canChooseExistingPaths() const { return m_canChooseExistingPaths; }
    void setCanChooseExistingPaths(bool can) { m_canChooseExistingPaths = can; }
    bool canChooseDirectories() const { return m_canChooseDirectories; }
    void setCanChooseDirectories(bool can) { m_canChooseDirectories = can; }
    bool canChooseFiles() const { return m_canChooseFiles; }
    void setCanChooseFiles(bool can) { m_canChooseFiles = can; }
    bool canChooseApplications() const { return m_canChooseApplications; }
    void setCanChooseApplications(bool can) { m_canChooseApplications = can; }
    /// Whether the standard folders and the applications are listed, as far as they can be chosen.
    bool showStandardPaths() const { return m_showStandardPaths; }
    void setShowStandardPaths(bool show) { m_showStandardPaths = show; }
    /// Kept for the owner; it changes nothing.
    bool showPathComponents() const { return m_showPathComponents; }
    void setShowPathComponents(bool show) { m_showPathComponents = show; }
    /// Whether a file panel blocks only the pop-up's window, or else the application.
    bool displayPanelAsSheet() const { return m_displayPanelAsSheet; }
    void setDisplayPanelAsSheet(bool asSheet) { m_displayPanelAsSheet = asSheet; }
    bool showPlaceholder() const { return m_showPlaceholder; }
    void setShowPlaceholder(bool show) { m_showPlaceholder = show; }
    QString placeholder() const { return m_placeholder; }
    void setPlaceholder(const QString& title) { m_placeholder = title; }
    /// File name extensions.
    QStringList allowedFileTypes() const { return m_allowedFileTypes; }
    void setAllowedFileTypes(const QStringList& types) { m_allowedFileTypes = types; }
    /// Further paths to list. Setting them rebuilds the menu and keeps the path.
    QStringList customPaths() const { return m_customPaths; }
    void setCustomPaths(const QStringList& paths);
    /// While this is off, the menu does not follow the path.
    bool shouldUpdateItems() const { return m_shouldUpdateItems; }
    void setShouldUpdateItems(bool shouldUpdate);

    /// Builds the menu anew. A pop-up without a path takes the first that is listed, unless it has a placeholder.
    void _setupItems();

    /// A host keeps all path pop-ups empty by giving the application object a false property "isTestingInterface".
    static bool hasTesting();
    static bool inTesting();

    void attachToAction(const std::shared_ptr<KTBundleAction>& action) override;
    QString observedParameterKey() const override;
    void useVariable(const QString& uuid) override;
    bool showBoundValue(const QString& name, const Value& value) override;
    void awakeFromForm(QWidget& form, const std::shared_ptr<Observable>& owner) override;

Q_SIGNALS:
    /// The user has chosen an item, chosen in a panel, or dropped a file.
    void pathChosen(const QString& path);

protected:
    std::shared_ptr<KTVariable> defaultNewVariable() const override;
    bool _allowDrag(const QMimeData& contents) const override;
    void concludeDragOperation(const QMimeData& contents) override;

private:
    struct ArchivedFlag {
        const char* key;
        bool KTPathPopUpButton::*member;
    };
    static std::span<const ArchivedFlag> archivedFlags();

    void buildItems();
    void appendPaths(const QStringList& paths);
    Image _imageAtPath(const QString& path) const;
    PopUpItem itemForPath(const QString& path, Tag tag);
    int _indexOfItemWithPath(const QString& path) const;
    int insertCurrentPathItem();
    void _updateItems();
    void takeSelectedPath();

    void chooseItem(const QString& path);
    void choosePath();
    void chooseNewPath();
    void runPanel(const FilePanel& panel);

    QString m_path;
    QString m_placeholder;
    QStringList m_customPaths;
    QStringList m_allowedFileTypes;
    bool m_canChooseNewPaths = false;
    bool m_canChooseExistingPaths = true;
    bool m_canChooseDirectories = true;
    bool m_canChooseFiles = false;
    bool m_canChooseApplications = false;
    bool m_showStandardPaths = true;
    bool m_showPathComponents = false;
    bool m_displayPanelAsSheet = false;
    bool m_showPlaceholder = false;
    bool m_shouldUpdateItems = true;
};

} // namespace kestrune
