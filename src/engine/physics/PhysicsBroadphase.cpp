/*
 * Finds candidate collision pairs for Bullet by keeping each proxy as a padded leaf in the tree of
 * its kind. A new proxy, or one whose box leaves its padding, searches the trees of its partner
 * kinds and adds pairs to the shared cache. Searches only add: stale pairs go in
 * calculateOverlappingPairs, when a layer pair is switched off, or with their proxy. Ray and box
 * queries walk every tree and ignore kinds and layers.
 */
#include "engine/physics/PhysicsBroadphase.h"

#include <algorithm>

namespace kf {
namespace {

// Boxes are padded so that small moves do not look for pairs again on every step.
constexpr btScalar kPadding = 0.1f;

// Which kinds each kind can pair with (the contact rules: a rigid body on one side, and a trigger
// or a dynamic body on one side).
constexpr int Bit(int kind) { return 1 << kind; }
// Rows follow the order of Kind, and 0x1f sets bits 0 to 4, which is every kind but inert. The
// table must stay symmetric: only the proxy that moved searches, so a one-sided entry would make a
// pair depend on which of the two moved.
constexpr int kPartners[PhysicsBroadphase::kKinds] = {
    /* static solid   */ Bit(PhysicsBroadphase::kDynamic) | Bit(PhysicsBroadphase::kBodyTrigger),
    /* static trigger */ Bit(PhysicsBroadphase::kKinematic) | Bit(PhysicsBroadphase::kDynamic) |
        Bit(PhysicsBroadphase::kBodyTrigger),
    /* kinematic      */ Bit(PhysicsBroadphase::kStaticTrigger) | Bit(PhysicsBroadphase::kDynamic) |
        Bit(PhysicsBroadphase::kBodyTrigger),
    /* dynamic        */ 0x1f,
    /* body trigger   */ 0x1f,
    /* inert          */ 0,
};

// The mask is tested first, so a zero mask gives inert whatever the group says. Otherwise the
// trigger bit outranks the dynamic bit: group 3 (body and dynamic) is dynamic, while 5 and 7 are
// both body triggers.
int KindOf(int group, int mask) {
  if (mask == 0) return PhysicsBroadphase::kInert;
  const bool trigger = group & kTriggerBit;
  if (!(group & kBodyBit)) return trigger ? PhysicsBroadphase::kStaticTrigger : PhysicsBroadphase::kStaticSolid;
  if (trigger) return PhysicsBroadphase::kBodyTrigger;
  return (group & kDynamicBit) ? PhysicsBroadphase::kDynamic : PhysicsBroadphase::kKinematic;
}

// Calls `visit` with the proxy of every leaf it is handed.
template <class Visit>
struct LeafVisitor : btDbvt::ICollide {
  explicit LeafVisitor(Visit v) : visit(v) {}
  void Process(const btDbvtNode* leaf) override { visit(static_cast<btBroadphaseProxy*>(leaf->data)); }
  Visit visit;
};

// Grows the box on both sides of each axis, so 0..1 becomes -0.1..1.1.
btDbvtVolume Padded(const btVector3& aabbMin, const btVector3& aabbMax) {
  btDbvtVolume v = btDbvtVolume::FromMM(aabbMin, aabbMax);
  v.Expand(btVector3(kPadding, kPadding, kPadding));
  return v;
}

}  // namespace

// The inherited m_aabbMin and m_aabbMax hold the exact box, while the leaf's volume holds the
// padded one. Kind and layer are read once, in createProxy; a change to the object's group, mask
// or user index 3 needs a new proxy.
struct PhysicsBroadphase::Proxy : btBroadphaseProxy {
  btDbvtNode* leaf = nullptr;
  int kind = kInert;
  int layer = -1;
  bool swept = false;
  btVector3 sweepMin{0, 0, 0}, sweepMax{0, 0, 0};
};

// All 32 bits of each row are set, so all layers meet until SetLayersCollide clears a bit.
PhysicsBroadphase::PhysicsBroadphase() { layerMasks_.fill(~0u); }

PhysicsBroadphase::~PhysicsBroadphase() {
  for (btDbvt& tree : trees_) tree.clear();
}

btBroadphaseProxy* PhysicsBroadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                                  void* userPtr, int group, int mask, btDispatcher*) {
  auto* proxy = new Proxy();
  proxy->m_clientObject = userPtr;
  proxy->m_collisionFilterGroup = group;
  proxy->m_collisionFilterMask = mask;
  proxy->m_aabbMin = aabbMin;
  proxy->m_aabbMax = aabbMax;
  // The hashed pair cache identifies a pair by the ids of its two proxies, so ids must not repeat
  // among live proxies.
  proxy->m_uniqueId = nextId_++;
  (void)shapeType;
  proxy->kind = KindOf(group, mask);
  // userPtr must be a valid collision object whose user index 3 is already set.
  proxy->layer = static_cast<const btCollisionObject*>(userPtr)->getUserIndex3();
  proxy->leaf = trees_[static_cast<size_t>(proxy->kind)].insert(Padded(aabbMin, aabbMax), proxy);
  // This has to follow the insert, because the search uses the leaf's volume. Searching now also
  // finds neighbours that are at rest and would not search themselves.
  FindPairs(*proxy);
  return proxy;
}

