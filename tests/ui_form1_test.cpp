// The calculator window, built offscreen unless QT_QPA_PLATFORM says otherwise.
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRubberBand>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "contrast/window_contrast.h"
#include "form/colour_rules.h"
#include "form/commands.h"
#include "form/controls.h"
#include "form/groups.h"
#include "form/twips.h"
#include "qt/accessibility.h"
#include "qt/form1.h"
#include "qt/form_qt.h"
#include "qt/text_box.h"
#include "qt/widgets.h"

namespace {

using qtui::toQString;

// Clicks a button and dismisses any modal box it opens, returning that box's
// text. A box that stays open past the deadline is closed and reported, so a
// test cannot hang on it.
class ModalWatcher {
 public:
  QString ClickAndDismiss(QPushButton* button) {
    QTimer poll;
    int ticks = 0;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        text_ = box->text();
        title_ = box->windowTitle();
        format_ = box->textFormat();
        box->button(QMessageBox::Ok) ? box->button(QMessageBox::Ok)->click() : box->reject();
      } else if (++ticks > 500) {
        if (QWidget* w = QApplication::activeModalWidget()) w->close();
      }
    });
    poll.start(10);
    QTest::mouseClick(button, Qt::LeftButton);
    return text_;
  }
  QString title() const { return title_; }
  Qt::TextFormat format() const { return format_; }

 private:
  QString text_;
  QString title_;
  Qt::TextFormat format_ = Qt::AutoText;
};

// A scheme by the colours that the window's widgets draw with.
struct Scheme {
  QRgb window, windowText, base, text, button, buttonText, highlight, highlightedText;
};

QPalette PaletteOf(const Scheme& s) {
  QPalette p(QColor::fromRgb(s.button), QColor::fromRgb(s.window));
  p.setColor(QPalette::WindowText, QColor::fromRgb(s.windowText));
  p.setColor(QPalette::Base, QColor::fromRgb(s.base));
  p.setColor(QPalette::Text, QColor::fromRgb(s.text));
  p.setColor(QPalette::ButtonText, QColor::fromRgb(s.buttonText));
  p.setColor(QPalette::Highlight, QColor::fromRgb(s.highlight));
  p.setColor(QPalette::HighlightedText, QColor::fromRgb(s.highlightedText));
  return p;
}

// Dark, as GNOME's Adwaita dark gives it: highlighted text is the window text.
const QPalette kDark = PaletteOf({.window = 0x323232,
                                  .windowText = 0xf0f0f0,
                                  .base = 0x242424,
                                  .text = 0xf0f0f0,
                                  .button = 0x353535,
                                  .buttonText = 0xf0f0f0,
                                  .highlight = 0x15539e,
                                  .highlightedText = 0xf0f0f0});

}  // namespace

