/*
 * Builds a tiled Detour mesh from the registered walkables and obstacles and answers path, snap
 * and ray queries on it. A change of input only marks the mesh stale; the next Update rebuilds
 * once, before the agents step. A rebuild gathers world geometry, splits it into grid tiles, takes
 * each tile from a cache keyed by a hash of its input or runs it through Recast, then assembles
 * the non-empty tiles and has the agents plan again. While there is no mesh the queries fail,
 * except that a raycast reports a hit at its start.
 */
#include "engine/navigation/Navigation.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>
#include <unordered_map>

#include "engine/scene/Log.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavObstacle.h"
#include "engine/navigation/NavWalkable.h"

namespace kf {

namespace {

constexpr int kMaxPathPolys = 1024;
constexpr int kMaxPathCorners = 512;
// Size of the search's node pool. When it runs out, Detour returns the path to the best node
// reached so far.
constexpr int kMaxSearchNodes = 8192;
// The default dtQueryFilter passes polygons that have some flag set, so one bit separates walkable
// from blocked.
constexpr unsigned short kWalkFlag = 1;
// 64 MiB of tile data; the map's own overhead is not counted.
constexpr size_t kCacheBytes = 64u << 20;

using NavData = std::vector<unsigned char>;

// An obstacle in world space. The bounds are those of the plain outline; the growth by the agent
// radius is added where they are used.
struct ObstacleShape {
  std::vector<float> outline;  // x, y, z per corner
  float minY = 0, maxY = 0;
  float minX = 0, maxX = 0, minZ = 0, maxZ = 0;
};

/// What one tile is built from: its grid cell, bounds with the border, and the input touching it.
struct TileInput {
  int x = 0, z = 0;
  float bmin[3] = {0, 0, 0}, bmax[3] = {0, 0, 0};
  std::vector<float> verts;  // triangle soup
  // These point into the vector given to SplitIntoTiles, which must outlive the tiles and must not
  // reallocate.
  std::vector<const ObstacleShape*> obstacles;
  uint64_t hash = 0;
};

// The data is shared between the cache and a running rebuild, so copying a tile is cheap and
// dropping its cache entry cannot free bytes still in use. Zero polygons means nothing to add to
// the mesh.
struct BuiltTile {
  std::shared_ptr<const NavData> data;
  int polygons = 0;
};

/// Sends Recast's own warnings and errors to the engine log (it has no output of its own).
class RecastLog : public rcContext {
 public:
  RecastLog() : rcContext(true) { enableTimer(false); }

 protected:
  void doLog(const rcLogCategory category, const char* msg, const int) override {
    if (category == RC_LOG_ERROR) Log::Error(Str("navigation mesh build: ", msg));
    if (category == RC_LOG_WARNING) Log::Warning(Str("navigation mesh build: ", msg));
  }
};

// --- the cache: built tiles by input hash, least recently used dropped first --------------------

struct CacheEntry {
  BuiltTile tile;
  uint64_t lastUse = 0;
};

// `bytes` must stay the sum of the data sizes of all entries. `clock` is a counter raised on each
// hit or store, not a time.
struct TileCache {
  std::unordered_map<uint64_t, CacheEntry> entries;
  size_t bytes = 0;
  uint64_t clock = 0;
};

// One cache for the whole process, so it outlives any single mesh and a scene loaded again can
// find its tiles.
TileCache& Cache() {
  static TileCache cache;
  return cache;
}

const BuiltTile* FindCached(uint64_t hash) {
  TileCache& cache = Cache();
  auto it = cache.entries.find(hash);
  if (it == cache.entries.end()) return nullptr;
  it->second.lastUse = ++cache.clock;
  // Valid only until a later store drops the entry or the cache is cleared, so callers copy the
  // tile at once.
  return &it->second.tile;
}

void StoreCached(uint64_t hash, const BuiltTile& tile) {
  TileCache& cache = Cache();
  const size_t size = tile.data ? tile.data->size() : 0;
  // Room is made before the insert. With 60 MiB held, a 6 MiB tile drops the oldest entries until
  // at most 58 MiB remain. A tile above the whole limit empties the cache and is still stored.
  while (cache.bytes + size > kCacheBytes && !cache.entries.empty()) {
    auto oldest = cache.entries.begin();
    for (auto it = cache.entries.begin(); it != cache.entries.end(); ++it)
      if (it->second.lastUse < oldest->second.lastUse) oldest = it;
    cache.bytes -= oldest->second.tile.data ? oldest->second.tile.data->size() : 0;
    cache.entries.erase(oldest);
  }
  // A hash that is already present keeps its old tile, and its bytes are not counted twice.
  if (cache.entries.emplace(hash, CacheEntry{tile, ++cache.clock}).second) cache.bytes += size;
}

// FNV-1a over the exact bytes of the build input: any change of geometry or settings is a new key.
class Hasher {
 public:
  void Add(const void* bytes, size_t size) {
    const auto* p = static_cast<const unsigned char*>(bytes);
    for (size_t i = 0; i < size; ++i) value_ = (value_ ^ p[i]) * 1099511628211ull;
  }
  template <class T>
  void Add(const T& v) {
    // Hashes the raw bytes of the object, so T must hold no padding and no pointers; either could
    // differ between equal inputs.
    Add(&v, sizeof v);
  }
  uint64_t value() const { return value_; }

