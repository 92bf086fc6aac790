/*
 * Builds the help text as titled sections of rows and shows it in a separate, non-modal window.
 * ComposeHelp gathers the sections from the current control hints, the picture's menu actions and
 * the active mode's actions, then appends fixed mouse and keyboard rows. KeyText and its helpers
 * turn key sequences into readable text. Html escapes every field and lays out each section as a
 * two-column table. HelpWindow::Show keeps the last content and zoom, rebuilds the HTML only when
 * one of them has changed, and puts the scroll position back afterwards.
 */
#include "app/dialogs/help_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QMenu>
#include <QScrollBar>
#include <QShortcut>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <algorithm>
#include <array>

#include "app/windows.h"
#include "render/zoom_canvas.h"

namespace foko {
namespace {

// fromStdString reads the bytes as UTF-8.
QString FromUtf8(const std::string& text) {
  return QString::fromStdString(text);
}

// A key without its modifiers, as printed on a Russian school keyboard.
QString KeyName(Qt::Key key) {
  // The arrow keys, Space, Return/Enter and Escape get fixed names; every other key falls back to
  // Qt's portable text for the key alone.
  switch (key) {
    case Qt::Key_Right:
      return QStringLiteral("→");
    case Qt::Key_Left:
      return QStringLiteral("←");
    case Qt::Key_Up:
      return QStringLiteral("↑");
    case Qt::Key_Down:
      return QStringLiteral("↓");
    case Qt::Key_Space:
      return QStringLiteral("Пробел");
    case Qt::Key_Return:
    // Both keys print as "Enter", and KeyText then drops the duplicate.
    case Qt::Key_Enter:
      return QStringLiteral("Enter");
    case Qt::Key_Escape:
      return QStringLiteral("Esc");
    default:
      return QKeySequence(key).toString(QKeySequence::PortableText);
  }
}

QString SequenceText(const QKeySequence& sequence) {
  QStringList chords;
  // Each chord of a multi-chord sequence is written separately, with modifiers always in the order
  // Ctrl, Alt, Shift. For example, Shift+Ctrl+S prints as "Ctrl+Shift+S". No other modifier is
  // written.
  for (int i = 0; i < sequence.count(); ++i) {
    const QKeyCombination chord = sequence[static_cast<uint>(i)];
    QString text;
    const Qt::KeyboardModifiers m = chord.keyboardModifiers();
    if (m & Qt::ControlModifier) text += QStringLiteral("Ctrl+");
    if (m & Qt::AltModifier) text += QStringLiteral("Alt+");
    if (m & Qt::ShiftModifier) text += QStringLiteral("Shift+");
    chords << text + KeyName(chord.key());
  }
  // The chords of one sequence are joined with ", ". Alternative sequences are joined by KeyText
  // instead.
  return chords.join(QStringLiteral(", "));
}

// The entries of a menu as rows, those of a submenu after its title.
void MenuRows(const QList<QAction*>& actions, const QString& within, std::vector<HelpRow>& rows) {
  // Separators and hidden entries give no row, and neither does a submenu's own entry: its entries
  // are listed under a path instead. For example, "Save" inside submenu "File" becomes the row
  // "File ▸ Save".
  for (const QAction* a : actions) {
    if (a->isSeparator() || !a->isVisible()) continue;
    const QString what = within.isEmpty() ? a->text() : within + QStringLiteral(" ▸ ") + a->text();
    if (a->menu()) {
      MenuRows(a->menu()->actions(), what, rows);
      continue;
    }
    // The row's keys are all of the action's shortcuts, and its text is left empty.
    rows.push_back({what, KeyText(a->shortcuts()), {}});
  }
}

HelpSection OnNow(const QList<QAction*>& entries) {
  // Needs at least one entry; ComposeHelp calls this only when the list is non-empty. The first
  // entry is the mode's switch: it titles the section and gives the exit row.
  const QAction* toggle = entries.front();
  HelpSection s{QStringLiteral("Сейчас включено: ") + toggle->text(), {}};
  // The remaining entries are listed only while visible; the exit row always comes last, with the
  // switch's keys.
  for (const QAction* a : entries.mid(1))
    if (a->isVisible()) s.rows.push_back({a->text(), KeyText(a->shortcuts()), {}});
  s.rows.push_back({QStringLiteral("Выйти из режима"), KeyText(toggle->shortcuts()), {}});
  return s;
}

HelpSection Controls(const ControlHints& h) {
  HelpSection s{QStringLiteral("Элементы управления"), {}};
  // Each hint array is indexed into the matching caption array at the same position, so each
  // caption table must have at least as many entries as its hint array.
  for (size_t i = 0; i < h.SpeedButton.size(); ++i)
    s.rows.push_back({QString::fromUtf8(kSpeedButtonCaptions[i]), {}, FromUtf8(h.SpeedButton[i])});
  for (size_t i = 0; i < h.Edit.size(); ++i)
    s.rows.push_back({QString::fromUtf8(kEditCaptions[i]), {}, FromUtf8(h.Edit[i])});
  for (size_t i = 0; i < h.TrackBar.size(); ++i)
    s.rows.push_back({QString::fromUtf8(kTrackBarNames[i]), {}, FromUtf8(h.TrackBar[i])});
  // The check boxes are walked through kChecks, and each value indexes both the caption table and
  // the hints.
  for (const Check box : kChecks)
    s.rows.push_back({QString::fromUtf8(kCheckBoxCaptions[box]), {}, FromUtf8(h.CheckBox[box])});
  s.rows.push_back({QString::fromUtf8(kButton1Caption), {}, FromUtf8(h.Button1)});
  return s;
}

// These rows never change; they have a description and no keys column.
HelpSection MouseAndKeys() {
  return {QStringLiteral("Мышь и клавиатура"),
          {
              {QStringLiteral("Правая кнопка мыши по рисунку"),
               {},
               QStringLiteral("Меню урока: все его пункты и клавиши перечислены выше")},
              {QStringLiteral("Колёсико мыши над рисунком"),
               {},
               QStringLiteral("Меняет масштаб k: в 1,25 раза за каждый шаг колёсика")},
              {QStringLiteral("Ctrl и колёсико мыши"),
               {},
               QStringLiteral("Увеличивает или уменьшает весь рисунок, как Ctrl++ и Ctrl+-")},
              {QStringLiteral("Предмет на рисунке"),
               {},
               QStringLiteral("Его можно перетащить мышью: вбок — вдоль главной оптической оси, "
                              "за точку A или A' — вверх и вниз (высота). У светящейся точки "
                              "перетаскиваются точки C и C' вдоль линзы")},
              {QStringLiteral("Tab"),
               {},
               QStringLiteral("Переход между ползунками, полями ввода и флажками; стрелки "
                              "двигают ползунок, пробел ставит или снимает флажок")},
              {QStringLiteral("F1"),
               {},
               QStringLiteral("Открывает и закрывает эту справку; Esc в её окне закрывает её")},
          }};
}

// Every title and cell is HTML-escaped before it goes in.
QString Html(const HelpContent& content) {
  QString html = QStringLiteral("<html><body>");
  for (const HelpSection& s : content) {
    html += QStringLiteral("<h3>") + s.title.toHtmlEscaped() + QStringLiteral("</h3>");
    html += QStringLiteral("<table cellspacing='0' cellpadding='3' width='100%'>");
    for (const HelpRow& r : s.rows) {
      QString right = r.keys.toHtmlEscaped();
      // The dash goes between keys and text only when both are present. For example, keys "F1"
      // with no text give just "F1".
      if (!r.keys.isEmpty() && !r.text.isEmpty()) right += QStringLiteral(" — ");
      right += r.text.toHtmlEscaped();
      html += QStringLiteral("<tr><td valign='top' width='35%'><b>") + r.what.toHtmlEscaped() +
              QStringLiteral("</b></td><td valign='top'>") + right + QStringLiteral("</td></tr>");
    }
    html += QStringLiteral("</table>");
  }
  return html + QStringLiteral("</body></html>");
}

}  // namespace

// Sequences that print as empty, and duplicates of ones already written, are skipped; the rest are
// joined with " или ".
QString KeyText(const QList<QKeySequence>& keys) {
  QStringList texts;
  for (const QKeySequence& k : keys) {
    const QString t = SequenceText(k);
    if (!t.isEmpty() && !texts.contains(t)) texts << t;  // Return and Enter are one key
  }
  return texts.join(QStringLiteral(" или "));
}

HelpContent ComposeHelp(const HelpSources& sources) {
  HelpContent content;
  // What is on now first: its keys are the ones wanted at the moment.
  if (!sources.onNow.isEmpty()) content.push_back(OnNow(sources.onNow));
  content.push_back(Controls(sources.hints));
  HelpSection menu{QStringLiteral("Меню урока (правая кнопка мыши по рисунку)"), {}};
  // An empty prefix makes the top-level rows start with the entry's own text.
  MenuRows(sources.menu, {}, menu.rows);
  content.push_back(std::move(menu));
  content.push_back(MouseAndKeys());
  return content;
}

// Qt::Window makes this a top-level window of its own, even though it has a parent.
HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("Help"));
  setWindowTitle(QStringLiteral("Справка — ") + AppTitle());
  setMinimumSize(kHelpMinWidth, kHelpMinHeight);
  resize(kHelpWidth, kHelpHeight);
  browser_ = new QTextBrowser(this);
  browser_->setObjectName(QStringLiteral("HelpText"));
  // Links in the text do not navigate away from the help.
  browser_->setOpenLinks(false);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(browser_);
  // Esc closes it, wherever the focus is in it.
  connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
          &QWidget::close);
}

