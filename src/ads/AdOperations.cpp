#include "ads/AdOperations.h"

#include <algorithm>
#include <vector>

#include "engine/scene/Engine.h"

namespace kf {
namespace {
/// The operations registered in one engine.
struct AdOperationTable {
  struct Entry {
    std::string name;
    Ref<Component> owner;
    std::function<void(int)> call;
  };
  std::vector<Entry> entries;

  const Entry* Find(const std::string& name) const {
    for (const Entry& entry : entries)
      if (entry.name == name && entry.owner) return &entry;
    return nullptr;
  }
};
}  // namespace

void AdOperations::Register(Component& owner, const std::string& operation, std::function<void(int)> call) {
  auto& entries = owner.world().engine().Service<AdOperationTable>().entries;
  // Owners that are gone, and the one this owner takes over from, leave the table.
  entries.erase(std::remove_if(entries.begin(), entries.end(),
                               [&](const AdOperationTable::Entry& e) { return !e.owner || e.name == operation; }),
                entries.end());
  entries.push_back({operation, &owner, std::move(call)});
}

void AdOperations::Register(Component& owner, const std::string& operation, std::function<void()> call) {
  Register(owner, operation, std::function<void(int)>([call = std::move(call)](int) { call(); }));
}

bool AdOperations::Call(const std::string& operation, int argument) {
  Engine* engine = Engine::Current();
  const AdOperationTable* table = engine ? engine->FindService<AdOperationTable>() : nullptr;
  const AdOperationTable::Entry* entry = table ? table->Find(operation) : nullptr;
  if (!entry) return false;
  // A copy: the operation may register or replace operations while it runs.
  const std::function<void(int)> call = entry->call;
  call(argument);
  return true;
}

}  // namespace kf