 private:
  uint64_t value_ = 14695981039346656037ull;
};

uint64_t HashTile(const NavSettings& s, const TileInput& tile) {
  Hasher h;
  const float settings[] = {s.agentRadius, s.agentHeight, s.agentClimb,          s.agentSlope,
                            s.cellSize,    s.cellHeight,  s.detailSampleDistance};
  h.Add(settings, sizeof settings);
  h.Add(s.tileSize);
  h.Add(tile.x);
  h.Add(tile.z);
  h.Add(tile.bmin);
  h.Add(tile.bmax);
  // Each length goes in ahead of its data, so floats moving from one block to the next cannot
  // yield the same byte stream. Order counts as well: the same triangles listed differently make a
  // different key.
  h.Add(tile.verts.size());
  h.Add(tile.verts.data(), tile.verts.size() * sizeof(float));
  h.Add(tile.obstacles.size());
  for (const ObstacleShape* o : tile.obstacles) {
    h.Add(o->outline.size());
    h.Add(o->outline.data(), o->outline.size() * sizeof(float));
    // The x/z bounds are left out because they follow from the outline.
    h.Add(o->minY);
    h.Add(o->maxY);
  }
  return h.value();
}

// --- the build of one tile ----------------------------------------------------------------------

struct RecastParts {
  // Owns the intermediate results of one tile, so each early return of the build frees them.
  rcHeightfield* solid = rcAllocHeightfield();
  rcCompactHeightfield* compact = rcAllocCompactHeightfield();
  rcContourSet* contours = rcAllocContourSet();
  rcPolyMesh* polys = rcAllocPolyMesh();
  rcPolyMeshDetail* detail = rcAllocPolyMeshDetail();
  ~RecastParts() {
    rcFreeHeightField(solid);
    rcFreeCompactHeightfield(compact);
    rcFreeContourSet(contours);
    rcFreePolyMesh(polys);
    rcFreePolyMeshDetail(detail);
  }
};

int BorderCells(const NavSettings& s) {
  // Enough overlap with the neighbours that erosion and contours agree along the tile seams.
  return static_cast<int>(std::ceil(s.agentRadius / s.cellSize)) + 3;
}

rcConfig MakeConfig(const NavSettings& s, const TileInput& tile) {
  rcConfig cfg;
  std::memset(&cfg, 0, sizeof cfg);
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.agentSlope;
  // Each rounding goes against the agent: height and radius up, climb down. With voxels 0.3 high,
  // a height of 2.0 becomes 7 and a climb of 0.4 becomes 1, so no gap or step is accepted that is
  // too tight or too tall.
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
  // 12 world units expressed in cells: 48 at a cell size of 0.25.
  cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
  cfg.maxSimplificationError = 1.3f;
  // Region areas count cells, so their world size changes with the cell size: 64 cells of 0.25
  // cover 4 square units.
  cfg.minRegionArea = 8 * 8;
  cfg.mergeRegionArea = 20 * 20;
  cfg.maxVertsPerPoly = 6;
  // This Recast build crashes on a sample distance of 0 (corners only), so one cell is the least.
  cfg.detailSampleDist = std::max(s.detailSampleDistance, cfg.cs);
  cfg.detailSampleMaxError = cfg.ch;
  cfg.tileSize = s.tileSize;
  cfg.borderSize = BorderCells(s);
  // Must span the same area as the tile's bounds, which SplitIntoTiles widens by the same
  // BorderCells on both sides: 64 cells with a border of 6 make 76.
  cfg.width = cfg.height = s.tileSize + 2 * cfg.borderSize;
  rcVcopy(cfg.bmin, tile.bmin);
  rcVcopy(cfg.bmax, tile.bmax);
  return cfg;
}

bool Voxelise(rcContext& ctx, const rcConfig& cfg, const std::vector<float>& verts, RecastParts& parts) {
  // Three floats a vertex and three unshared vertices a triangle, so 18 floats are 6 vertices and
  // 2 triangles, and the indices simply count up.
  const int vertCount = static_cast<int>(verts.size() / 3);
  const int triCount = vertCount / 3;
  std::vector<int> indices(static_cast<size_t>(vertCount));
  for (int i = 0; i < vertCount; ++i) indices[static_cast<size_t>(i)] = i;
  // Triangles start as unwalkable; the marking below changes only those within the slope limit.
  std::vector<unsigned char> areas(static_cast<size_t>(triCount), RC_NULL_AREA);
  if (!rcCreateHeightfield(&ctx, *parts.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) return false;
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts.data(), vertCount, indices.data(), triCount,
                          areas.data());
  if (!rcRasterizeTriangles(&ctx, verts.data(), vertCount, indices.data(), areas.data(), triCount, *parts.solid,
                            cfg.walkableClimb))
    return false;
  // The filters run in this order because the first can make a low step walkable again, and the
  // next two must still be able to reject it as a ledge or for lack of headroom. All of them must
  // come before the compact field, which keeps only walkable spans.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *parts.solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *parts.solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *parts.solid);
  return rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *parts.solid, *parts.compact);
}

// Used both for the cut and for choosing a tile's obstacles, so a box whose plain outline stops
// just short of a tile is still handed to it. Radius 0.5 and cells of 0.2 give 0.6.
float ObstacleGrowth(const NavSettings& s) { return s.agentRadius + s.cellSize * 0.5f; }

// Recast does not fill closed meshes, so obstacles are cut out of the ground as areas. The
// erosion only trims spans at the edge of the field, not around marked areas, so each outline is
// grown by the agent radius plus half a cell (cells are marked by their centres) first.
void CutObstacles(rcContext& ctx, const NavSettings& s, const std::vector<const ObstacleShape*>& obstacles,
                  rcCompactHeightfield& chf) {
  constexpr int kMaxGrown = 64;
  float grown[kMaxGrown * 3];
  for (const ObstacleShape* o : obstacles) {
    // Nine floats are three corners; a box flattened to a line or a point has no area to cut.
    if (o->outline.size() < 9) continue;
    const int count =
        rcOffsetPoly(o->outline.data(), static_cast<int>(o->outline.size() / 3), ObstacleGrowth(s), grown, kMaxGrown);
    // Recast returns 0 when the grown outline does not fit the buffer.
    if (count < 3) continue;
    // Ground up to one agent height below the base (buildings sunk into a slope) and anything
    // that could be stood on up to a step above the top goes.
    rcMarkConvexPolyArea(&ctx, grown, count, o->minY - s.agentHeight, o->maxY + s.agentClimb, RC_NULL_AREA, chf);
  }
}

bool BuildPolygons(rcContext& ctx, const rcConfig& cfg, RecastParts& parts) {
  // Each step reads what the one before left in `parts`, so the order is fixed and the first
  // failure ends the tile.
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *parts.compact)) return false;
  // Monotone partitioning builds about twice as fast as the watershed on open ground with box
  // obstacles; paths are string-pulled, so its long thin polygons cost little path quality.
  if (!rcBuildRegionsMonotone(&ctx, *parts.compact, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea))
    return false;
  if (!rcBuildContours(&ctx, *parts.compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *parts.contours)) return false;
  if (!rcBuildPolyMesh(&ctx, *parts.contours, cfg.maxVertsPerPoly, *parts.polys)) return false;
  return rcBuildPolyMeshDetail(&ctx, *parts.polys, *parts.compact, cfg.detailSampleDist, cfg.detailSampleMaxError,
                               *parts.detail);
}

