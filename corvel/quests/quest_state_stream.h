#pragma once
// The whole quest collection with its run-time state as plain values of an object stream: each
// record starts with its version and is written field by field, with no factory and no object
// framing. Lists are a u32 count and the items (a reader also takes 0xFFFFFFFE followed by the
// real count). A sub-quest's opened flag is not stored.

#include "base/base_fwd.h"

namespace kovra::corvel::quests {

class Quests;

void save_quests(io::OStream& out, const Quests& quests);
// Replaces the collection by the stream's, logging each quest as "<name> done" or
// "<name> in progress". A damaged or unknown record fails the stream (or throws, as its
// exception mask says) and leaves the collection as it was.
void load_quests(io::IStream& in, Quests& quests);

}  // namespace kovra::corvel::quests
