// contacts_test.cpp -- the player's pick-ups and hits, and what objects do to each other on touch
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "gamedata.h"
#include "replay.h"
#include "worldfixture.h"

#include "game/contacts.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "world/assets.h"
#include "world/world.h"

namespace {

// Added objects all get y 10, so this floor row lies one below them; Reset fills every column of
// it with TileBlock.
constexpr int FloorRow = 11;       // everything below stands on row 10
// The gate tile is at row 7, above the row-10 objects, so nothing touches it; its tile kind is
// read afterwards, and after one turn it is TileHazardBottom.
constexpr int GateColumn = 8, GateRow = 7;

// A flat floor across the whole grid, the player alone at (20, 10), one gate up in the
// air to show how often the gates turned, and the exit closed at (15, 10).
class ContactsTest : public EmptyWorldTest {
protected:
    // The base reset runs first, then this fixture's world is laid out; each case loop calls it at
    // the start of every case, so one case's table, tiles and counters don't carry into the next.
    void Reset() override
    {
        EmptyWorldTest::Reset();
        for (int c = 0; c < GridSize; c++)
            SetTile(c, FloorRow, TileBlock);
        SetTile(GateColumn, GateRow, TileHazardTop);
        // The exit position is held in globals so the contact code can find the tile to open;
        // tests compare TileAt at this position with TileExitOpen and TileExitClosed.
        exitColumn = 15;
        exitRow = 10;
        SetTile(exitColumn, exitRow, TileExitClosed);

        // Slot 0 is the player; later tests read added objects at slots 1 to 3, so after this
        // reset the first Add must hand out slot 1.
        objectTable[0] = {KindPlayer, 20, 10, StateLive, 0, 0, 0};
        stageNumber = 1;
        // With ultimateTime 0, touching a live enemy is a miss rather than a kill; the
        // ultimate-time tests raise it per case.
        ultimateTime = 0;
        // With one key required, a single credited key opens the exit, which the enemy and reload
        // tests rely on.
        keysRequired = 1;
        keysCollected = 0;
    }

    // Puts an object standing on row 10 into the next slot and gives the slot.
    int Add(int kind, double x, int dir = -1, int state = StateLive, int carriesKey = 0)
    {
        // Slots are handed out in call order, so the order of Add calls is the order the pair
        // passes meet the objects.
        int slot = objectCount++;
        // y is fixed at 10 so every added object shares the player's row; kind, state and
        // carriesKey are cast to the table's byte fields.
        objectTable[slot] = {(uint8_t)kind, x, 10, (uint8_t)state, (uint8_t)carriesKey, dir, 0};
        return slot;
    }