class Form1Test : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<Form1> form_;
  QPalette startPalette_;

  static constexpr int kInputCount = static_cast<int>(form::kInputs.size());
  static constexpr int kBoxCount = static_cast<int>(form::kBoxes.size());
  // Boxes by their place on the form, from 1: the inputs, then the results.
  qtui::TextBox* Box(int n) { return form_->controls().boxes()[static_cast<std::size_t>(n - 1)]; }
  qtui::TextBox* Panel() { return form_->controls().vovovPanel; }
  qtui::TextBox* Battery() { return form_->controls().batteryCapacity; }
  qtui::PushButton* Ok() { return form_->controls().ok; }
  qtui::PushButton* Clear() { return form_->controls().clear; }
  void Fill(const QStringList& texts) {
    for (int i = 0; i < texts.size(); ++i) Box(i + 1)->setText(texts[i]);
  }
  // The eight boxes' texts, as the window hands them to its commands.
  std::array<std::string, form::kBoxes.size()> Texts() {
    std::array<std::string, form::kBoxes.size()> texts;
    for (std::size_t i = 0; i < texts.size(); ++i) {
      texts[i] = form_->controls().boxes()[i]->fullText().toStdString();
    }
    return texts;
  }
  static std::array<std::string_view, form::kBoxes.size()> Views(
      const std::array<std::string, form::kBoxes.size()>& texts) {
    std::array<std::string_view, form::kBoxes.size()> views;
    for (std::size_t i = 0; i < texts.size(); ++i) views[i] = texts[i];
    return views;
  }

 private slots:
  void init() {
    form_ = std::make_unique<Form1>();
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
  }
  void cleanup() {
    form_.reset();
    QApplication::setPalette(startPalette_);
  }
  void initTestCase() { startPalette_ = QApplication::palette(); }

  // Every text, frame and outline of the window as rendered, each against
  // what lies behind it.
  void Readable(const char* when) {
    Fill({"100", "5", "5", "12", "3", "50"});
    QTest::mouseClick(Ok(), Qt::LeftButton);
    const auto geometry = [&](std::size_t row) { return form_->controls().all[row]->geometry(); };
    const contrast::Measurement seen = contrast::Measure(form_->grab().toImage(), geometry);
    // Drawn in the scheme of the moment, not in one from before.
    QCOMPARE(QColor(seen.window), QApplication::palette().color(QPalette::Base));
    const std::vector<contrast::Reading>& readings = seen.readings;
    QVERIFY(!readings.empty());
    const contrast::Reading* lowest = &readings.front();
    QStringList tooLow;
    for (const contrast::Reading& r : readings) {
      if (!r.ok()) {
        tooLow << QStringLiteral("%1 %2:1 (needs %3:1)")
                      .arg(r.what)
                      .arg(r.ratio, 0, 'f', 2)
                      .arg(r.required);
      }
      if (r.ratio < lowest->ratio) lowest = &r;
    }
    QVERIFY2(tooLow.isEmpty(), qPrintable(QString::fromLatin1(when) + QStringLiteral(": ") +
                                          tooLow.join(QStringLiteral(", "))));
    qInfo("%s: lowest %s %.2f:1", when, qPrintable(lowest->what), lowest->ratio);
  }

  void readableUnderEveryScheme_data() {
    QTest::addColumn<QPalette>("scheme");
    QTest::newRow("default") << QPalette();
    QTest::newRow("dark") << kDark;
    QTest::newRow("light, dark highlighted text") << PaletteOf({.window = 0xefebe7,
                                                                .windowText = 0x000000,
                                                                .base = 0xffffff,
                                                                .text = 0x000000,
                                                                .button = 0xefebe7,
                                                                .buttonText = 0x000000,
                                                                .highlight = 0xf5d76e,
                                                                .highlightedText = 0x1a1a1a});
    QTest::newRow("high contrast, white on black") << PaletteOf({.window = 0x000000,
                                                                 .windowText = 0xffffff,
                                                                 .base = 0x000000,
                                                                 .text = 0xffffff,
                                                                 .button = 0x000000,
                                                                 .buttonText = 0xffffff,
                                                                 .highlight = 0x00ffff,
                                                                 .highlightedText = 0x000000});
    QTest::newRow("high contrast, black on white") << PaletteOf({.window = 0xffffff,
                                                                 .windowText = 0x000000,
                                                                 .base = 0xffffff,
                                                                 .text = 0x000000,
                                                                 .button = 0xffffff,
                                                                 .buttonText = 0x000000,
                                                                 .highlight = 0x000080,
                                                                 .highlightedText = 0xffffff});
  }
  void readableUnderEveryScheme() {
    QFETCH(QPalette, scheme);
    form_.reset();
    if (scheme.resolveMask() != 0) QApplication::setPalette(scheme);
    init();
    Readable(QTest::currentDataTag());
  }

  // The desktop switches its scheme while the window is open, and back.
  void followsSchemeChange() {
    QApplication::setPalette(kDark);
    QCoreApplication::processEvents();  // widgets learn of it from a posted event
    Readable("switched to dark");
    QApplication::setPalette(startPalette_);
    QCoreApplication::processEvents();
    Readable("switched back");
  }

  void window() {
    QCOMPARE(form_->windowTitle(), toQString(form::kTitle));
    QCOMPARE(form_->size(), qtui::kClientSize);
    QCOMPARE(form_->minimumSize(), form_->maximumSize());
    const Qt::WindowFlags flags = form_->windowFlags();
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(flags & Qt::WindowTitleHint);
    const qreal dpr = form_->devicePixelRatio();
    for (int size : {16, 32}) {
      const QPixmap icon = form_->windowIcon().pixmap(QSize(size, size), dpr);
      QCOMPARE(icon.size(), QSize(size, size) * dpr);
    }
    QCOMPARE(form_->palette().color(form_->backgroundRole()),
             form_->palette().color(QPalette::Base));
  }

  void controlTable_data() {
    QTest::addColumn<int>("row");
    for (int i = 0; i < static_cast<int>(form::kControlCount); ++i) {
      QTest::newRow(form::kControls[static_cast<std::size_t>(i)].name.data()) << i;
    }
  }
  void controlTable() {
    QFETCH(int, row);
    const form::ControlDescription& control = form::kControls[static_cast<std::size_t>(row)];
    QWidget* w = form_->controls().all[static_cast<std::size_t>(row)];
    QVERIFY(w);
    QCOMPARE(w->parentWidget(), form_.get());
    QCOMPARE(w->objectName(), toQString(control.name));

    // Laid out in logical pixels at the toolkits' common density.
    const QRect table(form::TwipsToPixels(control.twips.left, form::kLogicalDpi),
                      form::TwipsToPixels(control.twips.top, form::kLogicalDpi),
                      form::TwipsToPixels(control.twips.width, form::kLogicalDpi),
                      form::TwipsToPixels(control.twips.height, form::kLogicalDpi));
    if (control.autoSize) {
      QCOMPARE(w->pos(), table.topLeft());
      QCOMPARE(w->size(), w->sizeHint());
      QVERIFY(w->width() > 0 && w->height() > 0);
    } else {
      QCOMPARE(w->geometry(), table);
    }

    switch (control.kind) {
      case form::Kind::Label: {
        auto* label = qobject_cast<QLabel*>(w);
        QVERIFY(label);
        QCOMPARE(label->text(), toQString(control.text));
        QCOMPARE(label->wordWrap(), !control.autoSize);
        QCOMPARE(label->alignment() & Qt::AlignHorizontal_Mask,
                 control.align == form::Align::Centre ? Qt::AlignHCenter : Qt::AlignLeft);
        QVERIFY(label->autoFillBackground());
        // Every label sits on the window's own colour, in its text colour
        // unless the table fixes one: that colour where it reads well under
        // this scheme, the nearest of its hue that does for the red note.
        const QColor window = form_->palette().color(QPalette::Base);
        QCOMPARE(label->palette().color(label->backgroundRole()), window);
        const form::Colour shown = form::ShownForeground(control, window.rgb() & 0xFFFFFF);
        const QColor text = shown.source == form::Colour::Source::Rgb
                                ? QColor::fromRgb(shown.rgb)
                                : form_->palette().color(QPalette::Text);
        QCOMPARE(label->palette().color(label->foregroundRole()), text);
        if (control.name == "Label24") {
          QVERIFY2(text.red() > 2 * text.green() && text.green() == text.blue(), "a red");
        }
        QVERIFY(form::ContrastRatio(text.rgb() & 0xFFFFFF, window.rgb() & 0xFFFFFF) >=
                form::NeededContrast(control));
        QCOMPARE(qobject_cast<qtui::DraggableLabel*>(w) != nullptr, control.draggable);
        break;
      }
      case form::Kind::TextBox: {
        auto* box = qobject_cast<QLineEdit*>(w);
        QVERIFY(box);
        QVERIFY(box->text().isEmpty());
        QVERIFY(box->hasFrame());
        QVERIFY(!box->isReadOnly());
        // The boxes' narrow face, or the first of its alternatives installed.
        const QString face = QFontInfo(box->font()).family();
        bool described = face == toQString(control.font.family);
        for (const std::string_view alternative : control.font.alternatives) {
          described = described || face == toQString(alternative);
        }
        QVERIFY2(described, qPrintable(face));
        break;
      }
      case form::Kind::Button: {
        auto* button = qobject_cast<QPushButton*>(w);
        QVERIFY(button);
        QCOMPARE(button->text(), toQString(control.text));
        QVERIFY(!button->isDefault());
        QVERIFY(!button->autoDefault());
        break;
      }
      case form::Kind::Frame:
        QVERIFY(qobject_cast<qtui::RectangleShape*>(w));
        QVERIFY(!w->autoFillBackground());
        QVERIFY(w->testAttribute(Qt::WA_TransparentForMouseEvents));
        break;
      case form::Kind::Picture: {
        auto* picture = qobject_cast<qtui::PictureBox*>(w);
        QVERIFY(picture);
        QCOMPARE(picture->picture().deviceIndependentSize().toSize(), QSize(826, 65));
        // On a denser screen the sharper banner is picked.
        QCOMPARE(picture->picture().devicePixelRatio(), form_->devicePixelRatio());
        QCOMPARE(picture->frameShadow(), QFrame::Sunken);
        QCOMPARE(picture->palette().color(picture->backgroundRole()),
                 form_->palette().color(QPalette::HighlightedText));
        break;
      }
    }

    if (!control.font.family.empty()) {
      QCOMPARE(w->font().family(), toQString(control.font.family));
      QCOMPARE(w->font().pointSizeF(), control.font.points);
      QCOMPARE(w->font().bold(), control.font.bold);
      QVERIFY(!w->font().italic() && !w->font().underline() && !w->font().strikeOut());
    }
  }

  // A few rectangles written out in pixels, beside the table's twips.
  void pixelGeometry() {
    auto at = [&](const char* name) {
      return form_->findChild<QWidget*>(QString::fromLatin1(name))->geometry();
    };
    QCOMPARE(at("Picture1"), QRect(-112, 0, 705, 73));
    QCOMPARE(at("Label1"), QRect(-112, 88, 817, 49));
    QCOMPARE(at("Text3"), QRect(160, 256, 89, 25));
    QCOMPARE(at("Shape3"), QRect(8, 328, 577, 129));
    QCOMPARE(at("Command2"), QRect(368, 576, 113, 25));
    QCOMPARE(form_->findChild<QWidget*>(QStringLiteral("Label4"))->pos(), QPoint(304, 160));
  }

  void stackingOrder() {
    QStringList built;
    for (QObject* child : form_->children()) {
      // Children run back to front; the announcer is no control of the form.
      if (child->isWidgetType() && !qobject_cast<qtui::Announcer*>(child)) {
        built.prepend(child->objectName());
      }
    }
    QStringList table;
    for (const form::ControlDescription& control : form::kControls)
      table << toQString(control.name);
    QCOMPARE(built, table);
  }

  void startStateAndTabChain() {
    for (int n = 1; n <= kBoxCount; ++n) QVERIFY(Box(n)->text().isEmpty());
    QApplication::setActiveWindow(form_.get());
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    QCOMPARE(QApplication::focusWidget(), Box(1));
    const QStringList chain = {"Text2", "Text3",    "Text4",    "Text5",    "Text6", "Text7",
                               "Text8", "Command1", "Command2", "Picture1", "Text1"};
    for (const QString& next : chain) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QCOMPARE(QApplication::focusWidget()->objectName(), next);
    }
  }

  void ok_data() {
    QTest::addColumn<QStringList>("inputs");
    QTest::addColumn<QString>("panel");
    QTest::addColumn<QString>("battery");
    QTest::newRow("road") << QStringList{"100", "5", "5", "12", "3", "50"} << "188.5"
                          << "333.333333333333";
    QTest::newRow("second") << QStringList{"200", "8", "4.5", "24", "2", "80"} << "670.222222222222"
                            << "250";
    QTest::newRow("units typed") << QStringList{"100 W", "5h", "5", "12V", "", "50%"} << "188.5"
                                 << "83.3333333333333";
  }
  void ok() {
    QFETCH(QStringList, inputs);
    QFETCH(QString, panel);
    QFETCH(QString, battery);
    Fill(inputs);
    Panel()->setText(QStringLiteral("typed over"));
    Battery()->setText(QStringLiteral("typed over"));
    for (int round = 0; round < 2; ++round) {
      QTest::mouseClick(Ok(), Qt::LeftButton);
      QCOMPARE(Panel()->text(), panel);
      QCOMPARE(Battery()->text(), battery);
    }
    for (int n = 1; n <= kInputCount; ++n) QCOMPARE(Box(n)->text(), inputs[n - 1]);
  }

  // A box too narrow for its number shows its beginning, not its tail; a
  // result is whole in its tooltip and to screen readers.
  void resultsReadFromTheirBeginning_data() {
    QTest::addColumn<QStringList>("inputs");
    QTest::addColumn<QString>("panel");
    QTest::addColumn<QString>("battery");
    QTest::newRow("road") << QStringList{"100", "5", "5", "12", "3", "50"} << "188.5"
                          << "333.333333333333";
    QTest::newRow("tiny panel") << QStringList{"1", "1", "7000", "12", "3", "50"}
                                << "0.000269285714285714"
                                << "0.666666666666667";
    QTest::newRow("long inputs") << QStringList{"100 W for the pump and the lights in the barn",
                                                "5 hours every day",
                                                "5",
                                                "12 V, four batteries in parallel",
                                                "3",
                                                "50 per cent"}
                                 << "188.5"
                                 << "333.333333333333";
  }
  void resultsReadFromTheirBeginning() {
    QFETCH(QStringList, inputs);
    QFETCH(QString, panel);
    QFETCH(QString, battery);
    Fill(inputs);
    QTest::mouseClick(Ok(), Qt::LeftButton);
    QCOMPARE(Panel()->text(), panel);
    QCOMPARE(Battery()->text(), battery);
    for (int n = 1; n <= kBoxCount; ++n) {
      // The cursor stands at the first character, at the box's left edge.
      QCOMPARE(Box(n)->cursorPosition(), 0);
      QVERIFY2(Box(n)->inputMethodQuery(Qt::ImCursorRectangle).toRect().left() < 8,
               qPrintable(Box(n)->objectName()));
    }
    for (qtui::TextBox* result : {Panel(), Battery()}) {
      QCOMPARE(result->toolTip(), result->text());
      QCOMPARE(QAccessible::queryAccessibleInterface(result)->text(QAccessible::Value),
               result->text());
    }
    // Once the user edits a result, the tooltip no longer claims it.
    QTest::keyClick(Battery(), Qt::Key_X);
    QVERIFY(Battery()->toolTip().isEmpty());
    QTest::mouseClick(Clear(), Qt::LeftButton);
    QVERIFY(Panel()->toolTip().isEmpty());
  }

  // A box read otherwise than a person reads it is named after OK, in the
  // report that faults use, its text shown as typed; a unit after a number
  // is not.
  void misreadingReport_data() {
    QTest::addColumn<QStringList>("inputs");
    QTest::addColumn<bool>("named");
    QTest::newRow("decimal comma") << QStringList{"100", "1,5", "5", "12", "3", "50"} << true;
    QTest::newRow("markup") << QStringList{"100", "1,5<b>h</b>", "5", "12", "3", "50"} << true;
    QTest::newRow("unit") << QStringList{"100", "5", "5", "12V", "3", "50"} << false;
  }
  void misreadingReport() {
    QFETCH(QStringList, inputs);
    QFETCH(bool, named);
    Fill(inputs);
    const std::optional<std::string> report = form::Ok(Views(Texts())).report;
    QCOMPARE(report.has_value(), named);
    ModalWatcher watcher;
    const QString shown = watcher.ClickAndDismiss(Ok());
    QCOMPARE(shown, named ? QString::fromStdString(*report) : QString());
    if (named) {
      QVERIFY(shown.startsWith(QStringLiteral("Working Time/day holds ") + inputs[1]));
      QCOMPARE(watcher.format(), Qt::PlainText);
    }
  }

  // A result of sixteen characters shows whole in its box: the caret at its
  // end stands where the text's width puts it, with nothing scrolled away,
  // and inside the box.
  void sixteenCharacterResultsShowWhole() {
    Fill({"100", "5", "5", "12", "3", "50"});
    QTest::mouseClick(Ok(), Qt::LeftButton);
    QCOMPARE(Battery()->text().size(), 16);
    for (qtui::TextBox* result : {Panel(), Battery()}) {
      const QRect start = result->inputMethodQuery(Qt::ImCursorRectangle).toRect();
      result->setCursorPosition(static_cast<int>(result->text().size()));
      const QRect end = result->inputMethodQuery(Qt::ImCursorRectangle).toRect();
      const int width = QFontMetrics(result->font()).horizontalAdvance(result->text());
      QVERIFY2(std::abs(end.left() - (start.left() + width)) <= 1, qPrintable(result->text()));
      QVERIFY2(end.right() < result->width(), qPrintable(result->text()));
    }
  }

  void faultReport_data() {
    QTest::addColumn<QStringList>("inputs");
    QTest::addColumn<QString>("panel");
    QTest::newRow("all empty") << QStringList{"", "", "", "", "", ""} << "0";
    QTest::newRow("not numbers") << QStringList{"100", "5", "abc", "12", "3", "x"} << "0";
    QTest::newRow("no DOD") << QStringList{"100", "5", "5", "12", "3", ""} << "188.5";
    QTest::newRow("voltage 0") << QStringList{"100", "5", "5", "0", "3", "50"} << "0";
    QTest::newRow("huge") << QStringList{"100", "1e999", "5", "12", "3", "50"} << "0";
    QTest::newRow("result too large")
        << QStringList{"1e300", "1e10", "1e10", "1", "0", "100"} << "1.885E+300";
  }
  void faultReport() {
    QFETCH(QStringList, inputs);
    QFETCH(QString, panel);
    Fill(inputs);
    Panel()->setText(QStringLiteral("old panel"));
    Battery()->setText(QStringLiteral("old battery"));
    // The wording is the description's (its own tests pin it).
    const std::optional<std::string> report = form::Ok(Views(Texts())).report;
    QVERIFY(report);
    ModalWatcher watcher;
    QCOMPARE(watcher.ClickAndDismiss(Ok()), QString::fromStdString(*report));
    QCOMPARE(watcher.title(), toQString(form::kFaultTitle));
    QCOMPARE(Panel()->text(), panel);
    QCOMPARE(Battery()->text(), QStringLiteral("old battery"));
    for (int n = 1; n <= kInputCount; ++n) QCOMPARE(Box(n)->text(), inputs[n - 1]);
    QVERIFY(form_->isVisible());
  }

  // Whatever OK or Clear changes, the window applies: each box's text, where
  // its view starts, its tooltip, and the report.
  void appliesEveryChange_data() {
    QTest::addColumn<bool>("clear");
    QTest::addColumn<QStringList>("typed");
    const QStringList road{"100", "5", "5", "12", "3", "50", "typed", "over"};
    QTest::newRow("OK road") << false << road;
    QTest::newRow("OK long texts") << false
                                   << QStringList{"100 W for the pump and the lights in the barn",
                                                  "5 hours every day",
                                                  "5",
                                                  "12 V, four batteries in parallel",
                                                  "3",
                                                  "50 per cent",
                                                  "a panel typed over and over",
                                                  "a capacity typed over and over"};
    QTest::newRow("OK no DOD") << false
                               << QStringList{"100", "5", "5", "12", "3", "", "", "earlier"};
    QTest::newRow("OK every box empty") << false << QStringList(8, QString());
    QTest::newRow("Clear") << true << road;
  }
  void appliesEveryChange() {
    QFETCH(bool, clear);
    QFETCH(QStringList, typed);
    // Typed, so that each box's cursor stands at its end and undo has
    // something to bring back.
    for (int n = 1; n <= kBoxCount; ++n) QTest::keyClicks(Box(n), typed[n - 1]);
    const std::array<std::string, form::kBoxes.size()> before = Texts();
    const form::Command expected = clear ? form::Clear() : form::Ok(Views(before));
    ModalWatcher watcher;
    const QString report = watcher.ClickAndDismiss(clear ? Clear() : Ok());
    QCOMPARE(report, expected.report ? QString::fromStdString(*expected.report) : QString());

    for (std::size_t i = 0; i < form::kBoxes.size(); ++i) {
      qtui::TextBox* box = form_->controls().boxes()[i];
      std::string text = before[i];
      std::string toolTip;
      bool set = false, fromBeginning = false;
      for (const form::BoxChange& c : expected.changes) {
        if (c.box != i) continue;
        if (c.change == form::Change::SetText) text = c.text, set = true;
        if (c.change == form::Change::ShowBeginning) fromBeginning = true;
        if (c.change == form::Change::SetToolTip) toolTip = c.text;
      }
      const char* name = form::kBoxes[i].box.control().name.data();
      QVERIFY2(box->fullText() == QString::fromStdString(text), name);
      QVERIFY2(box->toolTip() == QString::fromStdString(toolTip), name);
      if (set) QVERIFY2(!box->isUndoAvailable(), name);
      if (fromBeginning) {
        QVERIFY2(box->cursorPosition() == 0, name);
        QVERIFY2(box->inputMethodQuery(Qt::ImCursorRectangle).toRect().left() < 8, name);
      }
    }
  }

  // One report serves every fault, with each fault's own words.
  void eachFaultReportedAfresh() {
    ModalWatcher first, second;
    const std::optional<std::string> everyBoxEmpty = form::Ok(Views(Texts())).report;
    QCOMPARE(first.ClickAndDismiss(Ok()), QString::fromStdString(everyBoxEmpty.value_or("")));
    Fill({"100", "5", "5", "12", "3", ""});
    const std::optional<std::string> noDod = form::Ok(Views(Texts())).report;
    QVERIFY(noDod && noDod != everyBoxEmpty);
    QCOMPARE(second.ClickAndDismiss(Ok()), QString::fromStdString(*noDod));
    QCOMPARE(Panel()->text(), QStringLiteral("188.5"));
  }

  void clear() {
    Fill({"1", "2", "3", "4", "5", "6", "7", "8"});
    QTest::keyClicks(Box(1), QStringLiteral("0000"));  // typed, so undoable
    QVERIFY(Box(1)->isUndoAvailable());
    QTest::mouseClick(Clear(), Qt::LeftButton);
    for (int n = 1; n <= kBoxCount; ++n) {
      QVERIFY(Box(n)->text().isEmpty());
      // Nothing typed before Clear is kept behind it.
      QVERIFY(!Box(n)->isUndoAvailable());
    }
    QTest::mouseClick(Clear(), Qt::LeftButton);
    for (int n = 1; n <= kBoxCount; ++n) QVERIFY(Box(n)->text().isEmpty());
  }

  // Enter on a focused button presses it, as Space does; neither button is
  // a default, so Enter in a box (below) still does nothing.
  void enterPressesTheFocusedButton_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
    QTest::newRow("Space") << int(Qt::Key_Space);
  }
  void enterPressesTheFocusedButton() {
    QFETCH(int, key);
    Fill({"100", "5", "5", "12", "3", "50"});
    QApplication::setActiveWindow(form_.get());
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    Ok()->setFocus();
    QTest::keyClick(Ok(), Qt::Key(key));
    QCOMPARE(Battery()->text(), QStringLiteral("333.333333333333"));
    Clear()->setFocus();
    QTest::keyClick(Clear(), Qt::Key(key));
    QVERIFY(Box(1)->text().isEmpty());
    QVERIFY(!Ok()->isDefault() && !Clear()->isDefault());
  }

  // What a screen reader is told of each box: caption, spoken unit, and the
  // whole figure as one attribute run (Orca builds the line it speaks from
  // the runs, and Qt's own line edit reports empty ones).
  void screenReaderReadsEachBox_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << "";
    QTest::newRow("one digit") << "0";
    QTest::newRow("two digits") << "12";
    QTest::newRow("decimals") << "333.333333333333";
  }
  void screenReaderReadsEachBox() {
    QFETCH(QString, text);
    for (int n = 1; n <= 8; ++n) {
      const form::BoxDescription& names = form::kBoxes[static_cast<std::size_t>(n - 1)];
      Box(n)->setText(text);
      QAccessibleInterface* box = QAccessible::queryAccessibleInterface(Box(n));
      QCOMPARE(box->role(), QAccessible::EditableText);
      QCOMPARE(box->text(QAccessible::Name), toQString(names.Caption()));
      QCOMPARE(box->text(QAccessible::Description), QString::fromStdString(names.SpokenUnit()));
      QAccessibleTextInterface* shown = box->textInterface();
      QVERIFY(shown);
      QCOMPARE(shown->text(0, shown->characterCount()), text);
      for (int offset = 0; offset <= text.size(); ++offset) {
        int start = -1, end = -1;
        shown->attributes(offset, &start, &end);
        QCOMPARE(start, 0);
        QCOMPARE(end, text.size());
      }
    }
  }

  // Each frame is a group named by its heading that holds its section's
  // boxes: their parent for screen readers, and the window's child in their
  // place. Every box is in one group; the tree reads the same both ways.
  void screenReaderGroups() {
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(form_.get());
    for (const form::GroupDescription& group : form::kGroups) {
      QAccessibleInterface* frame =
          QAccessible::queryAccessibleInterface(form_->controls()[group.frame]);
      QCOMPARE(frame->role(), QAccessible::Grouping);
      QCOMPARE(frame->text(QAccessible::Name), toQString(group.heading.control().text));
      QCOMPARE(frame->parent(), window);
      QVERIFY(window->indexOfChild(frame) >= 0);
      QCOMPARE(window->child(window->indexOfChild(frame)), frame);
      QCOMPARE(frame->childCount(), static_cast<int>(group.count));
      for (std::size_t i = 0; i < group.count; ++i) {
        qtui::TextBox* member = Box(static_cast<int>(group.boxes[i]) + 1);
        QAccessibleInterface* box = QAccessible::queryAccessibleInterface(member);
        QCOMPARE(box->parent(), frame);
        QCOMPARE(frame->child(static_cast<int>(i)), box);
        QCOMPARE(frame->indexOfChild(box), static_cast<int>(i));
        QCOMPARE(window->indexOfChild(box), -1);
      }
    }
    // No child of the window is a grouped box, and every child says so.
    for (int i = 0; i < window->childCount(); ++i) {
      QAccessibleInterface* child = window->child(i);
      QVERIFY(child);
      QCOMPARE(window->indexOfChild(child), i);
      QVERIFY(child->role() != QAccessible::EditableText);
    }
  }

  void screenReaderRoles() {
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(form_.get());
    QCOMPARE(window->role(), QAccessible::Window);
    QCOMPARE(window->text(QAccessible::Name), toQString(form::kTitle));
    QAccessibleInterface* banner =
        QAccessible::queryAccessibleInterface(form_->controls()[form::kBanner]);
    QCOMPARE(banner->role(), QAccessible::Graphic);
    QCOMPARE(banner->text(QAccessible::Name), toQString(form::kBannerName));
    QVERIFY(banner->state().focusable);
  }

  // Tab still selects the figure it comes to (a moment later, after the
  // focus has been announced); a click does not.
  void tabSelectsTheFigure() {
    Fill({"100", "5"});
    QApplication::setActiveWindow(form_.get());
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    QTest::keyClick(Box(1), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), Box(2));
    QTRY_COMPARE(Box(2)->selectedText(), QStringLiteral("5"));
    QTest::keyClick(Box(2), Qt::Key_Backtab);
    QTRY_COMPARE(Box(1)->selectedText(), QStringLiteral("100"));
    QTest::mouseClick(Box(2), Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), Box(2));
    // Tab's selection comes as a posted call: any such call has run by now.
    QCoreApplication::sendPostedEvents();
    QVERIFY(!Box(2)->hasSelectedText());
  }

  // OK tells a screen reader the results while the focus stays on it;
  // Clear and a fault take the notification back.
  void resultsAnnounced() {
    auto* announcer = form_->findChild<qtui::Announcer*>();
    QVERIFY(announcer);
    QVERIFY(!announcer->isVisible());
    QAccessibleInterface* notification = QAccessible::queryAccessibleInterface(announcer);
    QCOMPARE(notification->role(), QAccessible::Notification);
    Fill({"100", "5", "5", "12", "3", "50"});
    QApplication::setActiveWindow(form_.get());
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    Ok()->setFocus();
    QTest::keyClick(Ok(), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), Ok());
    QVERIFY(announcer->isVisible());
    QVERIFY(announcer->size().isEmpty());  // it draws nothing
    QCOMPARE(notification->text(QAccessible::Name),
             QStringLiteral("Vovov Panel 188.5 W, Battery Capacity 333.333333333333 AH"));
    QTest::mouseClick(Clear(), Qt::LeftButton);
    QVERIFY(!announcer->isVisible());
    Fill({"100", "5", "5", "12", "3", "50"});
    QTest::mouseClick(Ok(), Qt::LeftButton);
    QVERIFY(announcer->isVisible());
    Box(6)->setText(QString());
    ModalWatcher watcher;
    QVERIFY(!watcher.ClickAndDismiss(Ok()).isEmpty());
    QVERIFY(!announcer->isVisible());
  }

  // A reader's edits land in the whole text, not only the stretch the line
  // edit holds; setting all the reader sees replaces the whole.
  void screenReaderEditsTheWholeText() {
    const QString tail(3 * qtui::TextBox::kMaxShown, u'7');
    Box(1)->setText(QStringLiteral("12") + tail);
    Box(1)->showBeginning();
    QVERIFY(Box(1)->text().size() < Box(1)->fullText().size());
    QAccessibleEditableTextInterface* edit =
        QAccessible::queryAccessibleInterface(Box(1))->editableTextInterface();
    QVERIFY(edit);
    edit->insertText(0, QStringLiteral("9"));
    QCOMPARE(Box(1)->fullText(), QStringLiteral("912") + tail);
    edit->deleteText(1, 2);
    QCOMPARE(Box(1)->fullText(), QStringLiteral("92") + tail);
    const int count =
        QAccessible::queryAccessibleInterface(Box(1))->textInterface()->characterCount();
    edit->replaceText(0, count, QStringLiteral("42"));
    QCOMPARE(Box(1)->fullText(), QStringLiteral("42"));
  }

  // A reader's edit of a long text costs what a paste costs: the line edit
  // is never handed the whole text, only the stretch around the edit.
  void screenReaderEditsALongTextInAStretch() {
    const QString tail(1'000'000, u'7');
    Box(1)->setText(tail);
    Box(1)->showBeginning();
    qsizetype longest = 0;
    const auto watch = connect(Box(1), &QLineEdit::textChanged, Box(1), [&](const QString& now) {
      longest = std::max(longest, now.size());
    });
    QAccessibleEditableTextInterface* edit =
        QAccessible::queryAccessibleInterface(Box(1))->editableTextInterface();
    QVERIFY(edit);
    edit->insertText(2, QStringLiteral("9"));
    QVERIFY(Box(1)->fullText() == QString(tail).insert(2, u'9'));
    const int count =
        QAccessible::queryAccessibleInterface(Box(1))->textInterface()->characterCount();
    edit->replaceText(0, count, tail + QStringLiteral("1"));
    QVERIFY(Box(1)->fullText() == tail + QStringLiteral("1"));
    disconnect(watch);
    QVERIFY2(longest <= qtui::TextBox::kMaxShown, qPrintable(QString::number(longest)));
  }

  // The banner, last in the Tab chain, shows when it has the focus.
  void bannerShowsFocus() {
    QApplication::setActiveWindow(form_.get());
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    auto* banner = form_->findChild<qtui::PictureBox*>(QStringLiteral("Picture1"));
    Clear()->setFocus();
    const QImage without = banner->grab().toImage();
    QTest::keyClick(Clear(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), banner);
    QVERIFY(banner->grab().toImage() != without);
    QTest::keyClick(banner, Qt::Key_Tab);
    QCOMPARE(banner->grab().toImage(), without);
  }

  void enterAndEscapeDoNothing() {
    Fill({"100", "5", "5", "12", "3", "50"});
    QApplication::setActiveWindow(form_.get());
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    QTest::keyClick(Box(1), Qt::Key_Return);
    QTest::keyClick(Box(6), Qt::Key_Enter);
    QTest::keyClick(Box(1), Qt::Key_Escape);
    QVERIFY(Panel()->text().isEmpty());
    QVERIFY(form_->isVisible());
  }

  void boxesHaveNoLengthLimit() {
    const QString longText(200000, QLatin1Char('7'));
    Box(1)->setText(longText);
    // The line edit holds a stretch of a long text; the box holds all of it.
    QCOMPARE(qobject_cast<qtui::TextBox*>(Box(1))->fullText(), longText);
  }

  // QLineEdit lays out and measures all the text it holds on every change and
  // every paint, and keeps a record per pasted character for undo; a box
  // gives it only a stretch of a long paste, yet OK reads all of it.
  void hugePaste() {
    QString text(10'000'000 - 3, u' ');
    text += QStringLiteral("100");  // the Total Power, behind 10 MB of blanks
    Fill({"", "5", "5", "12", "3", "50"});
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(Box(1), Qt::Key_V, Qt::ControlModifier);
    QVERIFY(Box(1)->text().size() <= qtui::TextBox::kMaxShown);
    QVERIFY(!Box(1)->isUndoAvailable());
    QTest::mouseClick(Ok(), Qt::LeftButton);
    QCOMPARE(Panel()->text(), QStringLiteral("188.5"));
    QTest::mouseClick(Clear(), Qt::LeftButton);
    QVERIFY(qobject_cast<qtui::TextBox*>(Box(1))->fullText().isEmpty());
    QVERIFY(Box(1)->text().isEmpty());
  }

  void dragLabel4Outline() {
    auto* label = form_->findChild<qtui::DraggableLabel*>(QStringLiteral("Label4"));
    const QRect before = label->geometry();
    QTest::mousePress(label, Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(label->outline());
    QVERIFY(label->outline()->isVisible());
    QCOMPARE(label->outline()->geometry(), before);
    QMouseEvent move(QEvent::MouseMove, QPointF(45, 25), label->mapToGlobal(QPointF(45, 25)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(label, &move);
    QCOMPARE(label->outline()->geometry(), before.translated(40, 20));
    QTest::mouseRelease(label, Qt::LeftButton, {}, QPoint(45, 25));
    QVERIFY(!label->outline());
    QCOMPARE(label->geometry(), before);
    QVERIFY(form_->findChildren<QRubberBand*>().isEmpty());
  }

  // Runs the event loop, so it comes last.
  void closingEndsTheProgram() {
    QSignalSpy lastClosed(qApp, &QGuiApplication::lastWindowClosed);
    bool timedOut = false;
    QTimer::singleShot(0, form_.get(), &QWidget::close);
    QTimer::singleShot(5000, qApp, [&] {
      timedOut = true;
      QCoreApplication::quit();
    });
    QCoreApplication::exec();
    QVERIFY(!timedOut);
    QCOMPARE(lastClosed.count(), 1);
  }
};

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  Form1Test test;
  return QTest::qExec(&test, argc, argv);
}

#include "ui_form1_test.moc"
