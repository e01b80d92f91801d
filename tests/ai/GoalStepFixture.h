// Two ships for the goal step: the ship under test in slot 1 and its partner
// (target or leader) in slot 2, both well away from the system's centre, in
// one system, with the trig tables built.
#pragma once

#include "game/ai/AIGoalStep.h"
#include "game/ai/AIGoals.h"
#include "game/ships/Geometry.h"
#include "tests/ai/AIShipFixture.h"

class GoalStepTest : public AIShipTest {
protected:
    static constexpr int16_t kShip = 1;
    static constexpr int16_t kPartner = 2;
    static constexpr int16_t kPartnerClass = 3;
    static constexpr int16_t kSystem = 4;
    // The partner's place: far from the centre, so nobody is stopped by it.
    static constexpr float kAtX = 3000.0f;
    static constexpr float kAtY = 3000.0f;

    void SetUp() override
    {
        AIShipTest::SetUp();
        MakeTrigTables();
        ShipClasses[kPartnerClass] = ShipClasses[kAIClass];
        Ships[0].systemIndex = kSystem;
        Ships[0].x = -kAtX;
        Ships[0].y = -kAtY;
        Placed(kShip, kAIClass);
        ShipObject& partner = Placed(kPartner, kPartnerClass);
        partner.x = kAtX;
        partner.y = kAtY;
    }

    static ShipObject& Placed(int16_t slot, int16_t shipClass)
    {
        ShipObject& ship = Place(slot, shipClass);
        ship.systemIndex = kSystem;
        ship.x = kAtX;
        ship.y = kAtY;
        return ship;
    }
    // The ship placed afresh with the goal, dx to the right of (kAtX, kAtY),
    // at rest, no timer running.
    static ShipObject& Tasked(AIGoal goal, float dx)
    {
        ShipObject& ship = Placed(kShip, kAIClass);
        ship.aiGoal = goal;
        ship.aiBehaviour = kBehaviourLoJack;
        ship.x = kAtX + dx;
        ship.vx = ship.vy = ship.speed = 0.0f;
        ship.waitTimer = ship.jumpTimer = 0.0f;
        ship.searchTimer = -1.0f;
        return ship;
    }
    static void SetTurnRate(float turn) { ShipClasses[kAIClass].turnRate = turn; }
};