    // Sound numbers started (played or looped), in order.
    static std::vector<int> Started()
    {
        std::vector<int> numbers;
        // Each record carries an op string, and it is compared through std::string so text, not
        // char pointers, is compared.
        for (const RecordedSound &s : HeadlessSounds())
            if (std::string(s.op) != "stop")
                numbers.push_back(s.sound);
        return numbers;
    }

};

using Sounds = std::vector<int>;

// Each key is placed at the player's x 20, so one ResolveContacts pass touches it, and before + 1
// is compared with required. For example, required 3 with before 2 gives 3, which opens; required
// 1 with before 1 gives 2, which stays closed.
TEST_F(ContactsTest, KeyCreditOpensTheExitOnlyWhenTheCountIsReachedExactly)
{
    struct Case {
        const char *name;
        int kind, required, before;
        bool opens;
        Sounds sounds;
    } cases[] = {
        {"the last floating key opens the exit", KindFloatingKey, 1, 0, true, {snd09, snd07}},
        {"the last falling key opens the exit", KindFallingKey, 3, 2, true, {snd09, snd07}},
        {"a key short of the count opens nothing", KindFloatingKey, 2, 0, false, {snd09}},
        {"a key beyond the count opens nothing", KindFloatingKey, 1, 1, false, {snd09}},
        {"with keysRequired 0 the exit never opens", KindFloatingKey, 0, 0, false, {snd09}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        keysRequired = c.required;
        keysCollected = c.before;
        int key = Add(c.kind, 20);
        ResolveContacts();
        EXPECT_EQ(objectTable[key].state, StateEmpty) << "a touched key leaves play";
        EXPECT_EQ(keysCollected, c.before + 1) << "every key touched is credited";
        EXPECT_EQ(TileAt(exitColumn, exitRow), c.opens ? TileExitOpen : TileExitClosed)
            << "the exit opens only when keysCollected reaches keysRequired exactly";
        EXPECT_EQ(Started(), c.sounds) << "snd09 per key, snd07 only with the opening";
    }
}

// ultimateTime 50 turns the player's touch into a kill. The enemy timer is preset to 2.5, so the
// check for 0.0 proves the contact reset it.
TEST_F(ContactsTest, TouchInUltimateTimeDestroysALiveEnemyAndCreditsItsKey)
{
    struct Case {
        const char *name;
        int kind, carriesKey;
        Sounds sounds;
    } cases[] = {
        {"a walker carrying the last key", KindWalker, 1, {snd06, snd09, snd07}},
        {"a ledge walker carrying the last key", KindLedgeWalker, 1, {snd06, snd09, snd07}},
        {"a chaser carrying the last key", KindChaser, 1, {snd06, snd09, snd07}},
        {"a flyer without a key", KindFlyer, 0, {snd06}},
        {"the boss", KindBoss, 0, {snd06}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        ultimateTime = 50;
        int enemy = Add(c.kind, 20, -1, StateLive, c.carriesKey);
        objectTable[enemy].timer = 2.5;
        ResolveContacts();
        EXPECT_EQ(objectTable[enemy].state, StateDying) << "the player in ultimate time destroys an enemy";
        EXPECT_EQ(objectTable[enemy].timer, 0.0) << "the blast counter starts at 0";
        EXPECT_EQ(objectTable[enemy].carriesKey, 0) << "a carried key is credited, not dropped";
        // keysCollected starts at 0 and keysRequired at 1, so carriesKey 1 both credits the key
        // and completes the count.
        EXPECT_EQ(keysCollected, c.carriesKey) << "the carried key counts as taken";
        EXPECT_EQ(TileAt(exitColumn, exitRow), c.carriesKey ? TileExitOpen : TileExitClosed)
            << "a credited key that completes the count opens the exit";
        EXPECT_EQ(Started(), c.sounds) << "snd06 for the blast, then the key's sounds";
    }
}

TEST_F(ContactsTest, TouchingADyingEnemyDoesNothing)
{
    // Both with and without ultimate time, neither the kill path nor the miss path may fire on a
    // StateDying enemy. Timer 3 and carriesKey 1 are set so any restart or credit would show.
    for (double ultimate : {0.0, 50.0})
        for (int kind : {KindWalker, KindFlyer, KindBoss}) {
            SCOPED_TRACE("kind " + std::to_string(kind) + ", ultimateTime " + std::to_string(ultimate));
            Reset();
            ultimateTime = ultimate;
            int enemy = Add(kind, 20, -1, StateDying, 1);
            objectTable[enemy].timer = 3;
            ResolveContacts();
            EXPECT_EQ(objectTable[enemy].state, StateDying) << "a dying enemy is not destroyed again";
            EXPECT_EQ(objectTable[enemy].timer, 3.0) << "its blast is not restarted";
            EXPECT_EQ(objectTable[enemy].carriesKey, 1) << "its key is not credited";
            EXPECT_EQ(keysCollected, 0);
            EXPECT_TRUE(Started().empty()) << "no blast, no miss: a dying enemy is harmless";
            EXPECT_TRUE(HeadlessEvents().empty()) << "no miss sequence ran";
        }
}

TEST_F(ContactsTest, UltimateItemRestartsTheMusicAndFillsUltimateTime)
{
    // Starting from 30 shows the item sets ultimateTime to 100 outright instead of adding to what
    // is left.
    ultimateTime = 30;
    int item = Add(KindUltimateItem, 20);
    ResolveContacts();
    EXPECT_EQ(ultimateTime, 100.0) << "the ultimate item sets ultimateTime to 100";
    EXPECT_EQ(objectTable[item].state, StateEmpty) << "the item leaves play";
    const std::vector<RecordedSound> &sounds = HeadlessSounds();
    // ASSERT ends the test before sounds[1] is indexed if fewer than two sounds were recorded.
    ASSERT_EQ(sounds.size(), 2u);
    EXPECT_EQ(sounds[0].sound, snd02);
    EXPECT_STREQ(sounds[0].op, "stop") << "the music is stopped first...";
    EXPECT_EQ(sounds[1].sound, snd02);
    EXPECT_STREQ(sounds[1].op, "loop") << "...then started again from the beginning as a loop";
}

// The switch and the enemy both sit at x 8, far from the player at 20, so only the enemy's touch
// can trip it. The dying walker shows that state does not matter for switches.
TEST_F(ContactsTest, EveryEnemyKindTripsASwitchItTouches)
{
    struct Case {
        const char *name;
        int kind, state;
    } cases[] = {
        {"a walker", KindWalker, StateLive},
        {"a dying walker", KindWalker, StateDying},
        {"a flyer", KindFlyer, StateLive},
        {"the boss", KindBoss, StateLive},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        int item = Add(KindSwitchItem, 8);
        Add(c.kind, 8, -1, c.state);
        ResolveContacts();
        EXPECT_EQ(objectTable[item].state, StateEmpty) << "a tripped switch leaves play";
        EXPECT_EQ(TileAt(GateColumn, GateRow), TileHazardBottom) << "the gates turned over once";
    }
}

TEST_F(ContactsTest, SwitchTouchedByThePlayerAndAnEnemyInOneFrameFlipsOnce)
{
    // The walker overlaps the switch but stays clear of the player.
    int item = Add(KindSwitchItem, 20);
    // At 20.55 the walker still overlaps the switch at 20; a second, enemy-driven turn would show
    // up as a second snd03 play in the count below.
    Add(KindWalker, 20.55);
    ResolveContacts();
    EXPECT_EQ(objectTable[item].state, StateEmpty);
    EXPECT_EQ(TileAt(GateColumn, GateRow), TileHazardBottom)
        << "the player's pass empties the switch, so the enemy's touch no longer counts";
    int gateTurns = 0;
    for (const RecordedSound &s : HeadlessSounds())
        gateTurns += s.sound == snd03 && std::string(s.op) == "play";
    EXPECT_EQ(gateTurns, 1) << "one gate turn, one snd03";
}

TEST_F(ContactsTest, OnlyGroundEnemiesWalkingTowardsEachOtherHalfATileApartBounce)
{
    // Both walk 0.024 tile in the move pass first: the positions below are where they
    // start, the gap after the move is 0.048 smaller (a dying walker does not walk).
    struct Case {
        const char *name;
        int kindB, stateB, dirB;
        double xA;
        int kindA, dirA;
        bool turn;
    } cases[] = {
        {"walkers meeting 0.52 apart turn", KindWalker, StateLive, +1, 10.568, KindWalker, -1, true},
        {"walkers first touching 0.4 apart pass through", KindWalker, StateLive, +1, 10.448, KindWalker, -1, false},
        {"walkers walking apart are left alone", KindWalker, StateLive, -1, 10.3, KindWalker, +1, false},
        {"walkers walking the same way are left alone", KindWalker, StateLive, -1, 10.52, KindWalker, -1, false},
        {"a chaser and a ledge walker turn", KindChaser, StateLive, +1, 10.568, KindLedgeWalker, -1, true},
        {"a dying walker still bounces", KindWalker, StateDying, +1, 10.544, KindWalker, -1, true},
        {"a flyer never bounces", KindFlyer, StateLive, +1, 10.568, KindWalker, -1, false},
        {"the boss never bounces", KindBoss, StateLive, +1, 10.568, KindWalker, -1, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        objectTable[0].y = 20;    // off their row, so the chaser patrols instead of chasing
        int b = Add(c.kindB, 10, c.dirB, c.stateB);
        int a = Add(c.kindA, c.xA, c.dirA);
        ResolveContacts();
        EXPECT_EQ(objectTable[a].dir, c.turn ? -c.dirA : c.dirA) << "later slot's direction";
        EXPECT_EQ(objectTable[b].dir, c.turn ? -c.dirB : c.dirB) << "earlier slot's direction";
    }
}

TEST_F(ContactsTest, OnlyAGroundEnemyWithFreeHandsStealsAKey)
{
    struct Case {
        const char *name;
        int enemyKind, enemyState, carries, keyKind;
        bool stolen;
    } cases[] = {
        {"a walker takes a falling key", KindWalker, StateLive, 0, KindFallingKey, true},
        {"a ledge walker takes a floating key", KindLedgeWalker, StateLive, 0, KindFloatingKey, true},
        {"a chaser takes a falling key", KindChaser, StateLive, 0, KindFallingKey, true},
        {"a dying walker still takes a key", KindWalker, StateDying, 0, KindFloatingKey, true},
        {"a walker holds at most one key", KindWalker, StateLive, 1, KindFloatingKey, false},
        {"a flyer never steals", KindFlyer, StateLive, 0, KindFloatingKey, false},
        {"the boss never steals", KindBoss, StateLive, 0, KindFloatingKey, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        // The player moves to row 20, so it touches neither object at x 8 and only the enemy-key
        // pair decides; a failed theft leaves the key StateLive.
        objectTable[0].y = 20;
        int key = Add(c.keyKind, 8);
        int enemy = Add(c.enemyKind, 8, -1, c.enemyState, c.carries);
        ResolveContacts();
        EXPECT_EQ(objectTable[key].state, c.stolen ? StateEmpty : StateLive) << "a stolen key leaves play";
        // carriesKey ends at 1 when the key was stolen or already held, otherwise 0.
        EXPECT_EQ(objectTable[enemy].carriesKey, c.stolen || c.carries ? 1 : 0);
        EXPECT_EQ(keysCollected, 0) << "a theft credits nothing";
        EXPECT_TRUE(Started().empty()) << "a theft is silent";
    }
}

// Every object sits at x 8, so all pairs overlap, and the first pair that takes the key empties it
// for later pairs. For 'KWW', pair (2,1) comes first and slot 2 wins. For 'HKW', slot 1's hands
// are full, so (3,2) gives slot 3. For 'HWK', (3,1) meets full hands and (3,2) gives slot 2.
TEST_F(ContactsTest, AKeyTouchedByTwoEnemiesGoesToThePairTestedFirst)
{
    // Pairs run with the later slot outside (from 2 up) and the earlier slot inside.
    // 'K' a floating key, 'W' a walker, 'H' a walker already holding a key.
    struct Case {
        const char *layout;
        int winner;
    } cases[] = {
        {"KWW", 2}, {"WWK", 1}, {"WKW", 1}, {"HKW", 3}, {"HWK", 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.layout);
        Reset();
        objectTable[0].y = 20;
        for (const char *p = c.layout; *p; p++)
            Add(*p == 'K' ? KindFloatingKey : KindWalker, 8, -1, StateLive, *p == 'H');
        ResolveContacts();
        for (int slot = 1; slot <= 3; slot++) {
            char was = c.layout[slot - 1];
            // Only 'K' and 'W' slots are checked; an 'H' walker's carriesKey is not examined.
            if (was == 'K') {
                EXPECT_EQ(objectTable[slot].state, StateEmpty) << "the key is taken";
            } else if (was == 'W') {
                EXPECT_EQ(objectTable[slot].carriesKey, slot == c.winner ? 1 : 0)
                    << "slot " << slot << ": only the first pair tested gets the key";
            }
        }
    }
}

TEST_F(ContactsTest, ALiveEnemyOutsideUltimateTimeIsAMissAndThePassesGoOnOverTheReloadedStage)
{
    // Stage 3 has no 'A': the player stays at (20, 10) through the reload, where the
    // stage's floating key (slot 2) now lies; its walker (slot 1) is far away.
    std::string stage3 = "1 0\n11111111111111111111\n100000000I0000000001\n";
    for (int row = 7; row < 24; row++)
        stage3 += row == 10 ? "10000000000Z000C0001\n" : "10000000000000000001\n";
    stage3 += "11111111111111111111\n";
    // Stage loading is pointed at the temporary folder, so the miss's reload reads the stage 3
    // text built above.
    SetDataFolder(MakeStageFolder({{3, stage3}}).c_str());
    for (int kind : {KindWalker, KindFlyer, KindBoss}) {
        SCOPED_TRACE("kind " + std::to_string(kind));
        Reset();
        stageNumber = 3;
        Add(kind, 20);
        // This one call both runs the miss and continues over the reloaded table: objectCount 3
        // and the taken key show the passes went on after the reload.
        ResolveContacts();
        std::vector<std::pair<std::string, int>> events;
        for (const RecordedEvent &e : HeadlessEvents())
            events.push_back({e.name, e.value});
        EXPECT_EQ(events, (std::vector<std::pair<std::string, int>>{{"miss", 1}, {"stage", 3}}))
            << "touching a live enemy without ultimate time is the enemy miss, which reloads the stage";
        EXPECT_EQ(objectCount, 3) << "the passes now run over the reloaded table";
        EXPECT_EQ(objectTable[2].state, StateEmpty) << "the reloaded key under the player is taken in the same pass";
        EXPECT_EQ(keysCollected, 1) << "credited after the reload reset the count";
        EXPECT_EQ(TileAt(16, 10), TileExitOpen);
        EXPECT_EQ(Started(), (Sounds{snd01, snd09, snd07}));
    }
}

}  // namespace
