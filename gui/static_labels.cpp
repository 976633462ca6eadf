/*
 * Builds and refreshes the QLabels behind static text and image controls. The control's kind and
 * style bits pick the label class and alignment once, at creation; each later sync reads the
 * control again and replaces the text or picture. Only wrapped static text paints itself, from
 * whatever text the label holds at that moment.
 */
#include "gui/static_labels.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QTextLayout>

#include "platform/bitmap.h"
#include "platform/message_queue.h"
#include "platform/window.h"

namespace gui {
using namespace platform;

namespace {

// Word-wrapped from the top; a line that does not fit whole is left out, so the text is cut
// after the last full line rather than showing half a line. "~" marks a mnemonic.
class WrappedLabel final : public QLabel {
 public:
  using QLabel::QLabel;

 protected:
  // A line counts only if its bottom stays within the height, with half a pixel of slack for
  // fractional line heights. At height 50 with lines of 16 the bottoms are 16, 32 and 48; a fourth
  // would reach 64, so three are drawn. The rejected line is already in the layout, hence the
  // separate count.
  void paintEvent(QPaintEvent*) override {
    QString t = text();
    t.remove(QLatin1Char('~'));
    QTextLayout layout(t, font());
    QTextOption option(alignment() & Qt::AlignHorizontal_Mask);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal y = 0;
    int whole = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      line.setLineWidth(width());
      if (y + line.height() > height() + 0.5) break;
      line.setPosition(QPointF(0, y));
      y += line.height();
      ++whole;
    }
    layout.endLayout();
    QPainter p(this);
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    for (int i = 0; i < whole; ++i) layout.lineAt(i).draw(&p, QPointF(0, 0));
  }
};

// Pixels lie row by row from the top: with width 10, x 3 and y 2 read index 23.
QImage toImage(const Bitmap& b) {
  QImage img(b.width, b.height, QImage::Format_RGB32);
  for (int y = 0; y < b.height; ++y) {
    auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < b.width; ++x) {
      const Color& c = b.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(b.width) + static_cast<std::size_t>(x)];
      row[x] = qRgb(c.r, c.g, c.b);
    }
  }
  return img;
}

}  // namespace

QLabel* makeStaticLabel(WindowHandle h, ControlKind kind, QWidget* parent) {
  std::uint32_t s = windowStyle(h);
  QLabel* l = (kind == ControlKind::Static && (s & cs::WordBreak)) ? new WrappedLabel(parent) : new QLabel(parent);
  l->setTextFormat(Qt::PlainText);
  // Center wins when Center and Right are both set.
  Qt::Alignment across = (s & cs::Center) ? Qt::AlignHCenter : (s & cs::Right) ? Qt::AlignRight : Qt::AlignLeft;
  Qt::Alignment down = (kind == ControlKind::Image || (s & cs::Top)) ? Qt::AlignTop : Qt::AlignVCenter;
  l->setAlignment(across | down);
  return l;
}

void syncStaticLabel(WindowHandle h, QLabel* label) {
  ControlKind kind = ControlKind::Static;
  if (controlKindOf(h, kind) && kind == ControlKind::Image) {
    std::shared_ptr<const Bitmap> image = bitmapData(sendMessage(h, msg::ImageQueryHandle));
    if (image) {
      label->setPixmap(QPixmap::fromImage(toImage(*image)));
      // A picture is shown whole, whatever the font makes of the control's dialog units.
      label->setMinimumSize(image->width, image->height);
    } else {
      // The minimum size is reset too, or the label would keep the room of the previous picture.
      label->clear();
      label->setMinimumSize(0, 0);
    }
    return;
  }
  label->setText(QString::fromStdString(windowText(h)));
  label->update();
}

}  // namespace gui
