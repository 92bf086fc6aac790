// The hints of the controls (in the window and on the web page) and of the
// picture, and the
// controls' captions. What a check box or a slider stands for depends on
// the object kind and the lens, so the hints are chosen anew whenever
// those change; all their texts live here, and the help (F1) is made of
// them.
#pragma once

#include <array>
#include <string>

#include "scene/controls.h"

namespace foko {

// Keys that press SpeedButton1 … SpeedButton4 (the buttons take no focus);
// their hints name them.
inline constexpr std::array<const char*, 4> kSpeedButtonKeys = {"F2", "F3", "F4", "F5"};

// The captions of the buttons, the edits (their labels, Label2) and the
// check boxes as the window shows them, and what the help calls the
// sliders, which have none.
inline constexpr std::array<const char*, 4> kSpeedButtonCaptions = {"Собирающая", "Рассеивающая",
                                                                    "Отрезок", "Точка"};
inline constexpr std::array<const char*, 3> kEditCaptions = {"F =", "k =", "знак ="};
inline constexpr std::array<const char*, 3> kTrackBarNames = {
    "Ползунок под рисунком", "Левый вертикальный ползунок", "Правый вертикальный ползунок"};
inline constexpr PerCheck<const char*> kCheckBoxCaptions{
    {"Л. 1", "Л. 2", "Л. 3", "Л. 4", "Л. 5", "Т. O", "Л. AB", "Т. C", "Т. D", "Л. A1B1"}};
inline constexpr const char* kButton1Caption = "Настройки программы...";

// The picture's hint (Label1): where its menu and the help are. It shows
// for a few seconds only, not over the construction for as long as the
// pointer rests there.
inline constexpr const char* kPictureHint = "Правая кнопка мыши — меню урока\nF1 — справка";
inline constexpr int kPictureHintMs = 6000;

// UTF-8 hints, by control.
struct ControlHints {
  std::array<std::string, 4> SpeedButton;  // SpeedButton1 … SpeedButton4
  std::array<std::string, 3> Edit;         // Edit1 … Edit3
  std::array<std::string, 3> TrackBar;     // TrackBar1 … TrackBar3
  PerCheck<std::string> CheckBox;
  std::string Button1;
};

ControlHints HintsFor(bool pointObject, bool diverging);

}  // namespace foko
