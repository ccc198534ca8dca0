#pragma once
// The header of an edit list: clicks on it are ignored and its cursor is always the arrow, so
// its columns can be neither resized nor clicked.
#include "winkit/Window.h"

namespace stripetuner {

class CFixedHeader : public winkit::Window {
protected:
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;
};

}  // namespace stripetuner
