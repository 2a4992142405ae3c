#pragma once

#include <QDialog>

#include <functional>
#include <memory>

/// Dialogs that block one window. A window shows one at a time, and the others wait their turn. Main thread only.
///
/// `view` is any widget of the window. Without one the dialog stands alone and blocks the application.
namespace kestrune::Sheets {

/// Returns at once. The handler, which may be empty, gets the code passed to `QDialog::done` and can still read the
/// dialog, which is deleted afterwards. It is not called when the window is destroyed first.
void begin(QWidget* view, std::unique_ptr<QDialog> sheet, std::function<void(int)> handler = {});
/// Serves events until the sheet has ended, and answers its code: `QDialog::Rejected` when the window died first.
int run(QWidget* view, std::unique_ptr<QDialog> sheet, std::function<void(int)> handler = {});

/// The sheet that the window shows now, or null.
QDialog* attachedSheet(const QWidget& view);

} // namespace kestrune::Sheets
