// script_conditions.cpp -- the world as replay-script conditions and the solver read it
#include "tools/lib/script_conditions.h"

#include "game/rungame.h"
#include "platform/headless/headless.h"
#include "world/world.h"

int PlayerResting()
{
    const int ground = GroundUnderPlayer();
    return ground == 1 || (ground == -1 && ultimateTime > 0);
}

double ReadWorldForScript(int variable, int slot)
{
    const StageObject &player = objectTable[0];
    // A slot below 0 or at or past SlotCount falls back to slot 0, the player, so the object
    // variables then read the player's own fields instead of indexing outside objectTable.
    const StageObject &o = objectTable[slot >= 0 && slot < SlotCount ? slot : 0];
    switch (variable) {
    case ScriptX: return player.x;
    case ScriptY: return player.y;
    case ScriptKeys: return keysCollected;
    case ScriptCharges: return gravityCharges;
    case ScriptMeter: return powerMeter;
    case ScriptSign: return gravitySign;
    case ScriptUltimate: return ultimateTime;
    case ScriptStage: return stageNumber;
    // Only a ground reading of 1 counts here; unlike ScriptResting, the -1 reading while
    // ultimateTime is positive does not.
    case ScriptStanding: return GroundUnderPlayer() == 1;
    case ScriptResting: return PlayerResting();
    case ScriptPlay: return presentingPlay;
    case ScriptObjectX: return o.x;
    case ScriptObjectY: return o.y;
    case ScriptObjectLive: return IsLive(o);
    case ScriptObjectDir: return o.dir;
    case ScriptObjectKey: return o.carriesKey;
    case ScriptObjectKind: return o.kind;
    case ScriptObjectTimer: return o.timer;
    // An unknown variable reads as 0, so its condition compares against zero.
    default: return 0;
    }
}
