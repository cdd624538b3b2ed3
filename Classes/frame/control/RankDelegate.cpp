#include "frame/control/RankDelegate.h"
