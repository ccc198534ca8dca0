// Calls a bound scanner-library function; an unbound one answers -9999 instead of crashing.
#pragma once

enum { kKsNotBound = -9999 };

template <class F, class... A>
inline int KsCall(F function, A... args) {
  return function ? function(args...) : kKsNotBound;
}