void PhysicsBroadphase::destroyProxy(btBroadphaseProxy* base, btDispatcher* dispatcher) {
  auto* proxy = static_cast<Proxy*>(base);
  trees_[static_cast<size_t>(proxy->kind)].remove(proxy->leaf);
  // Cached pairs point at the proxy and are read again by calculateOverlappingPairs, so they must
  // go before the delete.
  pairs_.removeOverlappingPairsContainingProxy(proxy, dispatcher);
  delete proxy;
}

void PhysicsBroadphase::setAabb(btBroadphaseProxy* base, const btVector3& aabbMin, const btVector3& aabbMax,
                                btDispatcher*) {
  auto* proxy = static_cast<Proxy*>(base);
  proxy->m_aabbMin = aabbMin;
  proxy->m_aabbMax = aabbMax;
  // The exact box above stays free of the sweep; only the box used for the tree is widened.
  btVector3 lo = aabbMin, hi = aabbMax;
  if (proxy->swept) {
    lo.setMin(proxy->sweepMin);
    hi.setMax(proxy->sweepMax);
    // A sweep counts for one update, even if the test below returns early.
    proxy->swept = false;
  }
  // With 0..1 stored as -0.1..1.1, a move to 0.05..1.05 ends here and keeps its pairs. A move to
  // 0.2..1.2 passes 1.1, so the leaf becomes 0.1..1.3 and the search runs again.
  if (proxy->leaf->volume.Contain(btDbvtVolume::FromMM(lo, hi))) return;
  btDbvtVolume padded = Padded(lo, hi);
  trees_[static_cast<size_t>(proxy->kind)].update(proxy->leaf, padded);
  FindPairs(*proxy);
}

// Call this before the setAabb it is meant for; a second call before then replaces the first box.
void PhysicsBroadphase::Sweep(btBroadphaseProxy* base, const btVector3& fromMin, const btVector3& fromMax) {
  auto* proxy = static_cast<Proxy*>(base);
  proxy->swept = true;
  proxy->sweepMin = fromMin;
  proxy->sweepMax = fromMax;
}

bool PhysicsBroadphase::LayersCollide(int a, int b) const {
  // Besides making such layers meet nothing, this keeps the index and the shift below within
  // 0..31.
  if (a < 0 || a >= kLayers || b < 0 || b >= kLayers) return false;
  return (layerMasks_[static_cast<size_t>(a)] >> b) & 1u;
}

bool PhysicsBroadphase::Meet(const Proxy& a, const Proxy& b) const { return LayersCollide(a.layer, b.layer); }

void PhysicsBroadphase::SetLayersCollide(int a, int b, bool collide, btDispatcher* dispatcher) {
  if (LayersCollide(a, b) == collide) return;
  // Run for both orders so the table stays symmetric: switching off 2 and 5 clears bit 5 in row 2
  // and bit 2 in row 5.
  auto set = [&](int row, int column) {
    uint32_t& mask = layerMasks_[static_cast<size_t>(row)];
    mask = collide ? mask | (1u << column) : mask & ~(1u << column);
  };
  set(a, b);
  set(b, a);
  // Existing pairs must be dropped here, since calculateOverlappingPairs checks only boxes and
  // would keep them.
  if (!collide) {
    btBroadphasePairArray& all = pairs_.getOverlappingPairArray();
    for (int i = 0; i < all.size();) {
      auto* p = static_cast<Proxy*>(all[i].m_pProxy0);
      auto* q = static_cast<Proxy*>(all[i].m_pProxy1);
      if (Meet(*p, *q))
        ++i;
      else
        pairs_.removeOverlappingPair(p, q, dispatcher);  // moves the last pair into slot i
    }
    return;
  }
  // Proxies at rest skip the search in setAabb, so each one searches here to find neighbours that
  // the old mask rejected.
  auto find = [this](btBroadphaseProxy* proxy) { FindPairs(*static_cast<Proxy*>(proxy)); };
  LeafVisitor<decltype(find)> visitor(find);
  for (const btDbvt& tree : trees_)
    if (tree.m_root) btDbvt::enumLeaves(tree.m_root, visitor);
}

