// The lesson's tools in the main window, behind one seam. Each tool is a
// WindowMode in app/modes/: what it adds to the picture (drawn instead of
// the scene, or over it), the entries it puts in the picture's menu (with
// their keys), the clicks on the picture it takes, and how it ends. The host
// owns them, asks them for the picture, passes on clicks and the news of
// each redraw, and keeps the one rule of which tools exclude each other:
// at most one exclusive mode is on.
//
// A new tool is one new file in app/modes/ and one line where the window
// adds its modes (TForm1::CreateModes).
#pragma once

#include <QList>
#include <QObject>
#include <QPoint>
#include <memory>
#include <vector>

#include "lesson/picture.h"

class QAction;

namespace foko {

class WindowMode : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;

  // Its entries in the picture's context menu, in their order; the host
  // puts a separator before them. Their keys act while the window has the
  // focus, and while they are visible.
  virtual QList<QAction*> MenuActions() const = 0;
  // Whether it is on.
  virtual bool Active() const = 0;
  // Exclusive modes take turns: when one starts, the host ends the one
  // that was on.
  virtual bool Exclusive() const { return false; }
  // Ends it; it asks for a redraw if its picture changes.
  virtual void Leave() {}

  // What it draws instead of the scene, or over it; none when nothing.
  virtual std::shared_ptr<const PictureMode> Instead() const { return nullptr; }
  virtual std::shared_ptr<const PictureOverlay> Over() const { return nullptr; }

  // A left click on the picture, at a picture pixel; true when taken.
  virtual bool Click(QPoint) { return false; }
  // Whether the scene is its own while it is on (a task's): the controls
  // are for it to set, and nothing else may change them meanwhile.
  virtual bool KeepsScene() const { return false; }
  // Whether the object may be grabbed and dragged while it is on: not
  // while it keeps the scene.
  virtual bool LetsDrag() const { return !KeepsScene(); }
  // Whether the picture keeps back where the image is (a task asks for
  // it): nothing else may show it meanwhile.
  virtual bool HidesImage() const { return false; }

  // After each redraw of the window's picture: what was drawn and found.
  virtual void Drawn(const LessonPicture&, const DrawnPicture&) {}

 signals:
  // It has just started (an exclusive mode: the others end).
  void started();
  // Its picture changed: the window draws again.
  void changed();
};

class ModeHost : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;

  // Adds a mode (owned by the host from now on); the order of adding is the
  // order of the menu.
  void Add(WindowMode* mode);
  const std::vector<WindowMode*>& Modes() const { return modes_; }

  // The picture of the controls with what the modes on draw.
  LessonPicture Compose(LessonPicture picture) const;
  // A click on the picture, offered to the modes on.
  bool Click(QPoint picturePixel);
  bool KeepsScene() const;
  bool LetsDrag() const;
  bool HidesImage() const;
  // Tells every mode of a redraw.
  void Drawn(const LessonPicture& picture, const DrawnPicture& drawn);

 signals:
  // A mode's picture changed.
  void redraw();

 private:
  void Started(WindowMode* mode);

  std::vector<WindowMode*> modes_;
};

}  // namespace foko
