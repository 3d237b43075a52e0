// The calculator window.
#pragma once

#include <QWidget>
#include <array>
#include <cstdint>

class QMessageBox;

namespace ui {
struct ControlSpec;
class TextBox;
}  // namespace ui

class Form1 : public QWidget {
  Q_OBJECT
 public:
  explicit Form1(QWidget* parent = nullptr);

 private slots:
  // OK: shows 0 in the panel box, calculates, writes what was computed and
  // then reports a fault, if any.
  void Ok();
  // Clear: empties the eight boxes, Text1 to Text8.
  void ClearAll();

 private:
  QWidget* Create(const ui::ControlSpec& control);
  void ReportFault(const QString& message);

  // Shown in the panel box while a calculation runs; never changes.
  const std::int32_t panelPlaceholder_ = 0;
  std::array<ui::TextBox*, 8> boxes_{};
  QMessageBox* faultReport_ = nullptr;  // made at the first fault
};
