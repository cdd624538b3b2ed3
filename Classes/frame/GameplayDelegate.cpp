#include "frame/GameplayDelegate.h"
