#pragma once
// How the program finds reader connections and creates connection objects. Tests put
// simulated readers behind these two calls.
#include "stripetuner/ReaderList.h"

namespace stripetuner {

struct ReaderAccessHandlers {
    void (*enumerate)(int interfaceType, ReaderList& list) = nullptr;
    ReaderPort* (*create)(int interfaceType) = nullptr;
};

// Replaces the calls (null members keep EnumerateReaders and CreateReaderPort); nullptr restores.
void SetReaderAccess(const ReaderAccessHandlers* handlers);

void ListReaders(int interfaceType, ReaderList& list);
ReaderPort* NewReaderPort(int interfaceType);

}  // namespace stripetuner
