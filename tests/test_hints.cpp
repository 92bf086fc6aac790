#include <gtest/gtest.h>

#include <string>

#include "lesson/hints.h"

namespace foko {
namespace {

struct Mode {
  const char* name;
  bool point, diverging;
};
constexpr Mode kModes[] = {{"segment, converging", false, false},
                           {"segment, diverging", false, true},
                           {"point, converging", true, false},
                           {"point, diverging", true, true}};

bool Has(const std::string& text, const char* part) {
  return text.find(part) != std::string::npos;
}

TEST(Hints, EveryControlHasOneInEveryMode) {
  for (const Mode& m : kModes) {
    SCOPED_TRACE(m.name);
    const ControlHints h = HintsFor(m.point, m.diverging);
    for (const std::string& s : h.SpeedButton) EXPECT_FALSE(s.empty());
    for (const std::string& s : h.TrackBar) EXPECT_FALSE(s.empty());
    for (const std::string& s : h.CheckBox) EXPECT_FALSE(s.empty());
    EXPECT_FALSE(h.Button1.empty());
    // The buttons take no focus; their hints name the keys that press them.
    for (size_t i = 0; i < 4; ++i)
      EXPECT_TRUE(Has(h.SpeedButton[i], kSpeedButtonKeys[i])) << h.SpeedButton[i];
  }
}

// What «Л. 2», «Л. 3», «Т. D» and the height sliders stand for changes with
// the object kind and the lens; each row names a phrase the hint must carry.
TEST(Hints, ByModeAndLens) {
  struct Row {
    Mode mode;
    const char* line2;   // CheckBox2 «Л. 2»
    const char* line3;   // CheckBox3 «Л. 3»
    const char* pointD;  // CheckBox9 «Т. D»
    const char* h1;      // TrackBar2
    const char* h3;      // TrackBar3
  };
  const Row rows[] = {
      {kModes[0], "проходят через задний фокус", "Лучи, проходящие через передний фокус",
       "лучи, прошедшие через передний фокус", "предмета AB над главной оптической осью",
       "предмета A'B' под главной оптической осью"},
      {kModes[1], "продолжения назад проходят через передний (мнимый) фокус", "не используется",
       "не используется", "предмета AB над", "предмета A'B' под"},
      {kModes[2], "Побочные оптические оси", "Фокальная плоскость за линзой",
       "побочные оси пересекают фокальную плоскость", "точки C (в ней верхний луч",
       "точки C' (в ней нижний луч"},
      {kModes[3], "Побочные оптические оси", "Фокальная плоскость перед линзой",
       "побочные оси пересекают фокальную плоскость", "точки C (в ней", "точки C' (в ней"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.mode.name);
    const ControlHints h = HintsFor(r.mode.point, r.mode.diverging);
    EXPECT_TRUE(Has(h.CheckBox[Check::Ray2], r.line2)) << h.CheckBox[Check::Ray2];
    EXPECT_TRUE(Has(h.CheckBox[Check::Ray3], r.line3)) << h.CheckBox[Check::Ray3];
    EXPECT_TRUE(Has(h.CheckBox[Check::PointD], r.pointD)) << h.CheckBox[Check::PointD];
    EXPECT_TRUE(Has(h.TrackBar[1], r.h1)) << h.TrackBar[1];
    EXPECT_TRUE(Has(h.TrackBar[2], r.h3)) << h.TrackBar[2];
  }
}

}  // namespace
}  // namespace foko
