#include "util/key_watcher.h"
