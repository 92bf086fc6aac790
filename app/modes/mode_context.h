// What the window lends its modes: the window they act in, its inputs, its
// drawing area and where failures are told.
#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>
#include <QWidget>

#include "util/reporter.h"

class QAction;

namespace foko {

class ControlsPanel;
class DrawingArea;

struct ModeContext {
  QWidget* window = nullptr;  // actions act while it has the focus
  ControlsPanel* controls = nullptr;
  DrawingArea* area = nullptr;
  Reporter* reporter = nullptr;  // may be null: nothing told
  // The zoom's actions, whose keys act from the graphs window too.
  QList<QAction*> zoomActions;
};

// An action of a mode: its keys act anywhere in the window.
QAction* ModeAction(QObject* parent, const QString& text, QList<QKeySequence> keys = {});

}  // namespace foko
