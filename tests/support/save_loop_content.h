// The two texts the save loop helper alternates between, shared with the
// crash test that checks the file on disk against them.
#pragma once

#include <string>

#include "util/cp1251.h"
#include "util/line_list.h"

namespace foko {

// which 0 is the text on disk before the helper starts, 1 the one it saves
// first. Both span several write blocks and differ in length.
inline LineList SaveLoopContent(int which) {
  LineList list;
  const int count = which == 0 ? 6000 : 7000;
  const std::string word = Utf8ToCp1251(which == 0 ? "старое" : "новое");
  for (int i = 0; i < count; ++i) {
    list.Append(Utf8ToCp1251("Строка_") + std::to_string(i) + "=" + word + " " +
                std::to_string(i * 7919));
  }
  return list;
}

}  // namespace foko
