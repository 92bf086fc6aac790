// The key watcher's state machine for the hidden key sequence.
#pragma once

namespace foko {}  // namespace foko
