// The calculator window.
#pragma once

#include <QWidget>
#include <array>
#include <utility>
#include <vector>

class QMessageBox;

namespace ui {
struct ControlSpec;
class TextBox;
}  // namespace ui

class Form1 : public QWidget {
  Q_OBJECT
 public:
  explicit Form1(QWidget* parent = nullptr);

 protected:
  void changeEvent(QEvent* event) override;

 private slots:
  // OK: shows 0 in the panel box, calculates, writes what was computed and
  // then reports a fault, if any.
  void Ok();
  // Clear: empties the eight boxes, Text1 to Text8.
  void ClearAll();

 private:
  QWidget* Create(const ui::ControlSpec& control);
  void ReportFault(const QString& message);
  // Fixed colours and the boxes' outlines that the current scheme allows.
  void FollowColourScheme();

  std::array<ui::TextBox*, 8> boxes_{};
  QMessageBox* faultReport_ = nullptr;  // made at the first fault
  // Filled as the controls are made, since palette changes arrive meanwhile.
  std::vector<std::pair<QWidget*, const ui::ControlSpec*>> fixedColours_;
  std::vector<QWidget*> outlined_;
};