bool PackForDetour(const rcConfig& cfg, const NavSettings& s, const TileInput& tile, RecastParts& parts, NavData& out) {
  rcPolyMesh& pm = *parts.polys;
  // The query filter looks at flags, not areas, so the flags must be set before Detour copies
  // them.
  for (int i = 0; i < pm.npolys; ++i) pm.flags[i] = pm.areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;
  dtNavMeshCreateParams params;
  // Fields not set below stay zero, which among other things means no off-mesh connections.
  std::memset(&params, 0, sizeof params);
  params.verts = pm.verts;
  params.vertCount = pm.nverts;
  params.polys = pm.polys;
  params.polyAreas = pm.areas;
  params.polyFlags = pm.flags;
  params.polyCount = pm.npolys;
  params.nvp = pm.nvp;
  params.detailMeshes = parts.detail->meshes;
  params.detailVerts = parts.detail->verts;
  params.detailVertsCount = parts.detail->nverts;
  params.detailTris = parts.detail->tris;
  params.detailTriCount = parts.detail->ntris;
  params.walkableHeight = s.agentHeight;
  params.walkableRadius = s.agentRadius;
  params.walkableClimb = s.agentClimb;
  params.tileX = tile.x;
  // Detour calls the second grid axis y, but it runs along world z.
  params.tileY = tile.z;
  params.tileLayer = 0;
  // The polygon mesh's bounds are used, not the config's, because Recast has already taken the
  // border off them; neighbouring tiles then meet exactly at the grid lines.
  rcVcopy(params.bmin, pm.bmin);
  rcVcopy(params.bmax, pm.bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  unsigned char* data = nullptr;
  int size = 0;
  if (!dtCreateNavMeshData(&params, &data, &size)) return false;
  // Copied into a vector so that the cache can own it; the original block came from Detour's
  // allocator and has to go back through dtFree.
  out.assign(data, data + size);
  dtFree(data);
  return true;
}

/// Builds one tile's Detour data; empty data when nothing in it is walkable.
bool BuildTile(const NavSettings& s, const TileInput& tile, NavData& out, int& polygons) {
  RecastLog ctx;
  const rcConfig cfg = MakeConfig(s, tile);
  RecastParts parts;
  polygons = 0;
  out.clear();
  if (!Voxelise(ctx, cfg, tile.verts, parts)) return false;
  // The cut needs the compact field from Voxelise and has to come before the regions are built, or
  // polygons would cover the obstacles.
  CutObstacles(ctx, s, tile.obstacles, *parts.compact);
  if (!BuildPolygons(ctx, cfg, parts)) return false;
  polygons = parts.polys->npolys;
  // No polygons counts as success with empty data. Packing is skipped then, since Detour refuses
  // to create a tile without polygons.
  return polygons == 0 || PackForDetour(cfg, s, tile, parts, out);
}

// --- splitting the input into tiles -----------------------------------------------------------

struct Bounds2 {
  float minX, maxX, minZ, maxZ;
  // Touching edges count as overlap, so a triangle ending exactly on a tile's border is included.
  bool Overlaps(const Bounds2& o) const { return minX <= o.maxX && o.minX <= maxX && minZ <= o.maxZ && o.minZ <= maxZ; }
};

/// The tiles of a world-aligned grid (so geometry added elsewhere never moves a tile) that any
/// walkable triangle touches, each with the triangles and obstacles reaching into its border.
std::vector<TileInput> SplitIntoTiles(const NavSettings& s, const std::vector<float>& verts,
                                      const std::vector<ObstacleShape>& obstacles) {
  std::vector<TileInput> tiles;
  const size_t triCount = verts.size() / 9;
  // The overall bounds below start from the first vertex, so there must be one.
  if (triCount == 0) return tiles;
  std::vector<Bounds2> triBounds(triCount);
  std::vector<float> triMinY(triCount), triMaxY(triCount);
  Bounds2 all{verts[0], verts[0], verts[2], verts[2]};
  for (size_t t = 0; t < triCount; ++t) {
    const float* v = &verts[t * 9];
    Bounds2 b{v[0], v[0], v[2], v[2]};
    triMinY[t] = triMaxY[t] = v[1];
    for (int k = 1; k < 3; ++k) {
      b = {std::min(b.minX, v[k * 3]), std::max(b.maxX, v[k * 3]), std::min(b.minZ, v[k * 3 + 2]),
           std::max(b.maxZ, v[k * 3 + 2])};
      triMinY[t] = std::min(triMinY[t], v[k * 3 + 1]);
      triMaxY[t] = std::max(triMaxY[t], v[k * 3 + 1]);
    }
    triBounds[t] = b;
    all = {std::min(all.minX, b.minX), std::max(all.maxX, b.maxX), std::min(all.minZ, b.minZ),
           std::max(all.maxZ, b.maxZ)};
  }
  const float tileWorld = static_cast<float>(s.tileSize) * s.cellSize;
  const float border = static_cast<float>(BorderCells(s)) * s.cellSize;
  // Floor, not a plain cast, keeps negative coordinates in their own tile: with tiles of 16,
  // ground from x = -5 to 40 covers tiles -1 to 2, while a cast would put -5 into tile 0.
  const int x0 = static_cast<int>(std::floor(all.minX / tileWorld)),
            x1 = static_cast<int>(std::floor(all.maxX / tileWorld));
  const int z0 = static_cast<int>(std::floor(all.minZ / tileWorld)),
            z1 = static_cast<int>(std::floor(all.maxZ / tileWorld));
  const float grow = ObstacleGrowth(s);
  for (int z = z0; z <= z1; ++z) {
    for (int x = x0; x <= x1; ++x) {
      TileInput tile;
      tile.x = x;
      tile.z = z;
      // With tiles of 16 and a border of 1.5, tile 1 takes input from 14.5 to 33.5.
      const Bounds2 area{x * tileWorld - border, (x + 1) * tileWorld + border, z * tileWorld - border,
                         (z + 1) * tileWorld + border};
      float minY = std::numeric_limits<float>::max(), maxY = std::numeric_limits<float>::lowest();
      for (size_t t = 0; t < triCount; ++t) {
        // Compares bounding rectangles, so a slanted triangle may be taken in without really
        // touching the area; that costs time but changes no ground.
        if (!triBounds[t].Overlaps(area)) continue;
        tile.verts.insert(tile.verts.end(), verts.begin() + static_cast<long>(t * 9),
                          verts.begin() + static_cast<long>(t * 9 + 9));
        minY = std::min(minY, triMinY[t]);
        maxY = std::max(maxY, triMaxY[t]);
      }
      // Obstacles alone never create a tile.
      if (tile.verts.empty()) continue;
      for (const ObstacleShape& o : obstacles)
        if (Bounds2{o.minX - grow, o.maxX + grow, o.minZ - grow, o.maxZ + grow}.Overlaps(area))
          tile.obstacles.push_back(&o);
      tile.bmin[0] = area.minX;
      // The height range comes only from this tile's own triangles, so a hill added far away
      // leaves its hash, and its cache entry, alone.
      tile.bmin[1] = minY;
      tile.bmin[2] = area.minZ;
      tile.bmax[0] = area.maxX;
      tile.bmax[1] = maxY + s.agentHeight;  // headroom above the highest ground
      tile.bmax[2] = area.maxZ;
      // Has to come last, once the bounds, triangles and obstacles are all in.
      tile.hash = HashTile(s, tile);
      tiles.push_back(std::move(tile));
    }
  }
  return tiles;
}

// The smallest power of two not below v: 5 gives 8, 0 gives 1.
int NextPow2(int v) {
  int p = 1;
  while (p < v) p <<= 1;
  return p;
}

int Log2(int pow2) {
  int bits = 0;
  while ((1 << bits) < pow2) ++bits;
  return bits;
}

glm::vec3 ToVec(const float* p) { return {p[0], p[1], p[2]}; }

}  // namespace

