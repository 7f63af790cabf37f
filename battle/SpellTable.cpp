#include "battle/SpellTable.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <mutex>
#include <optional>
#include <tuple>
#include <utility>

#include "battle/SpellRolls.hpp"
#include "platform/engine/BuildInfo.hpp"
#include "platform/engine/ContentTable.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/RowKeys.hpp"
#include "platform/engine/World.hpp"
#include "platform/engine/WorldLocal.hpp"
#include "platform/services/NetworkView.hpp"

// One spell of the book as content writes it:
//   {"id": 0, "name": "Bash", "description": "...", "page": "...", "coolDown": 4, "priority": 3,
//    "hero": "Knight", "routine": "Stun"}
// "page" is the spell page's longer text (the description when left out); a passive and the
// placeholder name no hero and no routine.
struct SpellEntry {
    int32_t id = -1;
    std::string name;
    std::string description;
    // Empty: the description.
    std::string page;
    float coolDown = 0.0f;
    int32_t priority = 3;
    std::string hero;
    std::string routine;
};

// The whole book: one row per spell ID, the row at N being spell N.
struct SpellList {
    std::vector<SpellEntry> rows;
};

namespace {

// A bound on the book's length, far above the game's, so a runaway list is refused.
constexpr int32_t kMostSpells = 1000;

const rowkeys::Readers<SpellEntry>& EntryReaders() {
    using R = SpellEntry;
    using rowkeys::Key;
    static const rowkeys::Readers<SpellEntry> keys = {
        {"id", Key(&R::id, {0, kMostSpells - 1})},
        {"name", Key(&R::name)},
        {"description", Key(&R::description)},
        {"page", Key(&R::page)},
        {"coolDown", Key(&R::coolDown, {0, 1000})},
        {"priority", Key(&R::priority, {0, 100})},
        {"hero", Key(&R::hero)},
        {"routine", Key(&R::routine)},
    };
    return keys;
}

}  // namespace

void ReadField(const nlohmann::json& j, SpellEntry& out, LoadContext& ctx) {
    SpellEntry row;
    rowkeys::ReadKeys(j, row, ctx, EntryReaders());
    if (row.id < 0) throw FieldError("id: missing");
    if (row.name.empty()) throw FieldError("name: missing");
    if (row.hero.empty() != row.routine.empty())
        throw FieldError(row.hero.empty() ? "routine: a routine needs its hero" : "hero: a hero needs its routine");
    if (!row.hero.empty()) {
        const heroclass::Row* cls = heroclass::ByName(row.hero);
        if (!cls) throw FieldError("hero: '" + row.hero + "' is no hero class");
        if (!spelltable::FindRoutine(cls->id, row.routine)) {
            std::string known;
            for (const spelltable::SpellRoutine& r : spelltable::Routines())
                if (r.heroClass == cls->id) known += (known.empty() ? "" : ", ") + r.name;
            throw FieldError("routine: the " + row.hero + " has no spell routine '" + row.routine + "' (routines: " +
                             known + ")");
        }
    }
    out = std::move(row);
}

void ReadField(const nlohmann::json& j, SpellList& out, LoadContext& ctx) {
    if (!j.is_array()) throw FieldError("expected a list");
    // Every ID up to the placeholder, which saved records name; a new spell is a row after it.
    if (j.size() <= static_cast<size_t>(spellbook::kPlaceholder) || j.size() > static_cast<size_t>(kMostSpells))
        throw FieldError("expected " + std::to_string(spellbook::kPlaceholder + 1) + " spells or more, up to " +
                         std::to_string(kMostSpells) + " (IDs 0 to " + std::to_string(spellbook::kPlaceholder) +
                         " at least), got " + std::to_string(j.size()));
    SpellList list;
    list.rows.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
        try {
            ReadField(j[i], list.rows[i], ctx);
        } catch (const FieldError& e) {
            throw FieldError("[" + std::to_string(i) + "]: " + e.what());
        }
        if (list.rows[i].id != static_cast<int32_t>(i))
            throw FieldError("[" + std::to_string(i) + "]: id: the row at " + std::to_string(i) + " is spell " +
                             std::to_string(i) + ", found " + std::to_string(list.rows[i].id));
    }
    out = std::move(list);
}

// The template that holds the book.
class SpellBook : public Component {
public:
    SpellList spells;
};

REGISTER_COMPONENT(SpellBook) {
    t.Field("spells", &SpellBook::spells)
        .Doc("Every spell by spell ID, the row at N being spell N (30 the placeholder): its name, description, "
             "page text, cooldown, auto-cast priority, and the hero and routine that cast it.");
}