void HelpWindow::Show(const HelpContent& content, int zoom) {
  // A zoom of zero or less is treated as kZoomNone.
  zoom = zoom > 0 ? zoom : kZoomNone;
  // zoom_ starts at 0, so the first call always counts as a zoom change and sets the font.
  const bool zoomed = zoom != zoom_;
  if (!zoomed && content == content_) return;
  if (zoomed) {
    zoom_ = zoom;
    QFont font = browser_->font();
    // The letter size scales linearly and is at least 1 pixel. At twice kZoomNone, for example, 14
    // × 2 = 28 pixels.
    font.setPixelSize(std::max(1, kHelpFontPixels * zoom_ / kZoomNone));
    browser_->document()->setDefaultFont(font);
  }
  content_ = content;
  // The reader's place stays where the text changes under it (a step on).
  QScrollBar* bar = browser_->verticalScrollBar();
  // setHtml resets the scroll bar, so its value is read before and restored after.
  const int place = bar->value();
  browser_->setHtml(Html(content_));
  bar->setValue(place);
}

QString HelpWindow::Text() const {
  // The plain text of the rendered HTML, with each table flattened into text.
  return browser_->toPlainText();
}

int HelpWindow::FontPixels() const {
  // The pixel size of the document's default font, which Show sets whenever the zoom changes.
  return browser_->document()->defaultFont().pixelSize();
}

void HelpWindow::closeEvent(QCloseEvent* event) {
  // Emitted on every close event that reaches the window, whether it comes from Esc, from the
  // frame or from a call to close().
  QWidget::closeEvent(event);
  emit closed();
}

}  // namespace foko
