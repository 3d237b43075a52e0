// Editing a long text in a box, from the keyboard, offscreen unless
// QT_QPA_PLATFORM says otherwise: the whole text changes as it would in a
// plain line edit, though the line edit holds only a stretch of it.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHash>
#include <QMenu>
#include <QTest>
#include <memory>

#include "qt/text_box.h"

namespace {

// Far longer than the stretch, with a blank now and then so that Ctrl+arrow
// moves by words; no two nearby stretches alike, so a shifted edit shows.
QString LongText() {
  QString text;
  for (int i = 0; i < 200000; ++i) {
    text += i % 97 == 96 ? QChar(u' ') : QChar(u'a' + (i * 7 + i / 26) % 26);
  }
  return text;
}

// Runs a script of space-separated steps on the box: a key ("End", "Home",
// "Left", "Right", "Backspace", "Delete", "Word-Left", "Word-Right"), or a
// chord ("Ctrl+A", "Ctrl+C", "Ctrl+X", "Ctrl+V"), each optionally with
// "Shift+" in front and "*N" behind to repeat it; or "'TEXT'" to type TEXT.
void Run(qtui::TextBox* box, const QString& script) {
  for (QString step : script.split(u' ', Qt::SkipEmptyParts)) {
    if (step.startsWith(u'\'')) {
      QTest::keyClicks(box, step.mid(1, step.size() - 2));
      continue;
    }
    int times = 1;
    if (const qsizetype star = step.indexOf(u'*'); star >= 0) {
      times = step.mid(star + 1).toInt();
      step.truncate(star);
    }
    Qt::KeyboardModifiers modifiers;
    if (step.startsWith(QLatin1String("Shift+"))) {
      modifiers |= Qt::ShiftModifier;
      step.remove(0, 6);
    }
    if (step.startsWith(QLatin1String("Ctrl+")) || step.startsWith(QLatin1String("Word-"))) {
      modifiers |= Qt::ControlModifier;
      step.remove(0, 5);
    }
    static const QHash<QString, Qt::Key> keys = {
        {"End", Qt::Key_End},
        {"Home", Qt::Key_Home},
        {"Left", Qt::Key_Left},
        {"Right", Qt::Key_Right},
        {"Backspace", Qt::Key_Backspace},
        {"Delete", Qt::Key_Delete},
        {"A", Qt::Key_A},
        {"C", Qt::Key_C},
        {"X", Qt::Key_X},
        {"V", Qt::Key_V},
    };
    QVERIFY2(keys.contains(step), qPrintable(step));
    for (int i = 0; i < times; ++i) QTest::keyClick(box, keys[step], modifiers);
  }
}

}  // namespace

class TextBoxTest : public QObject {
  Q_OBJECT

 private:
  const QString long_ = LongText();
  std::unique_ptr<QWidget> window_;
  qtui::TextBox* box_ = nullptr;

  // The line edit holds a stretch of the whole text, no longer than allowed,
  // with the cursor in it where the whole text has it.
  void CheckStretch() {
    QVERIFY(box_->text().size() <= qtui::TextBox::kMaxShown);
    QCOMPARE(box_->text(), box_->fullText().mid(box_->shownFrom(), box_->text().size()));
  }

 private slots:
  void init() {
    window_ = std::make_unique<QWidget>();
    box_ = new qtui::TextBox(window_.get());
    box_->setGeometry(10, 10, 113, 21);
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    QGuiApplication::clipboard()->setText(long_);
    QTest::keyClick(box_, Qt::Key_V, Qt::ControlModifier);
  }
  void cleanup() { window_.reset(); }

  void pasteIsShownAsAStretch() {
    QCOMPARE(box_->fullText(), long_);
    CheckStretch();
    QCOMPARE(box_->shownFrom() + box_->cursorPosition(), long_.size());
    // Nothing of the paste is kept for undo by the line edit.
    QVERIFY(!box_->isUndoAvailable());
  }

  void edit_data() {
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("text");       // the whole text afterwards
    QTest::addColumn<QString>("clipboard");  // afterwards
    const QString& t = long_;
    const qsizetype n = t.size();
    QTest::newRow("type at the end") << "'xy'" << t + "xy" << t;
    QTest::newRow("Home goes to the very start") << "Home 'x'"
                                                 << "x" + t << t;
    QTest::newRow("End after Home") << "Home End 'x'" << t + "x" << t;
    QTest::newRow("type far from the end")
        << "Left*3000 'x'" << QString(t).insert(n - 3000, u'x') << t;
    QTest::newRow("Backspace and Delete inside")
        << "Home Right*2000 Backspace Delete" << QString(t).remove(1999, 2) << t;
    QTest::newRow("select all and copy") << "'q' Ctrl+A Ctrl+C" << t + "q" << t + "q";
    QTest::newRow("select all and type") << "Ctrl+A '7'"
                                         << "7" << t;
    QTest::newRow("select all and delete") << "Ctrl+A Delete"
                                           << "" << t;
    QTest::newRow("cut from the cursor to the start")
        << "Left*5 Shift+Home Ctrl+X" << t.right(5) << t.left(n - 5);
    QTest::newRow("copy from the cursor to the end")
        << "Home Right*5 Shift+End Ctrl+C" << t << t.mid(5);
    // 40 words take the cursor past the end of the first stretch; the anchor
    // stays behind, at the start.
    QTest::newRow("a selection grown past the stretch, deleted")
        << "Home Shift+Word-Right*40 Backspace" << t.mid(40 * 97) << t;
    QTest::newRow("a selection grown past the stretch, typed over")
        << "Home Shift+Word-Right*40 'z'"
        << "z" + t.mid(40 * 97) << t;
    QTest::newRow("a selection grown back past the stretch, copied")
        << "Shift+Word-Left*40 Ctrl+C" << t << t.mid((n / 97 - 39) * 97);
    QTest::newRow("paste inside") << "Ctrl+A Ctrl+C Home Right*3 Ctrl+V" << QString(t).insert(3, t)
                                  << t;
  }
  void edit() {
    QFETCH(QString, script);
    QFETCH(QString, text);
    QFETCH(QString, clipboard);
    Run(box_, script);
    QCOMPARE(box_->fullText().size(), text.size());
    QVERIFY(box_->fullText() == text);
    QVERIFY(QGuiApplication::clipboard()->text() == clipboard);
    CheckStretch();
  }

