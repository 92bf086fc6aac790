// «Справка» (F1): a window beside the main one that says what each control
// does (the controls' own hints, for the lens and object chosen), which
// entries the picture's menu holds with their keys, the keys of what is on
// now (the steps, a task) first, and what the mouse does. Not modal; F1 or
// Esc closes it. Its letters grow with the zoom, for the back of the class.
#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>
#include <QWidget>
#include <vector>

#include "lesson/hints.h"

class QAction;
class QTextBrowser;

namespace foko {

struct HelpRow {
  QString what;  // a control's caption, a menu entry, a key or a gesture
  QString keys;  // its keys, or nothing
  QString text;  // what it does, or nothing
  friend bool operator==(const HelpRow&, const HelpRow&) = default;
};

struct HelpSection {
  QString title;
  std::vector<HelpRow> rows;
  friend bool operator==(const HelpSection&, const HelpSection&) = default;
};

using HelpContent = std::vector<HelpSection>;

// What the help is made of, as the window stands now.
struct HelpSources {
  ControlHints hints;     // HintsFor the lens and object chosen
  QList<QAction*> menu;   // the picture's menu; hidden entries are left out
  QList<QAction*> onNow;  // the entries of the mode on (steps, a task), its switch first
};

// The sections: what is on now (when something is), the controls, the
// picture's menu, the mouse and the keyboard.
HelpContent ComposeHelp(const HelpSources& sources);

// Keys as the help writes them: "Ctrl+Shift+S", "→", "Пробел", "Enter".
QString KeyText(const QList<QKeySequence>& keys);

// The letters of the help at 100 %, in pixels; they grow with the zoom.
inline constexpr int kHelpFontPixels = 14;
// The window's size at 100 %, and the least it is given.
inline constexpr int kHelpWidth = 620, kHelpHeight = 720;
inline constexpr int kHelpMinWidth = 440, kHelpMinHeight = 400;

class HelpWindow : public QWidget {
  Q_OBJECT
 public:
  explicit HelpWindow(QWidget* parent);

  // Shows the content at the zoom (per cent); the text is set anew only
  // when it has changed, so that the reader's place stays.
  void Show(const HelpContent& content, int zoom);
  const HelpContent& Content() const { return content_; }
  // The text as the window shows it, and the size of its letters.
  QString Text() const;
  int FontPixels() const;

 signals:
  // The user closed it (Esc, or the window's frame).
  void closed();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  QTextBrowser* browser_ = nullptr;
  HelpContent content_;
  int zoom_ = 0;
};

}  // namespace foko
