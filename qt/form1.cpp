#include "qt/form1.h"

#include <QEvent>
#include <QFont>
#include <QIcon>
#include <QLabel>
#include <QMessageBox>
#include <algorithm>
#include <limits>
#include <string>
#include <string_view>

#include "assets/assets.h"
#include "form/colour_rules.h"
#include "form/contrast.h"
#include "form/groups.h"
#include "form/tab_order.h"
#include "qt/accessibility.h"
#include "qt/form_qt.h"
#include "qt/plain_tool_tip.h"
#include "qt/text_box.h"
#include "qt/widgets.h"
#include "qt/window_frame.h"

namespace {

using form::Colour;
using form::ControlDescription;
using form::Kind;
using qtui::toQString;

void applyFont(QWidget* w, const form::Font& wanted) {
  if (wanted.family.empty()) return;  // the default dialog font
  // Qt takes the first family of the list that is installed.
  QStringList families{toQString(wanted.family)};
  for (const std::string_view alternative : wanted.alternatives) {
    if (!alternative.empty()) families << toQString(alternative);
  }
  QFont font;
  font.setFamilies(families);
  font.setPointSizeF(wanted.points);
  font.setBold(wanted.bold);
  w->setFont(font);
}

// Roles stay roles, so that the window follows a change of the desktop's
// colours. A fixed colour's role is the one that takes its place where it
// would not stand out; Form1::followColourScheme decides which shows.
void applyColours(QWidget* w, const ControlDescription& control) {
  if (control.foreground.source != Colour::Source::Default) {
    w->setForegroundRole(qtui::paletteRole(control.foreground.role));
  }
  if (control.fill) {
    w->setAutoFillBackground(true);
    w->setBackgroundRole(qtui::paletteRole(*control.fill));
  }
}

QWidget* createLabel(const ControlDescription& control, QWidget* parent) {
  QLabel* label = control.draggable ? new qtui::DraggableLabel(parent) : new QLabel(parent);
  label->setTextFormat(Qt::PlainText);
  label->setText(toQString(control.text));
  label->setAlignment((control.align == form::Align::Centre ? Qt::AlignHCenter : Qt::AlignLeft) |
                      Qt::AlignTop);
  // Fixed labels wrap at word boundaries and clip; self-sizing ones keep one line.
  label->setWordWrap(!control.autoSize);
  return label;
}

QIcon applicationIcon() {
  QIcon icon;
  // 64 serves 32 at twice the density; larger sizes are for launchers only
  // and would be decoded for nothing.
  for (const char* file :
       {":/assets/icon-16.png", ":/assets/icon-32.png", ":/assets/icon-64.png"}) {
    icon.addPixmap(QPixmap::fromImage(qtui::readPng(QString::fromLatin1(file))));
  }
  return icon;
}

}  // namespace

Form1::Form1(QWidget* parent) : QWidget(parent), controls_(build()) {
  // Screen readers name each box by its caption and describe it by its unit.
  const auto describe = [&](qtui::TextBox* box, const form::BoxDescription& names) {
    box->setAccessibleName(toQString(names.Caption()));
    box->setAccessibleDescription(QString::fromStdString(names.SpokenUnit()));
    static_cast<QLabel*>(controls_[names.caption])->setBuddy(box);
  };
  const auto boxes = controls_.boxes();
  for (std::size_t i = 0; i < boxes.size(); ++i) describe(boxes[i], form::kBoxes[i]);
  for (const form::GroupDescription& group : form::kGroups) {
    QList<QWidget*> members;
    for (std::size_t i = 0; i < group.count; ++i) members << boxes[group.boxes[i]];
    qtui::groupForScreenReaders(controls_[group.frame], toQString(group.Name()), members);
  }

  for (std::size_t i = 1; i < form::kTabOrder.size(); ++i) {
    setTabOrder(controls_[form::kTabOrder[i - 1]], controls_[form::kTabOrder[i]]);
  }
  controls_[form::kTabOrder.front()]->setFocus(Qt::OtherFocusReason);
  followColourScheme();

  // A result's tooltip tells what OK found, until the user edits the box.
  for (qtui::TextBox* result : {controls_.vovovPanel, controls_.batteryCapacity}) {
    connect(result, &QLineEdit::textEdited, result, [result] { result->setToolTip(QString()); });
    qtui::showToolTipPlain(result);
  }
  // Last, so that it lies in front; it draws nothing.
  announcer_ = new qtui::Announcer(this);
  connect(controls_.ok, &QPushButton::clicked, this, &Form1::ok);
  connect(controls_.clear, &QPushButton::clicked, this, &Form1::clearAll);
}