// --- the live mesh ------------------------------------------------------------------------------

struct Navigation::Mesh {
  dtNavMesh* nav = nullptr;
  dtNavMeshQuery* query = nullptr;
  dtQueryFilter filter;

  // The query refers to the mesh, so it goes first. Both calls accept null, which covers an Init
  // that stopped halfway.
  ~Mesh() {
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(nav);
  }

  /// Detour takes ownership of copies, so the cached originals stay untouched.
  bool Init(const std::vector<BuiltTile>& tiles, float tileWorld) {
    int maxPolys = 1;
    for (const BuiltTile& t : tiles) maxPolys = std::max(maxPolys, t.polygons);
    dtNavMeshParams params;
    std::memset(&params, 0, sizeof params);
    // The origin stays zero from the memset, matching the world-aligned grid that numbered the
    // tiles.
    params.tileWidth = params.tileHeight = tileWorld;
    params.maxTiles = NextPow2(static_cast<int>(tiles.size()));
    // 300 tiles round up to 512 (9 bits) and 100 polygons to 128 (7 bits), 16 of the 22 bits
    // allowed below.
    params.maxPolys = NextPow2(maxPolys);
    // Polygon references are 32 bits: tile and polygon indices must leave room for the salt.
    if (Log2(params.maxTiles) + Log2(params.maxPolys) > 22) {
      Log::Error(Str("navigation mesh too large: ", tiles.size(), " tiles of up to ", maxPolys, " polygons"));
      return false;
    }
    nav = dtAllocNavMesh();
    if (!nav || dtStatusFailed(nav->init(&params))) return false;
    for (const BuiltTile& t : tiles) {
      // DT_TILE_FREE_DATA makes the mesh release this block with dtFree, so it must come from
      // dtAlloc.
      auto* copy = static_cast<unsigned char*>(dtAlloc(t.data->size(), DT_ALLOC_PERM));
      if (!copy) return false;
      std::memcpy(copy, t.data->data(), t.data->size());
      if (dtStatusFailed(nav->addTile(copy, static_cast<int>(t.data->size()), DT_TILE_FREE_DATA, 0, nullptr))) {
        // A tile that was refused was not taken over, so the copy is still ours to free.
        dtFree(copy);
        return false;
      }
    }
    query = dtAllocNavMeshQuery();
    return query && dtStatusSucceed(query->init(nav, kMaxSearchNodes));
  }

