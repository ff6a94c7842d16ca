/*
 * Checks how particle settings are read from XML and how a particle system behaves over time. The
 * reading tests load sample files or parse short strings and compare fields or error messages. The
 * simulation tests build a system, start it and step it by hand with advanceTime, so no real clock
 * is involved. Counts, positions and colours are then compared with values worked out from rate,
 * lifespan and elapsed time.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/core/Random.h"
#include "engine/events/Event.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/textures/Texture.h"

using eng::ParticleConfig;
using eng::ParticleSystem;

namespace {

// Without LUMO_SOURCE_DIR the path is relative, so the tests must then run from the source root.
std::string dataFile(const std::string& name) {
    const char* source = std::getenv("LUMO_SOURCE_DIR");
    return std::string(source ? source : ".") + "/tests/engine/data/" + name;
}

std::shared_ptr<eng::Texture> spark() {
    return eng::Texture::fromBitmapData(eng::BitmapData(8, 8));
}

// No variance anywhere: every particle lives exactly `lifespan`.
ParticleConfig steady(int maxParticles, float lifespan) {
    ParticleConfig c;
    c.maxParticles = maxParticles;
    c.lifespan = lifespan;
    c.startSize = c.finishSize = 8;
    return c;
}

}  // namespace

TEST(ParticleConfig, ReadsGravityEmitter) {
    ParticleConfig c = ParticleConfig::load(dataFile("gravity.pex"));
    EXPECT_EQ(c.emitterType, ParticleConfig::EmitterType::Gravity);
    EXPECT_EQ(c.maxParticles, 64);
    EXPECT_FLOAT_EQ(c.lifespan, 1.5f);
    EXPECT_FLOAT_EQ(c.lifespanVariance, 0.25f);  // lower-case "span" in this element
    EXPECT_FLOAT_EQ(c.startSize, 24);
    EXPECT_FLOAT_EQ(c.finishSizeVariance, 2);  // capitalised element name
    EXPECT_FLOAT_EQ(c.angle, 270);
    EXPECT_FLOAT_EQ(c.speed, 120);
    EXPECT_FLOAT_EQ(c.gravityY, 300);
    EXPECT_FLOAT_EQ(c.radialAcceleration, -20);
    EXPECT_FLOAT_EQ(c.tangentialAccelerationVariance, 2);
    EXPECT_FLOAT_EQ(c.emitterX, 160);
    EXPECT_FLOAT_EQ(c.sourceVarianceY, 3);
    // Compared exactly, which works because 1, 0.5 and 0.25 have exact binary forms; 0.1 below
    // does not.
    EXPECT_EQ(c.startColor, (ParticleConfig::Color{1, 0.5f, 0.25f, 1}));
    EXPECT_FLOAT_EQ(c.startColorVariance.green, 0.1f);
    EXPECT_FLOAT_EQ(c.finishColor.alpha, 0);
    EXPECT_EQ(c.blendMode, eng::BlendMode::Add);
    EXPECT_FLOAT_EQ(c.duration, 2);
}

TEST(ParticleConfig, ReadsRadialEmitter) {
    ParticleConfig c = ParticleConfig::load(dataFile("radial.pex"));
    EXPECT_EQ(c.emitterType, ParticleConfig::EmitterType::Radial);
    EXPECT_EQ(c.maxParticles, 20);
    EXPECT_FLOAT_EQ(c.maxRadius, 100);
    EXPECT_FLOAT_EQ(c.minRadius, 20);
    EXPECT_FLOAT_EQ(c.rotatePerSecond, 90);
    EXPECT_EQ(c.blendMode, eng::BlendMode::Normal);
    EXPECT_FLOAT_EQ(c.duration, -1);
}

TEST(ParticleConfig, ErrorsNameTheFieldOrFile) {
    // Leaves the root element open: the cases that use it add their own elements and the closing
    // tag.
    const std::string head = "<particleEmitterConfig><particleLifeSpan value='1'/>";
    const struct {
        std::string xml;
        std::string mentions;
    } cases[] = {
        {"<particleEmitterConfig><maxParticles value='3'", "malformed"},
        {"<emitter/>", "particleEmitterConfig"},
        {"<particleEmitterConfig><particleLifeSpan value='1'/></particleEmitterConfig>",
         "maxParticles"},
        {head + "<maxParticles value='many'/></particleEmitterConfig>", "maxParticles"},
        {head + "<maxParticles value='5'/><emitterType value='2'/></particleEmitterConfig>",
         "emitterType"},
        {head + "<maxParticles value='5'/><gravity x='1'/></particleEmitterConfig>", "gravity"},
    };
    for (const auto& c : cases) {
        try {
            // "fx.pex" is a label for the message; the XML itself comes from the string.
            ParticleConfig::parse(c.xml, "fx.pex");
            ADD_FAILURE() << "accepted: " << c.xml;
        } catch (const std::runtime_error& e) {
            std::string message = e.what();
            EXPECT_NE(message.find("fx.pex"), std::string::npos) << message;
            EXPECT_NE(message.find(c.mentions), std::string::npos) << message;
        }
    }
    EXPECT_THROW(ParticleConfig::load("/nonexistent/none.pex"), std::runtime_error);
}

TEST(ParticleSystem, TimedEmissionCountsAndCompletesOnce) {
    // 8 particles over 1 s lifespan: one birth per 1/8 s frame, for half a second.
    ParticleSystem ps(steady(8, 1), spark());
    int completes = 0;
    ps.addEventListener(eng::Event::COMPLETE, [&](eng::Event&) { ++completes; });
    ps.start(0.5);
    // A particle ages through the whole frame it is born in, so the one from frame 1 reaches 1 s
    // in frame 8 and the count drops to 3. The fourth goes in frame 11.
    const int expected[] = {1, 2, 3, 4, 4, 4, 4, 3, 2, 1, 0, 0};
    for (size_t frame = 0; frame < std::size(expected); ++frame) {
        // 0.125 is exact in binary, so the steps add up without rounding and births and deaths
        // fall on the expected frames.
        ps.advanceTime(0.125);
        EXPECT_EQ(ps.numParticles(), expected[frame]) << "frame " << frame + 1;
        // Completion waits for the last particle to die, not for emission to end in frame 4. Frame
        // 12 shows that it is not sent again.
        EXPECT_EQ(completes, frame + 1 >= 11 ? 1 : 0) << "frame " << frame + 1;
    }
    EXPECT_FALSE(ps.isEmitting());
}

TEST(ParticleSystem, EndlessEmissionIsCappedAndStopClears) {
    ParticleSystem ps(steady(8, 2), spark());
    int completes = 0;
    ps.addEventListener(eng::Event::COMPLETE, [&](eng::Event&) { ++completes; });
    ps.start(0);  // without end
    // Ten seconds are five lifespans, long enough to reach the cap of 8 and replace the dead many
    // times.
    for (int i = 0; i < 100; ++i) ps.advanceTime(0.1);
    EXPECT_TRUE(ps.isEmitting());
    EXPECT_EQ(ps.numParticles(), 8);
    ps.stop(false);
    ps.advanceTime(0.1);
    EXPECT_GT(ps.numParticles(), 0) << "stopping keeps the living";
    ps.stop(true);
    EXPECT_EQ(ps.numParticles(), 0);
    ps.advanceTime(0.1);
    EXPECT_EQ(completes, 0) << "endless emission never completes";

    ps.start(std::nullopt);  // the config's duration (-1): endless too
    ps.advanceTime(10);
    EXPECT_TRUE(ps.isEmitting());
}

TEST(ParticleSystem, RadialParticlesCircleAndFollowTheEmitter) {
    // Fixes the shared generator's sequence, so random draws do not vary from run to run.
    eng::Random::shared().seed(7);
    ParticleConfig c = ParticleConfig::load(dataFile("radial.pex"));
    ParticleSystem ps(c, spark());
    ps.emitterX = 50;
    ps.emitterY = 60;
    ps.start(0.05);
    ps.advanceTime(0.05);
    ASSERT_EQ(ps.numParticles(), 1);
    // Radius shrinks 100 -> 20 over the 2 s life; angle turns 90 degrees a second.
    ps.advanceTime(0.95);
    // Moved before the last step: the particle must circle the emitter's new place, not the one
    // where it was born.
    ps.emitterX = -30;
    ps.emitterY = 10;
    ps.advanceTime(0.05);
    const eng::Particle& p = ps.particles().front();
    float life = p.currentTime;
    EXPECT_NEAR(life, 1.05f, 1e-4);
    // At 1.05 s the radius is 100 - 42 = 58 and the angle 94.5 degrees. The offset is subtracted,
    // so angle 0 lies to the left of the emitter.
    float radius = 100 - 40 * life;
    EXPECT_NEAR(std::hypot(p.x - ps.emitterX, p.y - ps.emitterY), radius, 1e-2);
    float angle = life * static_cast<float>(M_PI) / 2;
    EXPECT_NEAR(p.x, -30 - std::cos(angle) * radius, 1e-2);
    EXPECT_NEAR(p.y, 10 - std::sin(angle) * radius, 1e-2);
}

TEST(ParticleSystem, GravityPullsAndColoursFade) {
    ParticleConfig c = steady(1, 1);
    c.gravityY = 100;
    c.startColor = {1, 0, 0, 1};
    c.finishColor = {1, 1, 1, 0};
    ParticleSystem ps(c, spark());
    ps.start(0.01);
    ps.advanceTime(0.01);
    ASSERT_EQ(ps.numParticles(), 1);
    // With the first step this makes 50 steps, or 0.5 s: velocity 100 * 0.5 = 50, and the colour
    // is halfway to its finish.
    for (int i = 0; i < 49; ++i) ps.advanceTime(0.01);
    const eng::Particle& p = ps.particles().front();
    EXPECT_NEAR(p.currentTime, 0.5f, 1e-4);
    EXPECT_NEAR(p.velocityY, 50, 0.1);
    // The range leaves room for stepwise integration: 50 steps sum to 12.25 or 12.75, depending on
    // whether position or velocity is updated first.
    EXPECT_GT(p.y, 10);  // about g t^2 / 2 = 12.5
    EXPECT_LT(p.y, 14);
    EXPECT_NEAR(p.green, 0.5f, 1e-3);
    EXPECT_NEAR(p.alpha, 0.5f, 1e-3);
}
