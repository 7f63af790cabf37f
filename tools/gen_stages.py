#!/usr/bin/env python3
"""Writes the campaign stages 5 to 40 (content/scenes/StageN.json) from the table below.

Each stage: its enemy level, its waves (every wave but the last from `waves`, the last from
`final`). Stages whose last wave a boss will take over are marked with a disabled "BossWave"
object in the scene; until the bosses come, that wave is an ordinary one.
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

# stage: (number of waves, wave list, final wave list)
STAGES = {
    5: (2, [W, SK, W], [SK, W, SK]),
    6: (2, [SK, W, SK], [W, SK, SK]),
    7: (2, [W, SK, SK], [SK, SC, W]),
    8: (2, [SK, SK, W], [SK, SC, SK]),
    9: (2, [SC, W, SK], [SK, SC, SK]),
    10: (2, [SK, SC, W], [SK, SC, SC]),
    11: (2, [SC, SK, SK], [W, SC, SC]),
    12: (2, [SK, SC, SK], [SC, SK, SC]),
    13: (2, [FE, SK, W], [SK, FE, SC]),
    14: (2, [SK, FE, SK], [FE, SC, SK]),
    15: (2, [FE, SC, SK], [FE, SK, FE]),
    16: (2, [SC, FE, SK], [FE, SC, FE]),
    17: (2, [FE, SK, FE], [SC, FE, SC]),
    18: (2, [FE, SC, FE], [FE, FE, SC]),
    19: (2, [IE, SK, FE], [FE, IE, SK]),
    20: (2, [SK, IE, SC], [FE, IE, SC]),
    21: (2, [IE, FE, SK], [IE, SC, FE]),
    22: (2, [FE, IE, SC], [IE, FE, IE]),
    23: (2, [IE, SC, FE], [SC, IE, FE]),
    24: (2, [IE, FE, IE], [FE, IE, SC]),
    25: (2, [LG, SK, IE], [IE, LG, FE]),
    26: (2, [LG, FE, SK], [LG, IE, SC]),
    27: (2, [IE, LG, FE], [LG, SC, IE]),
    28: (2, [LG, IE, SC], [FE, LG, IE]),
    29: (2, [LG, FE, IE], [LG, IE, LG]),
    30: (2, [FE, LG, IE], [LG, FE, SC]),
    31: (2, [LG, SC, FE], [IE, LG, FE]),
    32: (2, [LG, IE, FE], [LG, FE, LG]),
    33: (2, [IE, LG, SC], [LG, IE, FE]),
    34: (2, [LG, FE, IE], [FE, LG, IE]),
    35: (2, [LG, IE, LG], [FE, LG, IE]),
    36: (2, [FE, LG, SC], [LG, IE, LG]),
    37: (2, [LG, IE, FE], [IE, LG, FE]),
    38: (2, [LG, FE, LG], [IE, LG, SC]),
    39: (2, [IE, LG, FE], [LG, FE, LG]),
    40: (2, [LG, IE, FE], [LG, FE, IE]),
}

# Stages whose last wave is to be a boss's.
BOSS_STAGES = {5, 10, 15, 20, 25, 30, 35, 40}


def write(stage):
    waves, wave, final = STAGES[stage]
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
    if stage in BOSS_STAGES:
        objects.append({"name": "BossWave", "active": False})
    scene = {"name": "Stage%d" % stage, "buildIndex": stage + 4, "objects": objects}
    with open(os.path.join(SCENES, "Stage%d.json" % stage), "w") as f:
        json.dump(scene, f, indent=2)
        f.write("\n")


if __name__ == "__main__":
    for s in sorted(STAGES):
        write(s)