  bool Nearest(const glm::vec3& p, const glm::vec3& halfExtents, glm::vec3& out, dtPolyRef& ref) const {
    float nearest[3];
    ref = 0;
    // Detour reports success even when the box holds no polygon, so the zero reference has to be
    // checked too. `out` is written only on success.
    if (dtStatusFailed(query->findNearestPoly(&p.x, &halfExtents.x, &filter, &ref, nearest)) || ref == 0) return false;
    out = ToVec(nearest);
    return true;
  }
};

Navigation::Navigation(World&) {}

Navigation::~Navigation() = default;

void Navigation::Update(float dt) {
  // However many components changed since the last frame, they cost one rebuild here, and the
  // agents then step on the new mesh.
  if (stale_) Rebuild();
  // Agents only move themselves; nothing registers or unregisters during this loop.
  for (size_t i = 0; i < agents_.size(); ++i) agents_[i]->Step(*this, dt);
}

void Navigation::BeforeSceneUnload() {
  // The next scene's agents wake before its mesh exists; they must not snap to the old one.
  mesh_.reset();
  // Raised whenever the mesh is dropped or replaced, so that anything noted under an older number
  // can be told to be out of date.
  ++generation_;
}

// Builds at once instead of waiting for Update, which also clears the stale mark left by
// components that registered during loading.
void Navigation::AfterSceneLoad() { Rebuild(); }

