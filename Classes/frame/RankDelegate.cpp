#include "frame/RankDelegate.h"
