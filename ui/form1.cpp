#include "ui/form1.h"

#include <QEvent>
#include <QFont>
#include <QIcon>
#include <QLabel>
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
// colours. A fixed colour's role is the one that takes its place where it
// would not stand out; Form1::FollowColourScheme decides which shows.
void ApplyForeground(QWidget* w, const ColourSpec& c) {
  if (c.source != ColourSpec::Source::Default) w->setForegroundRole(c.role);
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
    boxes_[i] = findChild<ui::TextBox*>(ui::ToQString(names.box), Qt::FindDirectChildrenOnly);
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
  FollowColourScheme();

  // A result's tooltip tells what OK found, until the user edits the box.
  for (ui::TextBox* result : {boxes_[6], boxes_[7]}) {
    connect(result, &QLineEdit::textEdited, result, [result] { result->setToolTip(QString()); });
  }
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
      auto* box = new ui::TextBox(this);
      box->setMaxLength(std::numeric_limits<int>::max());
      w = box;
      break;
    }
    case Kind::Button: {
      w = new ui::PushButton(ui::ToQString(control.text), this);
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
  if (control.foreground.source == ColourSpec::Source::Rgb) fixedColours_.push_back({w, &control});
  if (control.kind == Kind::TextBox) outlined_.push_back(w);
  return w;
}

void Form1::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::PaletteChange) FollowColourScheme();
}

void Form1::FollowColourScheme() {
  const QPalette& scheme = palette();
  const QRgb background = scheme.color(ui::kWindowBackground).rgb();
  for (const auto& [widget, control] : fixedColours_) {
    // An empty palette inherits everything; a set role overrides just that.
    QPalette own;
    const QRgb fixed = control->foreground.rgb;
    if (ui::ContrastRatio(fixed, background) >= control->contrast) {
      own.setColor(control->foreground.role, QColor::fromRgb(fixed));
    }
    widget->setPalette(own);
  }
  // Fusion outlines a box in the window colour, darkened. Where that fades
  // into the window around the box, it is darkened from the text colour.
  QPalette boxes;
  const QRgb outline = scheme.color(QPalette::Window).darker(140).rgb();
  if (ui::ContrastRatio(outline, background) < ui::kOutlineContrast) {
    boxes.setColor(QPalette::Window, scheme.color(QPalette::Text));
  }
  for (QWidget* box : outlined_) box->setPalette(boxes);
}

void Form1::Ok() {
  boxes_[6]->setText(QString::number(ui::kPanelPlaceholder));
  std::array<std::string, ui::kInputCount> in;
  for (std::size_t i = 0; i < in.size(); ++i) in[i] = boxes_[i]->Text().toStdString();
  const calc::CalculationOutcome outcome =
      calc::Calculate(in[0], in[1], in[2], in[3], in[4], in[5]);
  if (outcome.VovovPanelText) boxes_[6]->setText(QString::fromStdString(*outcome.VovovPanelText));
  if (outcome.BatteryCapacityText) {
    boxes_[7]->setText(QString::fromStdString(*outcome.BatteryCapacityText));
  }
  // setText leaves the cursor at the end, and a box too narrow for its text
  // would show only the tail of a number. A result that still does not fit
  // is whole in its tooltip.
  for (ui::TextBox* box : boxes_) box->ShowBeginning();
  for (ui::TextBox* result : {boxes_[6], boxes_[7]}) result->setToolTip(result->Text());
  if (outcome.Fault) ReportFault(ui::FaultMessage(outcome));
}

void Form1::ClearAll() {
  // setText, unlike clear(), also drops the box's undo history, which would
  // otherwise keep every text ever typed or pasted for the life of the window.
  for (ui::TextBox* box : boxes_) {
    box->setText(QString());
    box->setToolTip(QString());
  }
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
