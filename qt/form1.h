// The calculator window, built with Qt from the window's description.
#pragma once

#include <QWidget>
#include <array>
#include <utility>
#include <vector>

#include "form/controls.h"

class QMessageBox;

namespace qtui {
class PushButton;
class TextBox;
}  // namespace qtui

// What the window's code works with, handed back when the window is built.
struct Form1Controls {
  std::array<qtui::TextBox*, form::kInputs.size()> inputs{};  // in calc::SizingField order
  qtui::TextBox* vovovPanel = nullptr;
  qtui::TextBox* batteryCapacity = nullptr;
  qtui::PushButton* ok = nullptr;
  qtui::PushButton* clear = nullptr;
  // Each control of the description, by its row.
  std::array<QWidget*, form::kControlCount> all{};

  QWidget* operator[](form::ControlId id) const { return all[id.row]; }
  // The eight boxes: the inputs, then the two results.
  std::array<qtui::TextBox*, form::kBoxes.size()> boxes() const;
};

class Form1 : public QWidget {
  Q_OBJECT
 public:
  explicit Form1(QWidget* parent = nullptr);
  const Form1Controls& controls() const { return controls_; }

 protected:
  void changeEvent(QEvent* event) override;

 private slots:
  // OK: shows the placeholder in the panel box, calculates, writes what was
  // computed and then reports a fault, if any.
  void ok();
  // Clear: empties the eight boxes.
  void clearAll();

 private:
  Form1Controls build();
  QWidget* create(const form::ControlSpec& control);
  void reportFault(const QString& message);
  // Fixed colours and the boxes' outlines that the current scheme allows.
  void followColourScheme();

  // Filled as the controls are made, since palette changes arrive meanwhile.
  std::vector<std::pair<QWidget*, const form::ControlSpec*>> fixedColours_;
  std::vector<QWidget*> outlined_;
  const Form1Controls controls_;
  QMessageBox* faultReport_ = nullptr;  // made at the first fault
};
