// The help viewer: a real window showing one help panel at a time, with links to related
// panels, Back, Index and Close. One window per help instance.
#pragma once
#include <QPointer>
#include <QWidget>
#include <map>
#include <vector>

#include "platform/help.h"

class QTextBrowser;

namespace gui {

class QtHelpViewer final : public platform::HelpViewer {
 public:
  QtHelpViewer();
  ~QtHelpViewer() override;

  void show(platform::WindowHandle instance, const std::string& windowTitle, const platform::HelpPanel& panel,
            const platform::HelpLibrary& library) override;
  void setCoverPage(platform::WindowHandle instance, int x, int y, int cx, int cy) override;
  void closed(platform::WindowHandle instance) override;

  QWidget* windowOf(platform::WindowHandle instance) const;
  // The panel's text as the viewer shows it (HTML).
  static QString panelHtml(const platform::HelpPanel& panel, const platform::HelpLibrary& library);

 private:
  struct Window {
    QPointer<QWidget> widget;
    QTextBrowser* text = nullptr;
    const platform::HelpLibrary* library = nullptr;
    std::vector<std::uint16_t> history;
  };
  Window& windowFor(platform::WindowHandle instance, const std::string& title);
  void showNumber(Window& w, std::uint16_t number, bool remember);
  std::map<platform::WindowHandle, Window> windows_;
};

}  // namespace gui
