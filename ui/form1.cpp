#include "ui/form1.h"

#include <QFont>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <limits>
#include <string>

#include "assets/assets.h"
#include "calc/sizing.h"
#include "ui/controls.h"
#include "ui/fault_message.h"
#include "ui/widgets.h"
#include "ui/window_frame.h"

namespace {

using ui::ColourSpec;
using ui::ControlSpec;
using ui::Kind;

void ApplyFont(QWidget* w, const ui::FontSpec& wanted) {
  if (wanted.family.empty()) return;  // the default dialog font
  QFont font(ui::ToQString(wanted.family));
  font.setPointSizeF(wanted.points);
  font.setBold(wanted.bold);
  w->setFont(font);
}

// Roles stay roles, so that the window follows a change of the desktop's
// colours; fixed colours go into the widget's own palette.
void ApplyForeground(QWidget* w, const ColourSpec& c) {
  if (c.source == ColourSpec::Source::Role) w->setForegroundRole(c.role);
  if (c.source == ColourSpec::Source::Rgb) {
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, QColor::fromRgb(c.rgb));
    w->setPalette(p);
  }
}

void ApplyBackground(QWidget* w, const ColourSpec& c) {
  if (c.source == ColourSpec::Source::Default) return;
  w->setAutoFillBackground(true);
  if (c.source == ColourSpec::Source::Role) {
    w->setBackgroundRole(c.role);
  } else {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, QColor::fromRgb(c.rgb));
    w->setPalette(p);
  }
}

QWidget* CreateLabel(const ControlSpec& control, QWidget* parent) {
  QLabel* label = control.draggable ? new ui::DraggableLabel(parent) : new QLabel(parent);
  label->setTextFormat(Qt::PlainText);
  label->setText(ui::ToQString(control.text));
  label->setAlignment((control.align == ui::Align::Centre ? Qt::AlignHCenter : Qt::AlignLeft) |
                      Qt::AlignTop);
  // Fixed labels wrap at word boundaries and clip; self-sizing ones keep one line.
  label->setWordWrap(!control.autoSize);
  return label;
}

QIcon ApplicationIcon() {
  QIcon icon;
  // 64 serves 32 at twice the density; larger sizes are for launchers only
  // and would be decoded for nothing.
  for (const char* file :
       {":/assets/icon-16.png", ":/assets/icon-32.png", ":/assets/icon-64.png"}) {
    icon.addFile(QString::fromLatin1(file));
  }
  return icon;
}

}  // namespace

Form1::Form1(QWidget* parent) : QWidget(parent) {
  InitQuiloraAssets();
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(ui::ToQString(ui::kWindowTitle));
  setWindowIcon(ApplicationIcon());
  // A fixed dialog border: title and close button only, no resizing.
  ui::KeepFixedFrame(this);
  setFixedSize(ui::kClientWidthTwips / ui::kTwipsPerPixel,
               ui::kClientHeightTwips / ui::kTwipsPerPixel);
  setBackgroundRole(ui::kWindowBackground);
  setAutoFillBackground(true);

  // Created back to front: each new sibling lies in front of those before it.
  const auto controls = ui::Controls();
  for (auto it = controls.rbegin(); it != controls.rend(); ++it) Create(*it);

  // Screen readers name each box by its caption and describe it by its unit.
  for (std::size_t i = 0; i < boxes_.size(); ++i) {
    const ui::BoxSpec& names = ui::Boxes()[i];
    boxes_[i] = findChild<QLineEdit*>(ui::ToQString(names.box), Qt::FindDirectChildrenOnly);
    boxes_[i]->setAccessibleName(ui::ToQString(ui::ControlText(names.caption)));
    boxes_[i]->setAccessibleDescription(ui::ToQString(ui::ControlText(names.unit)));
    findChild<QLabel*>(ui::ToQString(names.caption))->setBuddy(boxes_[i]);
  }
  const auto order = ui::TabOrder();
  for (std::size_t i = 1; i < order.size(); ++i) {
    setTabOrder(findChild<QWidget*>(ui::ToQString(order[i - 1])),
                findChild<QWidget*>(ui::ToQString(order[i])));
  }
  findChild<QWidget*>(ui::ToQString(order.front()))->setFocus(Qt::OtherFocusReason);

  connect(findChild<QPushButton*>(QStringLiteral("Command1")), &QPushButton::clicked, this,
          &Form1::Ok);
  connect(findChild<QPushButton*>(QStringLiteral("Command2")), &QPushButton::clicked, this,
          &Form1::ClearAll);
}

QWidget* Form1::Create(const ControlSpec& control) {
  QWidget* w = nullptr;
  switch (control.kind) {
    case Kind::Label:
      w = CreateLabel(control, this);
      break;
    case Kind::TextBox: {
      auto* box = new QLineEdit(this);
      box->setMaxLength(std::numeric_limits<int>::max());
      w = box;
      break;
    }
    case Kind::Button: {
      auto* button = new QPushButton(ui::ToQString(control.text), this);
      // Neither button answers Enter.
      button->setAutoDefault(false);
      button->setDefault(false);
      w = button;
      break;
    }
    case Kind::Frame:
      w = new ui::RectangleShape(this);
      break;
    case Kind::Picture: {
      auto* picture = new ui::PictureBox(this);
      QIcon banner;
      banner.addFile(QStringLiteral(":/assets/banner.jpg"));
      banner.addFile(QStringLiteral(":/assets/banner@2x.jpg"));
      picture->SetPicture(banner);
      picture->setAccessibleName(QStringLiteral("TORMEL VOVOV banner"));
      w = picture;
      break;
    }
  }
  w->setObjectName(ui::ToQString(control.name));
  ApplyFont(w, control.font);
  ApplyForeground(w, control.foreground);
  ApplyBackground(w, control.background);
  w->setGeometry(ui::PixelRect(control));
  if (control.autoSize) w->resize(w->sizeHint());
  return w;
}

void Form1::Ok() {
  boxes_[6]->setText(QString::number(panelPlaceholder_));
  std::array<std::string, ui::kInputCount> in;
  for (std::size_t i = 0; i < in.size(); ++i) in[i] = boxes_[i]->text().toStdString();
  const calc::CalculationOutcome outcome =
      calc::Calculate(in[0], in[1], in[2], in[3], in[4], in[5]);
  if (outcome.VovovPanelText) boxes_[6]->setText(QString::fromStdString(*outcome.VovovPanelText));
  if (outcome.BatteryCapacityText) {
    boxes_[7]->setText(QString::fromStdString(*outcome.BatteryCapacityText));
  }
  if (outcome.Fault) ReportFault(ui::FaultMessage(outcome));
}

void Form1::ClearAll() {
  // setText, unlike clear(), also drops the box's undo history, which would
  // otherwise keep every text ever typed or pasted for the life of the window.
  for (QLineEdit* box : boxes_) box->setText(QString());
}

void Form1::ReportFault(const QString& message) {
  // One report serves every fault. A new box each time costs Qt's
  // accessibility bridge a little memory that it never returns while a screen
  // reader is watching, which adds up over a day of use.
  if (!faultReport_) {
    faultReport_ = new QMessageBox(QMessageBox::Warning, QStringLiteral("Quilora"), QString(),
                                   QMessageBox::Ok, this);
    ui::KeepFixedFrame(faultReport_);
  }
  faultReport_->setText(message);
  faultReport_->exec();
}
