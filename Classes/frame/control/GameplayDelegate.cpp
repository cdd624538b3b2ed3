#include "frame/control/GameplayDelegate.h"
