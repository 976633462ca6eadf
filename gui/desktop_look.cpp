/*
 * Gives a few windows their own look as they are created. installDesktopLook registers a hook with
 * the view, which picks out the start-up window by class name and two controls of the about dialog
 * by id; other widgets pass through unchanged. The fonts and the picture are made when such a
 * widget turns up.
 */
#include "gui/desktop_look.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "platform/window.h"
#include "shell/about_dialog.h"
#include "shell/startup_phase.h"

namespace gui {

using namespace platform;

QFont titleFont() {
  QFont f("Times");
  // Lets Qt choose another serif face where Times is not installed.
  f.setStyleHint(QFont::Serif);
  f.setPointSize(24);
  f.setBold(true);
  return f;
}

QPixmap programPicture(int width, int height) {
  // A ledger page with a rising curve of values and a coin: what the program works on.
  QPixmap pm(width, height);
  // A new pixmap's contents are undefined, so it is cleared first; the margins around the page
  // stay transparent.
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  const qreal w = width, h = height;
  QLinearGradient paper(0, 0, w, h);
  paper.setColorAt(0, QColor(255, 255, 250));
  paper.setColorAt(1, QColor(225, 228, 215));
  p.setPen(QPen(QColor(60, 60, 60), 1));
  p.setBrush(paper);
  p.drawRect(QRectF(w * 0.08, h * 0.04, w * 0.78, h * 0.9));
  p.setPen(QPen(QColor(150, 170, 200), 1));
  // Seven lines at 0.2 to 0.8 of the height; at 64 pixels that is 12.8 to 51.2.
  for (int i = 1; i < 8; ++i) p.drawLine(QPointF(w * 0.14, h * (0.1 + i * 0.1)), QPointF(w * 0.8, h * (0.1 + i * 0.1)));
  QPainterPath curve;
  curve.moveTo(w * 0.16, h * 0.82);
  curve.cubicTo(w * 0.4, h * 0.8, w * 0.55, h * 0.5, w * 0.78, h * 0.2);
  p.setPen(QPen(QColor(20, 90, 40), 2));
  // Without this the paper brush would still be set and would fill the area under the curve.
  p.setBrush(Qt::NoBrush);
  p.drawPath(curve);
  p.setPen(QPen(QColor(120, 90, 10), 1));
  p.setBrush(QColor(230, 190, 60));
  // Both sides are taken from the width, so the coin stays round whatever the height: 21.12 pixels
  // at width 48.
  p.drawEllipse(QRectF(w * 0.5, h * 0.68, w * 0.44, w * 0.44));
  p.setPen(QColor(120, 90, 10));
  QFont f("Times");
  f.setBold(true);
  f.setPixelSize(static_cast<int>(w * 0.3));
  p.setFont(f);
  p.drawText(QRectF(w * 0.5, h * 0.68, w * 0.44, w * 0.44), Qt::AlignCenter, "$");
  return pm;
}

void installDesktopLook(QtView& view) {
  view.setCreateHook([](WindowHandle h, QWidget* w) {
    if (w->isWindow() && className(h) == shell::kStartupClass) {
      // The flags and the attribute below keep this window from taking the keyboard focus when it
      // appears.
      w->setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
      w->setAttribute(Qt::WA_ShowWithoutActivating);
      w->setFont(titleFont());
      return;
    }
    // Control ids may recur in other dialogs, so the enclosing frame must be the about dialog
    // before they are compared.
    if (w->isWindow() || windowId(frameOf(h)) != shell::about::Template) return;
    if (windowId(h) == shell::about::Title) {
      w->setFont(titleFont());
    } else if (windowId(h) == shell::about::Picture) {
      if (auto* l = qobject_cast<QLabel*>(w)) {
        l->setProperty("orvPicture", true);
        l->setPixmap(programPicture(48, 64));
        l->setAlignment(Qt::AlignCenter);
      }
    }
  });
}

}  // namespace gui