bool Navigation::ready() const { return mesh_ != nullptr; }

void Navigation::SetSettings(const NavSettings& settings) {
  settings_ = settings;
  stale_ = true;
}

void Navigation::Rebuild() {
  const auto started = std::chrono::steady_clock::now();
  // Cleared before the input is gathered, so a change marked during the rebuild still leads to
  // another one.
  stale_ = false;
  std::vector<glm::vec3> triangles;
  for (NavWalkable* w : walkables_) w->AppendWorldTriangles(triangles);
  std::vector<float> verts;
  verts.reserve(triangles.size() * 3);
  for (const glm::vec3& v : triangles) verts.insert(verts.end(), {v.x, v.y, v.z});
  std::vector<ObstacleShape> shapes(obstacles_.size());
  std::vector<glm::vec3> outline;
  for (size_t i = 0; i < obstacles_.size(); ++i) {
    ObstacleShape& shape = shapes[i];
    obstacles_[i]->WorldFootprint(outline, shape.minY, shape.maxY);
    // The bounds start inverted so that the first corner sets all four.
    shape.minX = shape.minZ = std::numeric_limits<float>::max();
    shape.maxX = shape.maxZ = std::numeric_limits<float>::lowest();
    for (const glm::vec3& c : outline) {
      shape.outline.insert(shape.outline.end(), {c.x, c.y, c.z});
      shape.minX = std::min(shape.minX, c.x);
      shape.maxX = std::max(shape.maxX, c.x);
      shape.minZ = std::min(shape.minZ, c.z);
      shape.maxZ = std::max(shape.maxZ, c.z);
    }
  }

  stats_ = NavBuildStats{};
  // The old mesh goes before the new one is assembled; if that fails, there is no mesh at all, not
  // an outdated one.
  mesh_.reset();
  ++generation_;
  Hasher whole;
  std::vector<BuiltTile> built;
  for (const TileInput& tile : SplitIntoTiles(settings_, verts, shapes)) {
    // Combines the tile hashes in grid order, so equal input and settings give an equal total.
    whole.Add(tile.hash);
    BuiltTile result;
    if (const BuiltTile* hit = FindCached(tile.hash)) {
      // Copied straight away, because a store for a later tile may drop this entry.
      result = *hit;
    } else {
      auto data = std::make_shared<NavData>();
      if (!BuildTile(settings_, tile, *data, result.polygons)) {
        Log::Error(Str("navigation tile ", tile.x, ", ", tile.z, " failed to build; it is left out"));
        data->clear();
        result.polygons = 0;
      }
      result.data = data;
      // Failed and empty tiles are stored too, so the same input is not built again while its
      // entry lasts.
      StoreCached(tile.hash, result);
      ++stats_.tilesBuilt;
    }
    // Init reads the data of each tile it is given, so empty ones must not get through.
    if (result.polygons > 0 && !result.data->empty()) built.push_back(result);
  }
  stats_.inputHash = whole.value();
  // Also true when there was no ground and so no tile to build.
  stats_.fromCache = stats_.tilesBuilt == 0;
  if (!built.empty()) {
    auto mesh = std::make_unique<Mesh>();
    if (mesh->Init(built, static_cast<float>(settings_.tileSize) * settings_.cellSize)) {
      mesh_ = std::move(mesh);
      stats_.tiles = static_cast<int>(built.size());
      for (const BuiltTile& t : built) stats_.polygons += t.polygons;
    } else {
      Log::Error("navigation mesh could not be assembled; agents stay where they are");
    }
  }
  stats_.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  // Runs even when no mesh came out, so the agents learn that the old one is gone. The time above
  // does not include it.
  ReplanAgents();
}

