#pragma once
// The help viewer's window: the help file in a browser under Back, Forward and Index buttons.
// Esc and Ctrl+W close it, Alt+Left and Alt+Right (and the Back and Forward keys) move
// through the places visited, each at the section and scroll position left, Alt+Home goes to
// the index as the Index button does, links within the file and to the files beside it are
// followed, and its size is kept in WIN.INI, section "Help", for the next time it opens.

#include <QToolButton>
#include <QWidget>
#include <memory>
#include <string>

#include "platform/helpbrowser.h"

namespace platform {

class HelpWindow final : public QWidget {
public:
    HelpWindow();

    // Shows the file (a canonical path; `page` its bytes, read and checked) at its start.
    void Open(const QString& file, const QByteArray& page);
    HelpBrowser& browser() { return *browser_; }
    QToolButton& back() { return *back_; }
    QToolButton& forward() { return *forward_; }
    QToolButton& index() { return *index_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    bool HandleKey(const QKeyEvent& key);
    void ShowTitle();
    void KeepSize() const;

    HelpBrowser* browser_;
    QToolButton* back_;
    QToolButton* forward_;
    QToolButton* index_;
};

namespace detail {

// The one help viewer: its window once it was opened, and the file it shows.
struct HelpViewer {
    std::unique_ptr<HelpWindow> window;
    std::string source;  // the canonical path of the file opened
};
HelpViewer& TheHelpViewer();

}  // namespace detail
}  // namespace platform