Form1Controls Form1::build() {
  InitQuiloraAssets();
  qtui::installAccessibility();
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(toQString(form::kTitle));
  setWindowIcon(applicationIcon());
  // A fixed dialog border: title and close button only, no resizing.
  qtui::keepFixedFrame(this);
  setFixedSize(qtui::kClientSize);
  setBackgroundRole(qtui::paletteRole(form::kWindowBackground));
  setAutoFillBackground(true);

  std::array<QWidget*, form::kControlCount> made{};
  // Created back to front: each new sibling lies in front of those before it.
  for (std::size_t row = form::kControlCount; row-- > 0;) {
    made[row] = create(form::kControls[row]);
  }
  return Form1Controls::From(made);
}

QWidget* Form1::create(const ControlDescription& control) {
  QWidget* w = nullptr;
  switch (control.kind) {
    case Kind::Label:
      w = createLabel(control, this);
      break;
    case Kind::TextBox: {
      auto* box = new qtui::TextBox(this);
      box->setMaxLength(std::numeric_limits<int>::max());
      w = box;
      break;
    }
    case Kind::Button: {
      w = new qtui::PushButton(toQString(control.text), this);
      break;
    }
    case Kind::Frame:
      w = new qtui::RectangleShape(this);
      break;
    case Kind::Picture: {
      auto* picture = new qtui::PictureBox(this);
      picture->setPicture({{QStringLiteral(":/assets/banner.png"), 1},
                           {QStringLiteral(":/assets/banner@2x.png"), 2}});
      picture->setAccessibleName(toQString(form::kBannerName));
      w = picture;
      break;
    }
  }
  w->setObjectName(toQString(control.name));
  applyFont(w, control.font);
  applyColours(w, control);
  w->setGeometry(qtui::pixelRect(control.twips));
  if (control.autoSize) w->resize(w->sizeHint());
  if (control.foreground.source == Colour::Source::Rgb) fixedColours_.push_back({w, &control});
  if (control.kind == Kind::TextBox) outlined_.push_back(w);
  return w;
}

void Form1::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::PaletteChange) followColourScheme();
}

void Form1::followColourScheme() {
  const QPalette& scheme = palette();
  const QRgb background = scheme.color(qtui::paletteRole(form::kWindowBackground)).rgb();
  for (const auto& [widget, control] : fixedColours_) {
    // An empty palette inherits everything; a set role overrides just that.
    QPalette own;
    const form::Colour shown = form::ShownForeground(*control, background);
    if (shown.source == form::Colour::Source::Rgb) {
      own.setColor(qtui::paletteRole(control->foreground.role), QColor::fromRgb(shown.rgb));
    }
    widget->setPalette(own);
  }
  // Fusion outlines a box in the window colour, darkened. Where that fades
  // into the window around the box, it is darkened from the text colour.
  QPalette boxes;
  const QRgb outline = scheme.color(QPalette::Window).darker(140).rgb();
  if (form::OutlineFades(outline & 0xFFFFFFu, background & 0xFFFFFFu)) {
    boxes.setColor(QPalette::Window, scheme.color(QPalette::Text));
  }
  for (QWidget* box : outlined_) box->setPalette(boxes);
}

void Form1::ok() {
  std::array<std::string, form::kBoxes.size()> texts;
  std::array<std::string_view, form::kBoxes.size()> views;
  const auto boxes = controls_.boxes();
  for (std::size_t i = 0; i < texts.size(); ++i) {
    texts[i] = boxes[i]->fullText().toStdString();
    views[i] = texts[i];
  }
  apply(form::Ok(views));
}

void Form1::clearAll() { apply(form::Clear()); }

void Form1::apply(const form::Command& command) {
  const auto boxes = controls_.boxes();
  for (const form::BoxChange& c : command.changes) {
    qtui::TextBox* box = boxes[c.box];
    switch (c.change) {
      case form::Change::SetText:
        // setText, unlike clear(), also drops the box's undo history, which
        // would otherwise keep every text ever typed or pasted for the life
        // of the window.
        box->setText(QString::fromStdString(c.text));
        break;
      case form::Change::ShowBeginning:
        box->showBeginning();
        break;
      case form::Change::SetToolTip:
        box->setToolTip(QString::fromStdString(c.text));
        break;
    }
  }
  announcer_->announce(QString::fromStdString(command.announcement.value_or(std::string())));
  if (command.report) reportFault(QString::fromStdString(*command.report));
}

void Form1::reportFault(const QString& message) {
  // One report serves every fault. A new box each time costs Qt's
  // accessibility bridge a little memory that it never returns while a screen
  // reader is watching, which adds up over a day of use.
  if (!faultReport_) {
    faultReport_ = new QMessageBox(QMessageBox::Warning, toQString(form::kFaultTitle), QString(),
                                   QMessageBox::Ok, this);
    qtui::keepFixedFrame(faultReport_);
    // It may repeat a box's text, which is never markup.
    faultReport_->setTextFormat(Qt::PlainText);
  }
  faultReport_->setText(message);
  faultReport_->exec();
}
