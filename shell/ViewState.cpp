// SPDX-License-Identifier: MIT
#include "ViewState.h"

ViewState viewState;
