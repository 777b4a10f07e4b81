#pragma once

// Contacts between capsules and height fields, worked out directly from the capsule's axis
// and each triangle under it, in place of Bullet's general convex-against-triangle search.
// Every walking character stands on the island's height field with a capsule, in every
// substep; the general search cost more than the rest of the walkers' physics. The
// contacts are the same closest points that search finds (the triangles keep the height
// field's margin), so bodies rest, slide and climb as before.

class btCollisionDispatcher;

namespace roam::platform::detail {

// Makes the dispatcher use these contacts for every capsule meeting a height field (also a
// capsule inside a compound shape). Closest-point queries keep Bullet's own.
void UseCapsuleHeightFieldContacts(btCollisionDispatcher& dispatcher);

}  // namespace roam::platform::detail