// Gives the exact box last set, without padding or sweep.
void PhysicsBroadphase::getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const {
  aabbMin = proxy->m_aabbMin;
  aabbMax = proxy->m_aabbMax;
}

// Compares padded volume with padded volume, so a pair can exist before the exact boxes touch. A
// dynamic or body trigger proxy also finds its own leaf, hence the identity test.
void PhysicsBroadphase::FindPairs(Proxy& proxy) {
  auto pair = [this, &proxy](btBroadphaseProxy* base) {
    auto* other = static_cast<Proxy*>(base);
    // The kind rule's last word and de-duplication are the pair cache's.
    if (other != &proxy && Meet(proxy, *other)) pairs_.addOverlappingPair(&proxy, other);
  };
  LeafVisitor<decltype(pair)> visitor(pair);
  for (int kind = 0; kind < kKinds; ++kind) {
    if (!(kPartners[proxy.kind] & Bit(kind))) continue;
    const btDbvt& tree = trees_[static_cast<size_t>(kind)];
    if (tree.m_root) tree.collideTV(tree.m_root, proxy.leaf->volume, visitor);
  }
}

// Inert proxies are visited too, so a zero mask does not hide an object from rays. Leaves are
// padded, so the callback gets candidates, not exact hits.
void PhysicsBroadphase::rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
                                const btVector3& aabbMin, const btVector3& aabbMax) {
  // A swept shape passes its extent around the ray: boxes within it are visited too.
  auto visit = [&rayCallback](btBroadphaseProxy* proxy) { rayCallback.process(proxy); };
  LeafVisitor<decltype(visit)> visitor(visit);
  btAlignedObjectArray<const btDbvtNode*> stack;
  for (const btDbvt& tree : trees_)
    if (tree.m_root)
      tree.rayTestInternal(tree.m_root, rayFrom, rayTo, rayCallback.m_rayDirectionInverse, rayCallback.m_signs,
                           rayCallback.m_lambda_max, aabbMin, aabbMax, stack, visitor);
}

void PhysicsBroadphase::aabbTest(const btVector3& aabbMin, const btVector3& aabbMax, btBroadphaseAabbCallback& callback) {
  // The callback's result is dropped, so the walk does not stop early.
  auto visit = [&callback](btBroadphaseProxy* proxy) { callback.process(proxy); };
  LeafVisitor<decltype(visit)> visitor(visit);
  const btDbvtVolume box = btDbvtVolume::FromMM(aabbMin, aabbMax);
  for (const btDbvt& tree : trees_)
    if (tree.m_root) tree.collideTV(tree.m_root, box, visitor);
}

void PhysicsBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
  btBroadphasePairArray& all = pairs_.getOverlappingPairArray();
  for (int i = 0; i < all.size();) {
    const btBroadphasePair& pair = all[i];
    auto* a = static_cast<Proxy*>(pair.m_pProxy0);
    auto* b = static_cast<Proxy*>(pair.m_pProxy1);
    // Uses the stored padded volumes, the same ones FindPairs searched with, so a pair does not
    // flicker while its boxes stay within their padding.
    if (Intersect(a->leaf->volume, b->leaf->volume)) {
      ++i;
    } else {
      pairs_.removeOverlappingPair(a, b, dispatcher);  // moves the last pair into slot i
    }
  }
  // Reinserts one leaf per tree on each call, which spreads the cost of keeping the trees balanced
  // as proxies move.
  for (btDbvt& tree : trees_) tree.optimizeIncremental(1);
}

// Joins the root volumes, so the result includes padding. The first non-empty tree overwrites the
// outputs, whose incoming values are not used; with no proxies both become zero.
void PhysicsBroadphase::getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const {
  bool any = false;
  for (const btDbvt& tree : trees_) {
    if (!tree.m_root) continue;
    const btVector3 lo = tree.m_root->volume.Mins(), hi = tree.m_root->volume.Maxs();
    if (any) {
      aabbMin.setMin(lo);
      aabbMax.setMax(hi);
    } else {
      aabbMin = lo;
      aabbMax = hi;
    }
    any = true;
  }
  if (!any) aabbMin = aabbMax = btVector3(0, 0, 0);
}

}  // namespace kf
