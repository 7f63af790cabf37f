#!/usr/bin/env python3
"""Writes the campaign stages 5 to 40 (content/scenes/StageN.json) from the table below.

Each stage: its enemy level, its waves (every wave but the last from `waves`, the last from
`final`). A boss stage whose boss is built ends with the boss alone (BOSSES); the other boss
stages are marked with a disabled "BossWave" object in the scene and keep an ordinary last
wave until their bosses come.
"""
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
SCENES = os.path.join(HERE, "..", "content", "scenes")


def level_of(stage):
    # Level 1 for the first four stages, then rising evenly to 40 at stage 40.
    if stage <= 4:
        return 1
    x = (stage - 4) * 39 / 36
    n = int(x)
    frac = x - n
    if frac > 0.5 or (frac == 0.5 and n % 2 == 1):
        n += 1
    return 1 + n


W, SK, SC, FE, IE, LG = "Wolf", "Skeleton", "SkeletonCaster", "FireElemental", "IceElemental", "LavaGolem"
RG, SP, SL, EK, EA = "RockGolem", "Scorpion", "Slime", "EnemyKnight", "EnemyArcher"

# Bands of stages: (first, last, waves, enemies in the first wave, in the last, light enemies,
# heavy casters). Each wave holds one enemy of the heavy list behind a light one, rotated by
# stage, so no wave stacks the long casts that hold the battle's lock. The later enemies grow
# faster with their level than the heroes' damage does, so the later waves are smaller.
BANDS = [
    (5, 8, 2, 3, 3, [W, SP, SL, SK], [SK, W]),
    (9, 12, 2, 2, 3, [SK, SP, SL, W], [SC, RG]),
    (13, 18, 2, 2, 3, [SK, SP, EA, SL], [FE, RG, SC]),
    (19, 26, 2, 2, 3, [EA, SK, SP, EK], [IE, FE, RG, LG]),
    (27, 32, 2, 2, 2, [EK, EA, SK, RG], [LG, IE, FE]),
    (33, 40, 2, 2, 2, [EK, EA, RG, SP], [LG, FE, IE, SC]),
]


def compose(stage, first, light, heavy, wave, count):
    k = stage - first + wave
    a = light[k % len(light)]
    b = light[(k + 1) % len(light)]
    h = heavy[(k + wave) % len(heavy)]
    # The heavy one stands behind the front place.
    return [a, h, b][:count]


STAGES = {}
for first, last, waves, n1, n2, light, heavy in BANDS:
    for stage in range(first, last + 1):
        STAGES[stage] = (waves, compose(stage, first, light, heavy, 0, n1), compose(stage, first, light, heavy, 1, n2))

# Stages whose last wave is to be a boss's.
BOSS_STAGES = {5, 10, 15, 20, 25, 30, 35, 40}
# The bosses that are built, by stage: the last wave is the boss alone.
BOSSES = {15: ["Garuda"], 25: ["Undead_Dragon"]}


def write(stage):
    waves, wave, final = STAGES[stage]
    final = BOSSES.get(stage, final)
    manager = {
        "waves": waves,
        "enemiesPerWave": len(wave),
        "enemyLevel": level_of(stage),
        "staticEnemies": True,
        "enemies": wave,
        "finalWave": final,
    }
    objects = [{
        "template": "BattleField",
        "name": "Battle",
        "overrides": [
            {"path": "BattleManager", "type": "BattleManager", "fields": manager},
            {"path": "Canvas/FlyInTextLeft/Intro", "type": "Text", "fields": {"text": "Stage %d" % stage}},
        ],
    }]
    if stage in BOSS_STAGES and stage not in BOSSES:
        objects.append({"name": "BossWave", "active": False})
    scene = {"name": "Stage%d" % stage, "buildIndex": stage + 4, "objects": objects}
    with open(os.path.join(SCENES, "Stage%d.json" % stage), "w") as f:
        json.dump(scene, f, indent=2)
        f.write("\n")


if __name__ == "__main__":
    for s in sorted(STAGES):
        write(s)
