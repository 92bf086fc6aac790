// «Формула линзы» (F8): the lens formula with the scene's numbers over the
// picture, when it shows the whole scene. Whether it is shown is
// remembered for the user.
#pragma once

#include <functional>

#include "app/mode_host.h"
#include "app/modes/mode_context.h"
#include "app/zoom_memory.h"
#include "lesson/notation.h"

namespace foko {

class FormulaMode : public WindowMode {
  Q_OBJECT
 public:
  // notation: the letters the formula is written in now (a1, a2 when none).
  FormulaMode(const ModeContext& context, FormulaMemory memory,
              std::function<Notation()> notation = {}, QObject* parent = nullptr);

  QList<QAction*> MenuActions() const override { return {action_}; }
  bool Active() const override;
  void Leave() override;
  std::shared_ptr<const PictureOverlay> Over() const override;

 private:
  FormulaMemory memory_;
  std::function<Notation()> notation_;
  QAction* action_ = nullptr;  // checkable
};

}  // namespace foko
