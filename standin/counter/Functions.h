/*
 * Declares the entry points through which a subject such as reviews or templates registers its
 * handlers on a Counter, so the handlers themselves stay file-local.
 */
#pragma once

#include "standin/counter/Counter.h"

namespace standin {

// The counter's functions, by subject.

void ServeReviews(Counter& counter);

void ServeClients(Counter& counter);

void ServeReferenceData(Counter& counter);

void ServeTemplates(Counter& counter);

void ServeVerification(Counter& counter);

void ServeProofs(Counter& counter);

void ServeAgreements(Counter& counter);

void ServeEtfAgreements(Counter& counter);

void ServeFileStore(Counter& counter);

} // namespace standin
