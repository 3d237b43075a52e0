// The calculator window, built with Qt from the window's description.
#pragma once

#include <QWidget>
#include <utility>
#include <vector>

#include "form/commands.h"
#include "form/control_handles.h"

class QMessageBox;

namespace qtui {
class Announcer;
class PictureBox;
class PushButton;
class TextBox;
}  // namespace qtui

// What the window's code works with, handed back when the window is built.
using Form1Controls =
    form::Controls<QWidget*, qtui::TextBox*, qtui::PushButton*, qtui::PictureBox*>;

class Form1 : public QWidget {
  Q_OBJECT
 public:
  explicit Form1(QWidget* parent = nullptr);
  const Form1Controls& controls() const { return controls_; }

 protected:
  void changeEvent(QEvent* event) override;

 private slots:
  // OK and Clear: apply what the description's commands change.
  void ok();
  void clearAll();

 private:
  Form1Controls build();
  QWidget* create(const form::ControlDescription& control);
  void apply(const form::Command& command);
  void reportFault(const QString& message);
  // Fixed colours and the boxes' outlines that the current scheme allows.
  void followColourScheme();

  // Filled as the controls are made, since palette changes arrive meanwhile.
  std::vector<std::pair<QWidget*, const form::ControlDescription*>> fixedColours_;
  std::vector<QWidget*> outlined_;
  const Form1Controls controls_;
  QMessageBox* faultReport_ = nullptr;  // made at the first fault
  qtui::Announcer* announcer_ = nullptr;
};