void Navigation::ReplanAgents() {
  for (size_t i = 0; i < agents_.size(); ++i) agents_[i]->Resync(*this);
}

// The live mesh holds its own copies of the tiles and is not affected.
void Navigation::ClearCache() { Cache() = TileCache{}; }

// --- queries ------------------------------------------------------------------------------------

bool Navigation::SnapAgent(const glm::vec3& p, glm::vec3& onMesh, uint64_t& poly) const {
  if (!mesh_) return false;
  dtPolyRef ref = 0;
  // The box reaches this far each way from p. On failure neither output is changed.
  if (!mesh_->Nearest(p, {kAgentSearchHorizontal, kAgentSearchVertical, kAgentSearchHorizontal}, onMesh, ref))
    return false;
  poly = ref;
  return true;
}

bool Navigation::PlanPath(uint64_t startPoly, const glm::vec3& start, const glm::vec3& goal,
                          std::vector<glm::vec3>& corners) const {
  // Polygon 0 stands for "not on the mesh".
  if (!mesh_ || startPoly == 0) return false;
  glm::vec3 end;
  dtPolyRef endRef = 0;
  if (!mesh_->Nearest(goal, {kDestinationSearchHorizontal, kDestinationSearchVertical, kDestinationSearchHorizontal},
                      end, endRef))
    return false;
  dtPolyRef polys[kMaxPathPolys];
  int polyCount = 0;
  const auto startRef = static_cast<dtPolyRef>(startPoly);
  if (dtStatusFailed(mesh_->query->findPath(startRef, endRef, &start.x, &end.x, &mesh_->filter, polys, &polyCount,
                                            kMaxPathPolys)) ||
      polyCount == 0)
    return false;
  // An unreachable goal gives a path to the nearest reachable polygon: end on its closest point.
  if (polys[polyCount - 1] != endRef) {
    float closest[3];
    if (dtStatusSucceed(mesh_->query->closestPointOnPoly(polys[polyCount - 1], &end.x, closest, nullptr)))
      end = ToVec(closest);
  }
  float points[kMaxPathCorners * 3];
  int cornerCount = 0;
  if (dtStatusFailed(mesh_->query->findStraightPath(&start.x, &end.x, polys, polyCount, points, nullptr, nullptr,
                                                    &cornerCount, kMaxPathCorners)) ||
      cornerCount == 0)
    return false;
  // Cleared only now that the path is certain, so a failed plan leaves the caller's corners as
  // they were.
  corners.clear();
  for (int i = 0; i < cornerCount; ++i) corners.push_back(ToVec(points + i * 3));
  return true;
}

bool Navigation::FollowSurface(uint64_t& poly, const glm::vec3& from, const glm::vec3& to, float& height) const {
  if (!mesh_ || poly == 0) return false;
  constexpr int kMaxVisited = 16;
  dtPolyRef visited[kMaxVisited];
  int visitedCount = 0;
  float result[3];
  if (dtStatusFailed(mesh_->query->moveAlongSurface(static_cast<dtPolyRef>(poly), &from.x, &to.x, &mesh_->filter,
                                                    result, visited, &visitedCount, kMaxVisited)) ||
      visitedCount == 0)
    return false;
  // The last polygon visited is where the move ended; it is handed back so that the next call can
  // start from it.
  poly = visited[visitedCount - 1];
  // Falls back on the height of the moved point when the polygon's detailed surface gives none.
  if (dtStatusFailed(mesh_->query->getPolyHeight(visited[visitedCount - 1], result, &height))) height = result[1];
  return true;
}