namespace spelltable {

namespace {

using A = CastArgs;

// The book of one content, with the bar rows joined to their routines. The texts run by spell
// ID; a book without rows still has the placeholder's (empty) ones.
struct Book {
    std::vector<std::string> names = std::vector<std::string>(spellbook::kPlaceholder + 1);
    std::vector<std::string> shorts = names, pages = names;
    std::vector<SpellRow> rows;
};

std::deque<SpellRoutine>& RoutineList() {
    static std::deque<SpellRoutine> routines;
    return routines;
}

std::shared_ptr<const Book> Join(const SpellList& list) {
    auto book = std::make_shared<Book>();
    const size_t count = std::max(list.rows.size(), book->names.size());
    book->names.resize(count);
    book->shorts.resize(count);
    book->pages.resize(count);
    for (size_t i = 0; i < list.rows.size(); ++i) {
        const SpellEntry& e = list.rows[i];
        book->names[i] = e.name;
        book->shorts[i] = e.description;
        book->pages[i] = e.page.empty() ? e.description : e.page;
        const heroclass::Row* cls = e.hero.empty() ? nullptr : heroclass::ByName(e.hero);
        const SpellRoutine* routine = cls ? FindRoutine(cls->id, e.routine) : nullptr;
        if (!routine) continue;
        book->rows.push_back({e.id, e.coolDown, e.priority, routine});
    }
    return book;
}

std::shared_ptr<const Book> BookOf(const Content& content) {
    std::optional<SpellList> list = contenttable::Read<SpellList>(content, "SpellBook", "SpellBook", "spells");
    return list ? Join(*list) : nullptr;
}

// The game's own book, for a world without content (or whose content holds no book).
std::shared_ptr<const Book> BuiltInBook() {
    static const std::shared_ptr<const Book> book = [] {
        std::shared_ptr<const Content> content = Content::LoadDirectory(BuiltInContentDir(), false);
        std::shared_ptr<const Book> b = BookOf(*content);
        return b ? b : std::make_shared<const Book>();
    }();
    return book;
}

// A world's content never changes, so each world reads the book once.
WorldLocal<std::shared_ptr<const Book>> worldBook;

const Book& Current() {
    World* w = World::CurrentOrNull();
    if (!w || !w->hasContent()) return *BuiltInBook();
    std::shared_ptr<const Book>& book = worldBook.value();
    if (!book) book = BookOf(w->content());
    if (!book) book = BuiltInBook();
    return *book;
}

// Calls whose receiver starts another row's routine than the one that sends it: online the
// Frost Mage's Ice Lance button plays Frostball on every peer, its banner included, and every
// peer of this version plays it so.
struct PlaysAnother {
    int32_t sentFor = 0;
    int32_t plays = 0;
};
constexpr std::array kPlaysAnother = {PlaysAnother{24, 25}};

}  // namespace

const std::deque<SpellRoutine>& Routines() { return RoutineList(); }

const SpellRoutine* FindRoutine(HeroClass heroClass, const std::string& name) {
    for (const SpellRoutine& r : RoutineList())
        if (r.heroClass == heroClass && r.name == name) return &r;
    return nullptr;
}

const SpellRoutine& AddRoutine(SpellRoutine routine) { return RoutineList().emplace_back(std::move(routine)); }

std::span<const SpellRow> Rows() { return Current().rows; }

const SpellRow* Find(int32_t spellID) {
    for (const SpellRow& row : Current().rows)
        if (row.spellID == spellID) return &row;
    return nullptr;
}

const SpellRow& PlayedOnReceipt(const SpellRow& row) {
    for (const PlaysAnother& p : kPlaysAnother)
        if (p.sentFor == row.spellID)
            if (const SpellRow* other = Find(p.plays)) return *other;
    return row;
}

BaseCharacterClass* HeroComponent(const GameObject* hero, HeroClass heroClass) {
    return heroclass::Component(hero, heroClass);
}

bool Start(Component& hero, int32_t spellID, std::vector<bool> crits, std::vector<float> multipliers) {
    const SpellRow* row = Find(spellID);
    if (!row || !row->routine->owns(hero)) return false;
    hero.StartRoutine(row->routine->start(hero, std::move(crits), std::move(multipliers)));
    return true;
}

nlohmann::json CallArguments(const SpellRow& row, const std::vector<bool>& crits,
                             const std::vector<float>& multipliers) {
    switch (row.routine->remoteArgs) {
        case A::None: return RpcArgs();
        case A::Multipliers: return RpcArgs(multipliers);
        case A::CritsAndMultipliers: return RpcArgs(crits, multipliers);
    }
    return RpcArgs();
}

void Send(NetworkView& view, const SpellRow& row, const std::vector<bool>& crits,
          const std::vector<float>& multipliers) {
    view.SendRpc(row.routine->remoteCall, CallArguments(row, crits, multipliers));
}

namespace {

// The arguments of a call, decoded and checked left to right before anything runs.
template <class... Args, size_t... I>
std::tuple<Args...> Decode(const nlohmann::json& args, std::index_sequence<I...>) {
    if (!args.is_array()) throw FieldError("the arguments are not a list");
    if (args.size() != sizeof...(Args))
        throw FieldError("expected " + std::to_string(sizeof...(Args)) + " argument(s), got " +
                         std::to_string(args.size()));
    return std::tuple<Args...>{detail::RpcArgumentAt<Args>(args, I)...};
}

// The bar row of the receiving world's book that names the routine; nullptr when none does.
const SpellRow* RowOf(const SpellRoutine& routine) {
    for (const SpellRow& row : Current().rows)
        if (row.routine == &routine) return &row;
    return nullptr;
}

// A receiver that takes what the routine's call carries, drops a call whose arrays have the
// wrong length, and starts the routine on the hero that receives it.
template <class... Args>
RpcMethod MakeReceiver(const SpellRoutine& routine) {
    RpcMethod m;
    m.argumentCount = sizeof...(Args);
    const SpellRoutine* r = &routine;
    m.bind = [r](const nlohmann::json& args) -> std::function<void(Component&)> {
        std::tuple<Args...> decoded = Decode<Args...>(args, std::index_sequence_for<Args...>{});
        return [r, decoded = std::move(decoded)](Component& hero) {
            std::vector<bool> crits;
            std::vector<float> multipliers;
            if constexpr (sizeof...(Args) == 2) {
                crits = std::get<0>(decoded);
                multipliers = std::get<1>(decoded);
                if (!spellrolls::AcceptRemote(multipliers, &crits)) return;
            } else if constexpr (sizeof...(Args) == 1) {
                multipliers = std::get<0>(decoded);
                if (!spellrolls::AcceptRemote(multipliers)) return;
            }
            World::Scope scope(hero.world());
            const SpellRow* row = RowOf(*r);
            if (!row || !r->accepts(hero, row->spellID, r->remoteCall, row->coolDown)) return;
            hero.StartRoutine(PlayedOnReceipt(*row).routine->start(hero, std::move(crits), std::move(multipliers)));
        };
    };
    return m;
}

}  // namespace

RpcMethod Receiver(const SpellRoutine& routine) {
    switch (routine.remoteArgs) {
        case A::None: return MakeReceiver<>(routine);
        case A::Multipliers: return MakeReceiver<std::vector<float>>(routine);
        case A::CritsAndMultipliers: return MakeReceiver<std::vector<bool>, std::vector<float>>(routine);
    }
    return {};
}

const std::string& Description(int32_t spellID) { return spellbook::ShortDescription(spellID); }

float SpeedFactor(int32_t speed, int32_t baseSpeed) {
    float factor = 1.0f + static_cast<float>(speed - baseSpeed) * -0.4f * 0.01f;
    return std::max(kMinSpeedFactor, factor);
}

}  // namespace spelltable

namespace spellbook {

int32_t Count() { return static_cast<int32_t>(spelltable::Current().names.size()); }

namespace {
bool InBook(int32_t spellID) { return spellID >= 0 && spellID < Count(); }
}  // namespace

const std::string& Name(int32_t spellID) {
    const auto& names = spelltable::Current().names;
    return InBook(spellID) ? names[static_cast<size_t>(spellID)] : names[kPlaceholder];
}

const std::string& ShortDescription(int32_t spellID) {
    static const std::string kNone;
    return InBook(spellID) ? spelltable::Current().shorts[static_cast<size_t>(spellID)] : kNone;
}

const std::string& PageDescription(int32_t spellID) {
    static const std::string kNone;
    return InBook(spellID) ? spelltable::Current().pages[static_cast<size_t>(spellID)] : kNone;
}

std::string IconSprite(int32_t spellID) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "spell%02d", static_cast<int>(InBook(spellID) ? spellID : kPlaceholder));
    return buf;
}

}  // namespace spellbook