  // Once a text longer than the stretch shrinks to fit, the line edit holds
  // all of it again, and the keys that reach its ends or select all of it
  // act on all of it, not on a stretch from the middle.
  void shrunkToFit_data() {
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("text");       // the whole text afterwards
    QTest::addColumn<QString>("clipboard");  // afterwards
    const QString fives(4096, u'5');
    QTest::newRow("select all and type") << "Ctrl+A '100'"
                                         << "100" << fives + "5555";
    QTest::newRow("select all and copy") << "Ctrl+A Ctrl+C" << fives << fives;
    QTest::newRow("Home and type") << "Home '1'"
                                   << "1" + fives << fives + "5555";
    QTest::newRow("Shift+Home and cut") << "Left Shift+Home Ctrl+X"
                                        << "5" << fives.left(4095);
  }
  void shrunkToFit() {
    QFETCH(QString, script);
    QFETCH(QString, text);
    QFETCH(QString, clipboard);
    QGuiApplication::clipboard()->setText(QString(4100, u'5'));
    Run(box_, "Ctrl+A Ctrl+V Backspace*4");
    QCOMPARE(box_->fullText().size(), 4096);
    Run(box_, script);
    QCOMPARE(box_->fullText(), text);
    QVERIFY(QGuiApplication::clipboard()->text() == clipboard);
    CheckStretch();
  }

  // The context menu's Select All, Copy and Delete act on the whole text.
  void contextMenu() {
    const auto trigger = [this](const char* name) {
      QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                              box_->mapToGlobal(QPoint(5, 5)));
      QApplication::sendEvent(box_, &event);
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      QVERIFY(menu);
      auto* action = menu->findChild<QAction*>(QLatin1String(name));
      QVERIFY2(action, name);
      action->trigger();
      menu->close();
    };
    Run(box_, "'q'");
    trigger("select-all");
    trigger("edit-copy");
    QVERIFY(QGuiApplication::clipboard()->text() == long_ + "q");
    trigger("edit-delete");
    QVERIFY(box_->fullText().isEmpty());
    trigger("edit-paste");
    QVERIFY(box_->fullText() == long_ + "q");
  }

  // A stretch never begins or ends inside a character written as a
  // surrogate pair: with the cursor at the end of this text the stretch
  // would begin on the second half of a pair.
  void stretchKeepsSurrogatePairsWhole() {
    QString text;
    for (int i = 0; i < 6000; ++i) text += QString::fromUtf8("\xF0\x9F\x98\x80");  // U+1F600
    text += u'a';
    QGuiApplication::clipboard()->setText(text);
    Run(box_, "Ctrl+A Ctrl+V");
    QVERIFY(box_->fullText() == text);
    QVERIFY(box_->shownFrom() > 0);
    for (const char* script : {"End", "Left*1500", "Home Right*2500", "End"}) {
      Run(box_, QString::fromLatin1(script));
      CheckStretch();
      QVERIFY2(!box_->text().front().isLowSurrogate(), script);
      QVERIFY2(!box_->text().back().isHighSurrogate(), script);
    }
  }

  // The middle button pastes the whole X11 selection, however long, not the
  // stretch of it that a line edit would take. Offscreen has no selection;
  // a run on an X server (ui_text_box_tests_x11) has.
  void middleButtonPastesTheWholeSelection() {
    if (!QGuiApplication::clipboard()->supportsSelection()) {
      QSKIP("this platform has no X11 selection");
    }
    Run(box_, "Ctrl+A Delete");
    const QString selection = long_ + QStringLiteral("tail");
    QGuiApplication::clipboard()->setText(selection, QClipboard::Selection);
    QTest::mouseClick(box_, Qt::MiddleButton, {}, QPoint(5, 5));
    QVERIFY(box_->fullText() == selection);
    CheckStretch();
  }

  // Setting the text from code replaces all of it, as QLineEdit::setText does.
  void setTextReplacesTheWhole() {
    Run(box_, "Home Right*10");
    box_->setText(QStringLiteral("12"));
    QCOMPARE(box_->fullText(), QStringLiteral("12"));
    QCOMPARE(box_->shownFrom(), 0);
    box_->clear();
    QVERIFY(box_->fullText().isEmpty());
  }
};

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  TextBoxTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "ui_text_box_test.moc"