bool Navigation::SamplePosition(const glm::vec3& point, float maxDistance, glm::vec3& out) const {
  if (!mesh_ || maxDistance <= 0) return false;
  glm::vec3 nearest;
  dtPolyRef ref = 0;
  if (!mesh_->Nearest(point, glm::vec3(maxDistance), nearest, ref)) return false;
  // The search covers a cube, whose corners lie beyond the radius: with a limit of 1, a point 0.9
  // away on both x and z is 1.27 away and refused.
  if (glm::distance(nearest, point) > maxDistance) return false;
  // The offset comes off only after the check, so the limit applies to the point on the mesh.
  out = nearest - glm::vec3(0, surfaceOffset(), 0);
  return true;
}

bool Navigation::Raycast(const glm::vec3& from, const glm::vec3& to, glm::vec3& hit) const {
  glm::vec3 start;
  uint64_t poly = 0;
  // True means blocked, so a start with no mesh nearby counts as blocked on the spot.
  if (!SnapAgent(from, start, poly)) {
    hit = from;
    return true;
  }
  float t = 0;
  float normal[3];
  dtPolyRef visited[kMaxPathPolys];
  int visitedCount = 0;
  if (dtStatusFailed(mesh_->query->raycast(static_cast<dtPolyRef>(poly), &start.x, &to.x, &mesh_->filter, &t, normal,
                                           visited, &visitedCount, kMaxPathPolys))) {
    hit = start;
    return true;
  }
  // Detour's mark for a ray that reached its end without meeting a wall.
  if (t == std::numeric_limits<float>::max()) {
    hit = to;
    return false;
  }
  // t is the fraction of the way from the snapped start: 0.25 on a run from x = 0 to 10 hits at
  // 2.5.
  hit = start + (to - start) * t - glm::vec3(0, surfaceOffset(), 0);
  return true;
}

bool Navigation::CalculatePath(const glm::vec3& from, const glm::vec3& to, std::vector<glm::vec3>& corners) const {
  glm::vec3 start;
  uint64_t poly = 0;
  // PlanPath leaves the corners alone on failure, so they are emptied here and a failed call
  // returns none.
  corners.clear();
  return SnapAgent(from, start, poly) && PlanPath(poly, start, to, corners);
}

float Navigation::PathLength(const std::vector<glm::vec3>& corners) {
  float length = 0;
  // Starting at 1 makes an empty or single-corner path 0 long.
  for (size_t i = 1; i < corners.size(); ++i) length += glm::distance(corners[i - 1], corners[i]);
  return length;
}

// --- registration -------------------------------------------------------------------------------

namespace {
template <class T>
void AddOnce(std::vector<T*>& list, T* item) {
  // A repeated Register adds no second entry, so one Unregister is enough.
  if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}
template <class T>
bool Remove(std::vector<T*>& list, T* item) {
  auto it = std::find(list.begin(), list.end(), item);
  if (it == list.end()) return false;
  // Erasing keeps the others in order. The order of walkables and obstacles feeds the tile hashes,
  // so filling the gap with the last item could miss cached tiles.
  list.erase(it);
  return true;
}
}  // namespace

// Agents are not build input, so coming and going does not mark the mesh stale.
void Navigation::Register(NavMeshAgent* agent) { AddOnce(agents_, agent); }
void Navigation::Unregister(NavMeshAgent* agent) { Remove(agents_, agent); }

void Navigation::Register(NavWalkable* walkable) {
  AddOnce(walkables_, walkable);
  // Set even when the walkable was already listed, so registering again forces a rebuild.
  stale_ = true;
}
void Navigation::Unregister(NavWalkable* walkable) {
  // Removing something that was not listed changes no input and costs no rebuild.
  if (Remove(walkables_, walkable)) stale_ = true;
}

void Navigation::Register(NavObstacle* obstacle) {
  AddOnce(obstacles_, obstacle);
  stale_ = true;
}
void Navigation::Unregister(NavObstacle* obstacle) {
  if (Remove(obstacles_, obstacle)) stale_ = true;
}

}  // namespace kf
