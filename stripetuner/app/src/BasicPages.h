#pragma once
// The pages of the basic settings dialog.
#include "GeneralPage.h"
#include "KeyboardPage.h"
#include "PrePostamblePage.h"
#include "Rs232Page.h"
#include "TrackPage.h"
