#include "frame/ActionDelegate.h"
