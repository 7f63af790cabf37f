#pragma once
// The fire casters: the Mage and the Druid, a fire caster built like the Mage that only scene
// data places. Both carry the same spell fields and throw the same Shock bolts and fireballs; the
// Druid's copy differs in a few habits (its online test, its voices, its camera and target at
// the Fireball), which its constructor sets.
#include <cstdint>
#include <string>
#include <vector>

#include "battle/BaseCharacterClass.hpp"
#include "platform/engine/Content.hpp"

class MageBase : public BaseCharacterClass {
public:
    // Spell multipliers, 1 + 0.1 per point of the first, second and third spell.
    float shockMultiplier = 1.0f;
    float fireballMultiplier = 1.0f;
    float cycloneMultiplier = 1.0f;
    Prefab castingRing;
    // The fireball projectile and the shock bolt (each an Explosion).
    Prefab fireBall;
    Prefab shock;
    // The blast shown at the target of Explosion.
    Prefab explosionPrefab;
    // The whirlwind of the Cyclone.
    Prefab cyclone;
    // The burning shown by Ignite's spread.
    Prefab ignitePrefab;
    Prefab comboText;
    // The hit effect of the auto attack.
    Prefab fireSpell;

    // ---- spell numbers, in single precision
    // One bolt, one more per 0.2 of multiplier above 1 (halves to even), at most five.
    static int32_t ShockBolts(float shockMultiplier);
    int32_t ShockDamage() const;      // nearest(AP x 0.8 x shockMultiplier)
    int32_t FireballDamage() const;   // nearest(AP x 1.5 x fireballMultiplier)
    int32_t FireballBurn() const;     // nearest(AP x 0.5 x fireballMultiplier), over 4 s
    int32_t CycloneTick() const;      // nearest(cycloneMultiplier x (AP / 4))

    // ---- spells shared by both casters
    Routine Shock(std::vector<float> multipliers);
    Routine Fireball(std::vector<float> multipliers);
    // Five ticks on every enemy under the whirlwind; ends the ultimate when done.
    Routine Cyclonezzz();

    // ---- the Druid's receivers of the spell calls of an online battle (the Mage's come from
    // the spell table)
    void ShockRPC(std::vector<float> multipliers);
    void FireballRPC(std::vector<float> multipliers);

protected:
    explicit MageBase(bool olderCopy) : olderCopy_(olderCopy) {}

    // The spells' online test: the battle's flags for the Mage, the room for the Druid.
    bool SpellsOnline() const;
    // Multiplier i of a cast, read only online (1 otherwise).
    float Roll(const std::vector<float>& multipliers, size_t i, bool online) const;
    int32_t AP() const;
    // A fireball or shock projectile 0.5 above the caster, with its rotation, at a unit.
    GameObject* Projectile(const Prefab& projectile, GameObject* at, int32_t damage, bool burn);
    // The combo follow-up of the Fireball and the Explosion: a second burning fireball.
    Routine FireballFollowUp(const std::vector<float>& multipliers, bool online);
    // The throw of a spell that found its target: in a combo the combo pop-up, the "Attack"
    // trigger, 0.3 s, then the third voice clip.
    Routine CastGesture();
    // voiceSoundN on the voice channel, attackSoundN on the effects channel.
    void Voice(int n);
    void AttackSound(int n);

    // The Druid's copy: no voice with the follow-up bolt, the Fireball keeps the current target,
    // no attack sound at the throw and the camera follows the fireball also during the ultimate.
    const bool olderCopy_;
};

// Registers the fields both casters share.
template <class Table>
void DescribeMageFields(Table& t) {
    using M = MageBase;
    t.Field("shockMultiplier", &M::shockMultiplier)
        .Doc("Multiplier of Shock's damage and of its number of bolts, 1 plus 0.1 per upgrade point; the "
             "Mage works it out from its spell points whenever its statistics are set.")
        .Field("fireballMultiplier", &M::fireballMultiplier)
        .Doc("Multiplier of the Fireball's damage and burn, 1 plus 0.1 per upgrade point; the Mage works it "
             "out from its spell points whenever its statistics are set.")
        .Field("cycloneMultiplier", &M::cycloneMultiplier)
        .Doc("Multiplier of the third spell (the Mage's Explosion, the Druid's whirlwind), 1 plus 0.1 per "
             "upgrade point for the Mage, worked out from its spell points.")
        .Field("castingRing", &M::castingRing)
        .Doc("The ring shown at the caster's feet when it casts a spell.")
        .Field("fireBall", &M::fireBall)
        .Doc("The fireball projectile thrown by Fireball and its combo follow-up.")
        .Field("shock", &M::shock)
        .Doc("The bolt thrown at each enemy Shock hits.")
        .Field("explosionPrefab", &M::explosionPrefab)
        .Doc("The blast shown on the target of Explosion.")
        .Field("cyclone", &M::cyclone)
        .Doc("The whirlwind placed over the enemies by the Druid's third spell.")
        .Field("ignitePrefab", &M::ignitePrefab)
        .Doc("The burning shown on each enemy that Ignite's fire spreads to.")
        .Field("comboText", &M::comboText)
        .Doc("The text shown over the caster when it casts a spell inside the combo window.")
        .Field("fireSpell", &M::fireSpell)
        .Doc("The hit effect shown on the target of the auto attack.");
}
