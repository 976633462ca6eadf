/*
 * Shows help panels as HTML in one top-level Qt window per help instance, kept in windows_. show()
 * finds or builds the window, stores the library pointer and goes through showNumber(), which
 * renders the panel and keeps the history that Back walks. The link, Back and Index handlers hold
 * the instance handle and look the entry up when clicked. The library is held by pointer, so it
 * must outlive the window's use of it.
 */
#include "gui/help_viewer.h"

#include <QHBoxLayout>
#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace gui {

using namespace platform;

namespace {

QString esc(const std::string& s) { return QString::fromStdString(s).toHtmlEscaped(); }

}  // namespace

QtHelpViewer::QtHelpViewer() = default;

// The windows have no Qt parent that would delete them. A widget already gone leaves its QPointer
// null, and deleting null does nothing.
QtHelpViewer::~QtHelpViewer() {
  for (auto& [h, w] : windows_) delete w.widget.data();
}

// A paragraph's first two characters choose its markup: "* " a list item, "= " a heading, anything
// else plain text. "* a", "* b", "c" gives one list of two items and then a paragraph.
QString QtHelpViewer::panelHtml(const HelpPanel& panel, const HelpLibrary& library) {
  HelpPanel index = library.indexPanel();
  QString html = "<h2>" + esc(panel.title) + "</h2>";
  bool inList = false;
  for (const std::string& p : panel.paragraphs) {
    const bool item = p.rfind("* ", 0) == 0;
    if (item && !inList) html += "<ul>";
    if (!item && inList) html += "</ul>";
    inList = item;
    if (item) html += "<li>" + esc(p.substr(2)) + "</li>";
    else if (p.rfind("= ", 0) == 0) html += "<h3>" + esc(p.substr(2)) + "</h3>";
    else html += "<p>" + esc(p) + "</p>";
  }
  // A list that runs to the last paragraph is still open here.
  if (inList) html += "</ul>";
  if (!panel.seeAlso.empty()) {
    html += panel.number == kHelpIndexPanel ? "<ul>" : "<p><b>See also</b></p><ul>";
    for (std::uint16_t n : panel.seeAlso)
      if (const HelpPanel* q = library.panel(n))
        html += QString("<li><a href=\"panel:%1\">%2</a></li>").arg(n).arg(esc(q->title));
    html += "</ul>";
  }
  return html;
}

QtHelpViewer::Window& QtHelpViewer::windowFor(WindowHandle instance, const std::string& title) {
  Window& w = windows_[instance];
  if (w.widget) return w;
  auto* top = new QWidget(nullptr, Qt::Window);
  top->setObjectName("OrvelloHelp");
  top->setWindowTitle(QString::fromStdString(title));
  auto* layout = new QVBoxLayout(top);
  auto* buttons = new QHBoxLayout;
  auto* back = new QPushButton("&Back", top);
  auto* index = new QPushButton("&Index", top);
  auto* close = new QPushButton("&Close", top);
  buttons->addWidget(back);
  buttons->addWidget(index);
  buttons->addStretch();
  buttons->addWidget(close);
  auto* text = new QTextBrowser(top);
  // Without this the browser would try to load "panel:12" itself; now it only reports the click.
  text->setOpenLinks(false);
  layout->addLayout(buttons);
  layout->addWidget(text);
  w.widget = top;
  w.text = text;
  if (w.widget->width() < 400) top->resize(640, 480);
  QObject::connect(text, &QTextBrowser::anchorClicked, top, [this, instance](const QUrl& url) {
    const QString s = url.toString();
    if (!s.startsWith("panel:")) return;
    auto it = windows_.find(instance);
    if (it != windows_.end()) showNumber(it->second, static_cast<std::uint16_t>(s.mid(6).toUInt()), true);
  });
  QObject::connect(back, &QPushButton::clicked, top, [this, instance] {
    auto it = windows_.find(instance);
    // The last entry is the panel on show, so Back needs two: with 1, 5 it drops 5 and shows 1
    // without adding it again.
    if (it == windows_.end() || it->second.history.size() < 2) return;
    it->second.history.pop_back();
    showNumber(it->second, it->second.history.back(), false);
  });
  QObject::connect(index, &QPushButton::clicked, top, [this, instance] {
    auto it = windows_.find(instance);
    if (it != windows_.end()) showNumber(it->second, kHelpIndexPanel, true);
  });
  QObject::connect(close, &QPushButton::clicked, top, &QWidget::hide);
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), top);
  QObject::connect(escape, &QShortcut::activated, top, &QWidget::hide);
  return w;
}

void QtHelpViewer::showNumber(Window& w, std::uint16_t number, bool remember) {
  if (!w.library || !w.text) return;
  // Holds the generated index panel, so that p stays valid while the page is rendered.
  HelpPanel index;
  const HelpPanel* p = nullptr;
  if (number == kHelpIndexPanel) {
    index = w.library->indexPanel();
    p = &index;
  } else {
    p = w.library->panel(number);
  }
  // An unknown number leaves the shown page and the history as they were.
  if (!p) return;
  w.text->setHtml(panelHtml(*p, *w.library));
  if (remember && (w.history.empty() || w.history.back() != number)) w.history.push_back(number);
  w.widget->show();
  w.widget->raise();
}

void QtHelpViewer::show(WindowHandle instance, const std::string& windowTitle, const HelpPanel& panel,
                        const HelpLibrary& library) {
  Window& w = windowFor(instance, windowTitle);
  w.widget->setWindowTitle(QString::fromStdString(windowTitle));
  w.library = &library;
  // Only the panel's number is used; its text is looked up again in the library.
  showNumber(w, panel.number, true);
  w.widget->activateWindow();
}

void QtHelpViewer::setCoverPage(WindowHandle instance, int x, int y, int cx, int cy) {
  Window& w = windows_[instance];
  if (!w.widget) windowFor(instance, "");
  w.widget->setGeometry(x, y, cx, cy);
}

void QtHelpViewer::closed(WindowHandle instance) {
  auto it = windows_.find(instance);
  if (it == windows_.end()) return;
  delete it->second.widget.data();
  windows_.erase(it);
}

QWidget* QtHelpViewer::windowOf(WindowHandle instance) const {
  auto it = windows_.find(instance);
  return it == windows_.end() ? nullptr : it->second.widget.data();
}

}  // namespace gui
